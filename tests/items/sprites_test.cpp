// The records of negative kind through the renderer's entity step: the item
// boxes, the gems, the dart shots and the fire orbs. What each erase blanks,
// where each step takes the record, what it draws in which colour, and the
// damage the darts and orbs do where they strike.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/colors.h"
#include "screen/coords.h"
#include "screen/screen.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/cells.h"
#include "support/test_io.h"
#include "world/render.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A live record with its state; returns its index.
int Put(Game& g, int kind, float x, float y, float vx = 0, float vy = 0, int var = 0, int count = 0, int tag = 0) {
  int i = testing::AddRecord(g, kind, x, y, vx, vy);
  g.B[i].var = var;
  g.B[i].count = count;
  g.B[i].tag = tag;
  return i;
}

using testing::Cells;

// The text of `width` console columns at the cell of a game position.
std::string CellsAt(const Game& g, float row, float column, int width) {
  CellPos p = SetposCell(row, column);
  return Cells(g, p.row, p.col, width);
}

std::uint8_t AttrAt(const Game& g, float row, float column) {
  CellPos p = SetposCell(row, column);
  return g.scr.At(p.row, p.col).attr;
}

using testing::CellSet;
using testing::Join;
using testing::Span;
using testing::Written;

using testing::ErasedCells;

bool OnScreen(const Game& g, const std::string& glyph) { return testing::CountOf(testing::ScreenText(g), glyph) > 0; }

// Puts the wave's boss (1..3) at (row, column) and the other two elsewhere,
// so that a shot aimed at the wrong one shows.
void SetBoss(Game& g, int boss, float row, float column) {
  g.Boss = boss;
  g.Bblo = 500;
  BossNo(g, 1).x = 26, BossNo(g, 1).y = 2;
  BossNo(g, 2).x = 27, BossNo(g, 2).y = 3;
  BossNo(g, 3).x = 28, BossNo(g, 3).y = 4;
  BossNo(g, boss).x = row;
  BossNo(g, boss).y = column;
}

// ---------------------------------------------------------------------------
// Item boxes, kinds -2 to -9.

TEST(ItemSprite, ADeadBoxBlanksItsThreeCellsAndStaysPut) {
  // Column 10 is console column 20: the caps there, the label row from 18.
  for (int kind = Kind::kExpItem; kind <= Kind::kDartItem; ++kind) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, kind, 12, 10, -1, 1, 0, 0, 12);
    EXPECT_EQ(ErasedCells(g, i), Join({Span(11, 20, 2), Span(13, 20, 2), Span(12, 18, 6)})) << "kind " << kind;
    EXPECT_EQ(Cells(g, 12, 18, 6), "      ") << "kind " << kind;
    EXPECT_EQ(g.B[i].x, 12.0f) << "kind " << kind;
    EXPECT_EQ(g.B[i].y, 10.0f) << "kind " << kind;
  }
}

TEST(ItemSprite, ItsBlankGivesTheGroundBackOnRows19To21) {
  // All three cells test the box's own row: a box centred on row 21 restores
  // the line under its upper cap, one on row 19 under its lower cap.
  struct Case {
    int kind;
    float x;
    int row;
    const char* want;  // the erased cells of that row, from console column 18
  } cases[] = {
      {Kind::kFireItem, 21, 20, "xx==xx"},      {Kind::kFireItem, 21, 21, "      "},
      {Kind::kFireItem, 21, 22, "xx  xx"},      {Kind::kBloodItem, 19, 18, "xx  xx"},
      {Kind::kBloodItem, 19, 19, "      "},     {Kind::kBloodItem, 19, 20, "xx==xx"},
      {Kind::kWindItem, 20, 19, "xx  xx"},      {Kind::kWindItem, 20, 20, "======"},
      {Kind::kWindItem, 20, 21, "xx  xx"},      {Kind::kDartItem, 20.4f, 20, "======"},
      {Kind::kDartItem, 20.4f, 19, "xx  xx"},   {Kind::kExpItem, 19.6f, 20, "======"},
      {Kind::kExpItem, 19.6f, 21, "xx  xx"},    {Kind::kMagnetItem, 20.6f, 20, "xx==xx"},
      {Kind::kMagnetItem, 20.6f, 21, "      "}, {Kind::kWaterItem, 12, 12, "      "},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, c.kind, c.x, 10);
    ErasedCells(g, i);
    EXPECT_EQ(Cells(g, c.row, 18, 6), c.want) << "kind " << c.kind << " at row " << c.x << ", row " << c.row;
  }
}

TEST(ItemSprite, EachKindDrawsItsLabelInItsColour) {
  struct Case {
    int kind;
    const char* label;
    ColorCode color;
  } cases[] = {
      {Kind::kDartItem, "﹝镖﹞", ColorCode::kMagenta}, {Kind::kFireItem, "﹝火﹞", ColorCode::kRed},
      {Kind::kWaterItem, "﹝水﹞", ColorCode::kCyan},   {Kind::kWindItem, "﹝风﹞", ColorCode::kWhite},
      {Kind::kThunderItem, "﹝雷﹞", ColorCode::kBlue}, {Kind::kMagnetItem, "﹝磁﹞", ColorCode::kYellow},
      {Kind::kBloodItem, "﹝血﹞", ColorCode::kGreen},  {Kind::kExpItem, "﹝忍﹞", ColorCode::kDarkCyan},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.T = 2;
    // On its own row, drifting one column left: (12, 20) to (12, 19).
    int i = Put(g, c.kind, 12, 20, 0, 1, 0, 0, 12);
    Map(g, MapMode::kStep, i);
    EXPECT_EQ(g.B[i].x, 12.0f) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].y, 19.0f) << "kind " << c.kind;
    EXPECT_EQ(Cells(g, 11, 38, 2), "︹") << "kind " << c.kind;
    EXPECT_EQ(Cells(g, 13, 38, 2), "︺") << "kind " << c.kind;
    EXPECT_EQ(Cells(g, 12, 36, 6), c.label) << "kind " << c.kind;
    for (auto [row, col] : {std::pair{11, 38}, {13, 38}, {12, 36}, {12, 40}}) {
      EXPECT_EQ(g.scr.At(row, col).attr, ColorAttr(c.color)) << "kind " << c.kind << " at " << row << ", " << col;
    }
    // The old image is gone.
    EXPECT_EQ(Cells(g, 11, 40, 2), "  ") << "kind " << c.kind;
    EXPECT_EQ(Cells(g, 13, 40, 2), "  ") << "kind " << c.kind;
    EXPECT_EQ(Cells(g, 12, 42, 2), "  ") << "kind " << c.kind;
  }
}

TEST(ItemSprite, BoxesBlinkWhiteAndTheWindBoxCyan) {
  // Their own colours, by -kind.
  const ColorCode own[] = {ColorCode::kWhite, ColorCode::kWhite,   ColorCode::kMagenta, ColorCode::kRed,
                           ColorCode::kCyan,  ColorCode::kWhite,   ColorCode::kBlue,    ColorCode::kYellow,
                           ColorCode::kGreen, ColorCode::kDarkCyan};
  for (int kind = Kind::kExpItem; kind <= Kind::kDartItem; ++kind) {
    for (int t : {0, 1, 2, 6, 7, 8, 9, 13, 14, 15, 699, 700}) {
      GameFixture f;
      Game& g = *f.g;
      g.T = t;
      int i = Put(g, kind, 12, 20, 0, 1, 0, 0, 12);
      Map(g, MapMode::kStep, i);
      ColorCode blink = kind == Kind::kWindItem ? ColorCode::kCyan : ColorCode::kWhite;
      int want = ColorAttr(t % 7 <= 1 ? blink : own[-kind]);
      EXPECT_EQ(g.scr.At(12, 36).attr, want) << "kind " << kind << " T " << t;
      EXPECT_EQ(g.scr.At(11, 38).attr, want) << "kind " << kind << " T " << t;
    }
  }
}

TEST(ItemSprite, OnlyTheEntityPassCallPicksItUp) {
  // Items and gems lying on the player: mode 3 moves and draws them, mode 1
  // also hands them to the pickup test.
  struct Case {
    int kind;
    int Game::*field;
    int gain;
  } cases[] = {
      {Kind::kMagnetItem, &Game::Magne, 300}, {Kind::kWaterItem, &Game::Water, 200}, {Kind::kExpItem, &Game::Exp, 20},
      {Kind::kBigGem, &Game::Exp, 2},         {Kind::kSmallGem, &Game::Exp, 1},
  };
  for (const Case& c : cases) {
    for (int mode : {MapMode::kStep, MapMode::kStepAndTest}) {
      GameFixture f;
      Game& g = *f.g;
      Put(g, Kind::kCharger, 12, 25);  // keeps the window open
      int i = Put(g, c.kind, g.X, g.Y, 0, 0, 0, 0, 18);
      Map(g, mode, i);
      EXPECT_EQ(g.*(c.field), mode == MapMode::kStepAndTest ? c.gain : 0) << "kind " << c.kind << " mode " << mode;
      EXPECT_EQ(g.B[i].live, mode == MapMode::kStepAndTest ? 0 : 1) << "kind " << c.kind << " mode " << mode;
    }
  }
}

TEST(ItemSprite, EveryKindIsKeptBelowRowFiveBeforeItsErase) {
  // A record above row 5 is put on row 5 first, dead or not, and erased there.
  struct Case {
    int kind;
    CellSet erased;
  } cases[] = {
      {Kind::kDartShot, Span(5, 20, 2)},
      {Kind::kDartItem, Join({Span(4, 20, 2), Span(6, 20, 2), Span(5, 18, 6)})},
      {Kind::kThunderItem, Join({Span(4, 20, 2), Span(6, 20, 2), Span(5, 18, 6)})},
      {Kind::kExpItem, Join({Span(4, 20, 2), Span(6, 20, 2), Span(5, 18, 6)})},
      {Kind::kBigGem, Span(5, 20, 2)},
      {Kind::kSmallGem, Span(5, 20, 2)},
      {Kind::kFireOrb, Span(5, 19, 3)},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    SetBoss(g, 1, 10, 20);
    int i = Put(g, c.kind, 3, 10, 0, 0, 0, 0, 3);
    EXPECT_EQ(ErasedCells(g, i), c.erased) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].x, 5.0f) << "kind " << c.kind;
  }
  // Live records that do not move stay on row 5 (the power-up boxes go on to
  // their own limit of row 7).
  for (int kind : {Kind::kDartItem, Kind::kBloodItem, Kind::kExpItem, Kind::kBigGem, Kind::kSmallGem}) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, kind, 2.5f, 20, 0, 0, 0, 0, 3);
    Map(g, MapMode::kStep, i);
    EXPECT_EQ(g.B[i].x, 5.0f) << "kind " << kind;
  }
}

// ---------------------------------------------------------------------------
// The bobbing of the power-up boxes, kinds -3 to -7.

// The row speed after n changes of +0.2 (or -0.2), each in double precision
// and stored back as a float.
float Accelerated(float vx, double step, int n) {
  for (int k = 0; k < n; ++k) vx = static_cast<float>(vx + step);
  return vx;
}

TEST(BobbingBox, SwingsAroundTheRowItCameInOn) {
  // Released on row 8 as the drops make it: tag 8, vx -1, var 0.
  for (int kind = Kind::kMagnetItem; kind <= Kind::kFireItem; ++kind) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, kind, 8, 20, -1, 0, 0, 0, 8);
    std::vector<float> rows{8};
    for (int s = 0; s < 60; ++s) {
      Map(g, MapMode::kStep, i);
      rows.push_back(g.B[i].x);
    }
    for (size_t k = 1; k < rows.size(); ++k) {
      EXPECT_GE(rows[k], 7.0f) << "kind " << kind << " step " << k;
      EXPECT_LT(rows[k], 28.0f) << "kind " << kind << " step " << k;
    }
    // The row as runs of equal values; a turning point is a run with both
    // neighbours on the same side, `held` the ticks it lasted.
    struct Turn {
      float row;
      bool low;  // the highest point on screen (the smallest row)
      int held;
    };
    std::vector<Turn> runs;
    for (float r : rows) {
      if (!runs.empty() && runs.back().row == r) {
        ++runs.back().held;
      } else {
        runs.push_back({r, false, 1});
      }
    }
    std::vector<Turn> turns;
    for (size_t k = 1; k + 1 < runs.size(); ++k) {
      bool low = runs[k].row < runs[k - 1].row && runs[k].row < runs[k + 1].row;
      bool high = runs[k].row > runs[k - 1].row && runs[k].row > runs[k + 1].row;
      if (low || high) turns.push_back({runs[k].row, low, runs[k].held});
    }
    ASSERT_GE(turns.size(), 5u) << "kind " << kind;
    // Down to row 11 first, then up to 7, held there for several ticks.
    EXPECT_FALSE(turns[0].low) << "kind " << kind;
    EXPECT_EQ(ti(turns[0].row), 11) << "kind " << kind;
    EXPECT_TRUE(turns[1].low) << "kind " << kind;
    EXPECT_EQ(turns[1].row, 7.0f) << "kind " << kind;
    EXPECT_GE(turns[1].held, 3) << "kind " << kind;
    // From then on between 7 and about 10.
    for (size_t k = 2; k < turns.size(); ++k) {
      if (turns[k].low) {
        EXPECT_EQ(turns[k].row, 7.0f) << "kind " << kind << " turn " << k;
        EXPECT_GE(turns[k].held, 3) << "kind " << kind << " turn " << k;
      } else {
        EXPECT_EQ(ti(turns[k].row), 10) << "kind " << kind << " turn " << k;
      }
    }
  }
}

TEST(BobbingBox, SpeedChangesAreWorkedInDoublePrecision) {
  // Five changes of 0.2 from -1 (falling) or from 1 (rising) leave a speed
  // just off 0 that single precision would round differently.
  struct Case {
    float x, vx;
    int tag, var;
  } cases[] = {{8, -1, 8, 0}, {12, 1, 12, 1}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, Kind::kThunderItem, c.x, 20, c.vx, 0, c.var, 0, c.tag);
    for (int s = 1; s <= 5; ++s) {
      Map(g, MapMode::kStep, i);
      EXPECT_EQ(g.B[i].vx, Accelerated(c.vx, c.var == 0 ? 0.2 : -0.2, s)) << "from " << c.vx << ", step " << s;
    }
  }
}

TEST(BobbingBox, RowsSevenAndTwentyEightAreItsLimits) {
  struct Case {
    const char* what;
    float x, vx;
    int tag, var;
    float want_x, want_vx;
    int want_var;
  } cases[] = {
      // Past row 7: held on it, and, being a row above its own, it turns.
      {"above 7", 7.5f, 1, 8, 0, 7, Accelerated(1, -0.2, 1), 1},
      {"at 6", 6, 0, 12, 1, 7, Accelerated(0, -0.2, 1), 1},
      {"just past 7", 7.45f, 0.5f, 12, 1, 7, Accelerated(0.5f, -0.2, 1), 1},
      // Past row 28: held on it, and the turn is skipped there.
      {"below 28", 27.5f, -1, 20, 1, 28, Accelerated(-1, -0.2, 1), 1},
      {"at 28", 28, 0, 20, 1, 28, Accelerated(0, -0.2, 1), 1},
      // A row short of 28 the same box turns.
      {"above 28", 27, 0, 20, 1, 27, Accelerated(0, 0.2, 1), 0},
      // The speed stops growing past 1 either way.
      {"fast down", 12, 1.2f, 8, 0, 12 - 1.2f, 1.2f, 0},
      {"fast up", 6, -1.2f, 12, 1, 6 + 1.2f, -1.2f, 1},
  };
  for (int kind = Kind::kMagnetItem; kind <= Kind::kFireItem; ++kind) {
    for (const Case& c : cases) {
      GameFixture f;
      Game& g = *f.g;
      int i = Put(g, kind, c.x, 20, c.vx, 0, c.var, 0, c.tag);
      Map(g, MapMode::kStep, i);
      const Entity& e = g.B[i];
      EXPECT_EQ(e.x, c.want_x) << c.what << ", kind " << kind;
      EXPECT_EQ(e.vx, c.want_vx) << c.what << ", kind " << kind;
      EXPECT_EQ(e.var, c.want_var) << c.what << ", kind " << kind;
    }
  }
}

TEST(BobbingBox, DartBloodAndExperienceBoxesDoNotBob) {
  for (int kind : {Kind::kDartItem, Kind::kBloodItem, Kind::kExpItem}) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, kind, 8, 20, -1, 0, 0, 0, 8);
    for (int s = 1; s <= 15; ++s) {
      Map(g, MapMode::kStep, i);
      EXPECT_EQ(g.B[i].x, 8.0f + s) << "kind " << kind << " step " << s;
      EXPECT_EQ(g.B[i].vx, -1.0f) << "kind " << kind << " step " << s;
      EXPECT_EQ(g.B[i].var, 0) << "kind " << kind << " step " << s;
    }
    // Nor are they held on row 7.
    int up = Put(g, kind, 6.5f, 20, 0.5f, 0, 0, 0, 8);
    Map(g, MapMode::kStep, up);
    EXPECT_EQ(g.B[up].x, 6.0f) << "kind " << kind;
    EXPECT_EQ(g.B[up].vx, 0.5f) << "kind " << kind;
  }
}

// ---------------------------------------------------------------------------
// Gems, kinds -10 and -11.

TEST(Gem, ItsBlankGivesTheGroundBack) {
  struct Case {
    float x;
    int row;
    const char* want;
  } cases[] = {
      {12, 12, "  "}, {20, 20, "=="}, {20.4f, 20, "=="}, {19.6f, 20, "=="}, {19.4f, 19, "  "}, {20.6f, 21, "  "},
  };
  for (int kind : {Kind::kBigGem, Kind::kSmallGem}) {
    for (const Case& c : cases) {
      GameFixture f;
      Game& g = *f.g;
      int i = Put(g, kind, c.x, 10, 1, 1);
      EXPECT_EQ(ErasedCells(g, i), Span(c.row, 20, 2)) << "kind " << kind << " at row " << c.x;
      EXPECT_EQ(Cells(g, c.row, 20, 2), c.want) << "kind " << kind << " at row " << c.x;
      EXPECT_EQ(g.B[i].y, 10.0f) << "kind " << kind << " at row " << c.x;
    }
  }
}

TEST(Gem, DriftsLeftOnItsRowAndBlinks) {
  for (int kind : {Kind::kBigGem, Kind::kSmallGem}) {
    for (int t : {0, 1, 2, 3, 6, 7, 8, 9, 14, 20, 21}) {
      GameFixture f;
      Game& g = *f.g;
      g.T = t;
      // Its row speed plays no part.
      int i = Put(g, kind, 12, 20, 1, 1);
      Map(g, MapMode::kStep, i);
      EXPECT_EQ(g.B[i].x, 12.0f) << "kind " << kind;
      EXPECT_EQ(g.B[i].y, 19.0f) << "kind " << kind;
      EXPECT_EQ(Cells(g, 12, 38, 2), "◆") << "kind " << kind;
      EXPECT_EQ(Cells(g, 12, 40, 2), "  ") << "kind " << kind;
      ColorCode own = kind == Kind::kBigGem ? ColorCode::kYellow : ColorCode::kGrey;
      EXPECT_EQ(g.scr.At(12, 38).attr, ColorAttr(t % 7 <= 1 ? ColorCode::kWhite : own))
          << "kind " << kind << " T " << t;
    }
  }
}

// One pulled step as the magnet works it: a share 1 / (10 - var) of the way
// to the player, then the gem's own drift.
void Pull(const Game& g, float& x, float& y, int var, float vy) {
  x += (g.X - x) / static_cast<float>(10 - var);
  y += (g.Y - y) / static_cast<float>(10 - var);
  y -= vy;
}

TEST(Gem, TheMagnetPullsItOntoThePlayerByItsNinthStep) {
  struct Case {
    int kind, worth;
  } cases[] = {{Kind::kBigGem, 2}, {Kind::kSmallGem, 1}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.T = 2;
    g.Magne = 300;
    Put(g, Kind::kCharger, 12, 25);  // keeps the window open
    int i = Put(g, c.kind, 12, 20, 0, 1);
    float x = 12, y = 20;
    for (int s = 1; s <= 8; ++s) {
      Map(g, MapMode::kStep, i);
      Pull(g, x, y, s, 1);
      EXPECT_EQ(g.B[i].var, s) << "kind " << c.kind;
      EXPECT_EQ(g.B[i].x, x) << "kind " << c.kind << " step " << s;
      EXPECT_EQ(g.B[i].y, y) << "kind " << c.kind << " step " << s;
      EXPECT_EQ(CellsAt(g, x, y, 2), "◆") << "kind " << c.kind << " step " << s;
    }
    EXPECT_EQ(g.Exp, 0);
    // The ninth lands on the player before the drift, and it is taken.
    Map(g, MapMode::kStepAndTest, i);
    EXPECT_EQ(g.B[i].var, 9) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].x, g.X) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].y, g.Y - 1) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].live, 0) << "kind " << c.kind;
    EXPECT_EQ(g.Exp, c.worth) << "kind " << c.kind;
  }
}

TEST(Gem, APullCutShortByTheMagnetResumesFromItsCount) {
  GameFixture f;
  Game& g = *f.g;
  g.Magne = 300;
  int i = Put(g, Kind::kSmallGem, 12, 25, 0, 0.5f);
  float x = 12, y = 25;
  for (int s = 1; s <= 3; ++s) {
    Map(g, MapMode::kStep, i);
    Pull(g, x, y, s, 0.5f);
  }
  g.Magne = 0;
  for (int s = 0; s < 2; ++s) {
    Map(g, MapMode::kStep, i);
    y -= 0.5f;
    EXPECT_EQ(g.B[i].var, 3);
    EXPECT_EQ(g.B[i].x, x);
    EXPECT_EQ(g.B[i].y, y);
  }
  g.Magne = 12;
  Map(g, MapMode::kStep, i);
  Pull(g, x, y, 4, 0.5f);
  EXPECT_EQ(g.B[i].var, 4);
  EXPECT_EQ(g.B[i].x, x);
  EXPECT_EQ(g.B[i].y, y);
}

// ---------------------------------------------------------------------------
// Dart shots, kind -1.

TEST(Dart, WithoutABossItVanishesUndrawn) {
  struct Case {
    float x;
    const char* blank;
  } cases[] = {{12, "  "}, {20, "=="}};
  for (int mode : {MapMode::kStepAndTest, MapMode::kStep}) {
    for (const Case& c : cases) {
      GameFixture f;
      Game& g = *f.g;
      g.Bblo = 500;
      BossNo(g, 1).x = c.x, BossNo(g, 1).y = 10;  // a boss position left over from a boss wave
      int i = Put(g, Kind::kDartShot, c.x, 10);
      testing::FillScreen(g);
      Map(g, mode, i);
      EXPECT_EQ(g.B[i].live, 0) << "row " << c.x;
      EXPECT_EQ(Written(g), Span(ti(c.x), 20, 2)) << "row " << c.x;
      EXPECT_EQ(Cells(g, ti(c.x), 20, 2), c.blank) << "row " << c.x;
      EXPECT_EQ(g.Bblo, 500) << "row " << c.x;
    }
  }
}

// A dart or an orb of `kind` launched from (18, 6) at the boss of the wave at
// (10, 20), which moves to (nx, ny) before the shot's age `moves_at`: each
// step covers 1 / (steps - age) of the way left, so the last one lands on the
// boss, and the strike at age `steps` takes the light damage. Returns the
// shot's index, with the boss where it ended.
int FollowTheBossAndStrike(Game& g, int boss, int kind, int tag, int steps, int moves_at, float nx, float ny) {
  SetBoss(g, boss, 10, 20);
  int i = Put(g, kind, 18, 6, 0, 0, 0, 0, tag);
  float x = 18, y = 6;
  float bx = 10, by = 20;
  for (int age = 0; age < steps; ++age) {
    if (age == moves_at) {  // the boss moves on; the shot follows
      SetBoss(g, boss, nx, ny);
      bx = nx, by = ny;
    }
    g.B[i].count = age;
    Map(g, MapMode::kStepAndTest, i);
    x += (bx - x) / static_cast<float>(steps - age);
    y += (by - y) / static_cast<float>(steps - age);
    EXPECT_EQ(g.B[i].live, 1) << "kind " << kind << " boss " << boss << " age " << age;
    EXPECT_EQ(g.B[i].x, x) << "kind " << kind << " boss " << boss << " age " << age;
    EXPECT_EQ(g.B[i].y, y) << "kind " << kind << " boss " << boss << " age " << age;
  }
  EXPECT_EQ(g.B[i].x, bx) << "kind " << kind << " boss " << boss;
  EXPECT_EQ(g.B[i].y, by) << "kind " << kind << " boss " << boss;
  EXPECT_EQ(g.Bblo, 500) << "kind " << kind << " boss " << boss;
  g.B[i].count = steps;
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(g.B[i].live, 0) << "kind " << kind << " boss " << boss;
  EXPECT_EQ(g.Bblo, 490) << "kind " << kind << " boss " << boss;
  return i;
}

TEST(Dart, HomesOnTheBossOfTheWaveAndStrikesAtAgeTen) {
  for (int boss = 1; boss <= 3; ++boss) {
    GameFixture f;
    Game& g = *f.g;
    FollowTheBossAndStrike(g, boss, Kind::kDartShot, 0, 10, 5, 12, 22);
    // A dart that struck is not drawn.
    EXPECT_EQ(CellsAt(g, 12, 22, 2), "  ") << "boss " << boss;
  }
}

// Darts and orbs against a target at (15, 24): a hit within 1.5 (rows and
// columns added), or at the last step of their age.
struct ReachCase {
  float dx, dy;
  int count;
  bool hits;
};

void ExpectReach(int kind, bool at_boss, const ReachCase& c) {
  GameFixture f;
  Game& g = *f.g;
  SetBoss(g, 2, 15, 24);
  int target = Put(g, Kind::kSpinner, 15, 24);
  int i = Put(g, kind, 15 + c.dx, 24 + c.dy, 0, 0, 0, c.count, at_boss ? kBossTag : target);
  Map(g, MapMode::kStepAndTest, i);
  std::string what = "kind " + std::to_string(kind) + (at_boss ? " at the boss" : " at a monster") + ", offset " +
                     std::to_string(c.dx) + ", " + std::to_string(c.dy) + ", age " + std::to_string(c.count);
  EXPECT_EQ(g.B[i].live, c.hits ? 0 : 1) << what;
  if (at_boss) {
    EXPECT_EQ(g.Bblo, c.hits ? 490 : 500) << what;
  } else {
    EXPECT_EQ(g.Exp, c.hits ? 2 : 0) << what;
    EXPECT_EQ(g.B[target].live, c.hits ? 0 : 1) << what;
  }
  if (c.hits) {  // struck where it was
    EXPECT_EQ(g.B[i].x, 15 + c.dx) << what;
    EXPECT_EQ(g.B[i].y, 24 + c.dy) << what;
  }
}

TEST(Dart, StrikesWithinOneAndAHalfOrAtAgeTen) {
  const ReachCase cases[] = {
      {1, 0.4f, 0, true},  {1, 0.5f, 0, false}, {-0.7f, -0.7f, 3, true}, {-0.75f, 0.75f, 3, false}, {0, -1.4f, 7, true},
      {1.5f, 0, 1, false}, {6, 5, 10, true},    {6, 5, 9, false},        {-9, -20, 10, true},
  };
  for (const ReachCase& c : cases) ExpectReach(Kind::kDartShot, true, c);
}

TEST(Dart, ADeadDartNeverStrikes) {
  GameFixture f;
  Game& g = *f.g;
  SetBoss(g, 1, 10, 20);
  int i = Put(g, Kind::kDartShot, 10, 20, 0, 0, 0, 10);
  g.B[i].live = 0;
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(g.Bblo, 500);
  EXPECT_FALSE(OnScreen(g, "＋"));
}

TEST(Dart, EachHitOfADartOrAnOrbTakesTwiceTheLevelPlusEight) {
  struct Case {
    int lv, damage;
  } cases[] = {{1, 10}, {4, 16}, {6, 20}};
  for (const Case& c : cases) {
    for (int kind : {Kind::kDartShot, Kind::kFireOrb}) {
      GameFixture f;
      Game& g = *f.g;
      g.Lv = c.lv;
      SetBoss(g, 3, 21, 20);
      int i = Put(g, kind, 21, 20.5f, 0, 0, 0, 0, kBossTag);
      Map(g, MapMode::kStepAndTest, i);
      EXPECT_EQ(g.Bblo, 500 - c.damage) << "kind " << kind << " level " << c.lv;
      EXPECT_EQ(g.B[i].live, 0) << "kind " << kind << " level " << c.lv;
    }
  }
}

TEST(Dart, SpinsBetweenPlusAndCrossInGrey) {
  GameFixture f;
  Game& g = *f.g;
  g.T = 0;
  SetBoss(g, 1, 12, 26);
  int i = Put(g, Kind::kDartShot, 12, 6);
  for (int age = 0; age <= 5; ++age) {
    float old_x = g.B[i].x, old_y = g.B[i].y;
    g.B[i].count = age;
    Map(g, MapMode::kStepAndTest, i);
    const Entity& e = g.B[i];
    EXPECT_EQ(CellsAt(g, e.x, e.y, 2), age % 2 == 0 ? "＋" : "×") << "age " << age;
    EXPECT_EQ(AttrAt(g, e.x, e.y), ColorAttr(ColorCode::kGrey)) << "age " << age;
    EXPECT_EQ(CellsAt(g, old_x, old_y, 2), "  ") << "age " << age;
  }
}

TEST(Dart, DartsAndOrbsPassThroughThePlayer) {
  // Not even the wind, which smashes whatever comes near, touches them.
  for (int kind : {Kind::kDartShot, Kind::kFireOrb}) {
    GameFixture f;
    Game& g = *f.g;
    g.Wind = 70;
    SetBoss(g, 1, 10, 26);
    int target = Put(g, Kind::kCharger, 10, 26);
    int i = Put(g, kind, g.X, g.Y, 0, 0, 0, 0, kind == Kind::kDartShot ? 0 : target);
    Map(g, MapMode::kStepAndTest, i);
    EXPECT_EQ(g.B[i].live, 1) << "kind " << kind;
    EXPECT_EQ(g.Exp, 0) << "kind " << kind;
    EXPECT_EQ(g.Bblo, 500) << "kind " << kind;
  }
}

// ---------------------------------------------------------------------------
// Fire orbs, kind -13.

TEST(FireOrb, BlanksThreeColumnsFromHalfAColumnLeft) {
  struct Case {
    float x;
    const char* blank;
  } cases[] = {{12, "   "}, {20, "==="}, {20.4f, "==="}, {19.6f, "==="}, {21, "   "}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, Kind::kFireOrb, c.x, 10, 0, 0, 0, 0, kBossTag);
    // Column 9.5 is console column 19.
    EXPECT_EQ(ErasedCells(g, i), Span(ti(c.x), 19, 3)) << "row " << c.x;
    EXPECT_EQ(Cells(g, ti(c.x), 19, 3), c.blank) << "row " << c.x;
  }
}

TEST(FireOrb, AimedAtTheBossWithNoBossItDiesWhereItIs) {
  GameFixture f;
  Game& g = *f.g;
  g.T = 0;
  g.Bblo = 500;
  BossNo(g, 1).x = 10, BossNo(g, 1).y = 20;
  int i = Put(g, Kind::kFireOrb, 12, 10, 0, 0, 0, 0, kBossTag);
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(g.B[i].live, 0);
  EXPECT_EQ(g.B[i].x, 12.0f);
  EXPECT_EQ(g.B[i].y, 10.0f);
  EXPECT_EQ(g.Bblo, 500);
  // Drawn once more in the call it dies in, blanked by the next.
  EXPECT_EQ(Cells(g, 12, 19, 2), "●");
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(Cells(g, 12, 19, 3), "   ");
}

TEST(FireOrb, HomesOnTheBossAndStrikesItWithinFiveSteps) {
  for (int boss = 1; boss <= 3; ++boss) {
    GameFixture f;
    Game& g = *f.g;
    int i = FollowTheBossAndStrike(g, boss, Kind::kFireOrb, kBossTag, 5, 3, 11, 21);
    // Drawn once more where it struck, then blanked.
    EXPECT_EQ(CellsAt(g, 11, 20.5f, 2), "●") << "boss " << boss;
    g.B[i].count = 6;
    Map(g, MapMode::kStepAndTest, i);
    EXPECT_EQ(CellsAt(g, 11, 20.5f, 3), "   ") << "boss " << boss;
    EXPECT_EQ(g.Bblo, 490) << "boss " << boss;
  }
}

TEST(FireOrb, StrikesWithinOneAndAHalfOrAtAgeFive) {
  const ReachCase cases[] = {
      {1, 0.4f, 0, true}, {1, 0.5f, 0, false}, {-0.7f, -0.7f, 2, true}, {-0.75f, 0.75f, 2, false},
      {0, 1.4f, 3, true}, {6, 5, 5, true},     {6, 5, 4, false},        {-9, -20, 5, true},
  };
  for (bool at_boss : {true, false}) {
    for (const ReachCase& c : cases) ExpectReach(Kind::kFireOrb, at_boss, c);
  }
}

TEST(FireOrb, HomesOnItsMonsterAndKillsItForTwoExperience) {
  GameFixture f;
  Game& g = *f.g;
  SetBoss(g, 1, 26, 2);  // a boss is no matter to it
  int target = Put(g, Kind::kSpinner, 12, 20);
  int i = Put(g, Kind::kFireOrb, 18, 6, 0, 0, 0, 0, target);
  float x = 18, y = 6;
  for (int age = 0; age <= 4; ++age) {
    if (age == 2) g.B[target].y = 19;  // the monster walks on; the orb follows
    g.B[i].count = age;
    Map(g, MapMode::kStepAndTest, i);
    const Entity& t = g.B[target];
    x += (t.x - x) / static_cast<float>(5 - age);
    y += (t.y - y) / static_cast<float>(5 - age);
    ASSERT_EQ(g.B[i].live, 1) << "age " << age;
    EXPECT_EQ(g.B[i].x, x) << "age " << age;
    EXPECT_EQ(g.B[i].y, y) << "age " << age;
  }
  EXPECT_EQ(g.B[i].x, 12.0f);
  EXPECT_EQ(g.B[i].y, 19.0f);
  EXPECT_EQ(g.Exp, 0);
  // The strike writes nothing but the orb's own cells: the monster is left
  // to be blanked by its own next visit.
  testing::FillScreen(g);
  g.B[i].count = 5;
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(g.B[i].live, 0);
  EXPECT_EQ(g.B[target].live, 0);
  EXPECT_EQ(g.B[target].x, 12.0f);
  EXPECT_EQ(g.B[target].y, 19.0f);
  EXPECT_EQ(g.Exp, 2);
  EXPECT_EQ(g.Bblo, 500);
  EXPECT_EQ(Written(g), Span(12, 37, 3));  // column 18.5: console column 37
  EXPECT_EQ(Cells(g, 12, 37, 3), "● ");
}

TEST(FireOrb, AnOrbWhoseMonsterDiedFirstGainsNothing) {
  // It dies in the visit that finds its monster dead, unmoved and drawn once
  // more there; the next visit blanks it.
  GameFixture f;
  Game& g = *f.g;
  int target = Put(g, Kind::kCharger, 12, 20);
  g.B[target].live = 0;
  int i = Put(g, Kind::kFireOrb, 14, 10, 0, 0, 0, 2, target);
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(g.B[i].live, 0);
  EXPECT_EQ(g.B[i].x, 14.0f);
  EXPECT_EQ(g.B[i].y, 10.0f);
  EXPECT_EQ(g.Exp, 0);
  EXPECT_EQ(Cells(g, 14, 19, 2), "●");
  Map(g, MapMode::kStepAndTest, i);
  EXPECT_EQ(Cells(g, 14, 19, 3), "   ");
  // A target dead within reach, or at the last step, gives nothing either.
  for (int age : {0, 5}) {
    int near = Put(g, Kind::kFireOrb, 12, 20.5f, 0, 0, 0, age, target);
    Map(g, MapMode::kStepAndTest, near);
    EXPECT_EQ(g.B[near].live, 0) << "age " << age;
    EXPECT_EQ(g.Exp, 0) << "age " << age;
  }
}

TEST(FireOrb, ShowsYellowThreeTicksThenRedThree) {
  for (int t : {0, 1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 599}) {
    GameFixture f;
    Game& g = *f.g;
    g.T = t;
    int target = Put(g, Kind::kCharger, 12, 25);
    int i = Put(g, Kind::kFireOrb, 12, 10, 0, 0, 0, 0, target);
    Map(g, MapMode::kStepAndTest, i);
    const Entity& e = g.B[i];
    EXPECT_EQ(CellsAt(g, e.x, e.y - 0.5f, 2), "●") << "T " << t;
    EXPECT_EQ(AttrAt(g, e.x, e.y - 0.5f), ColorAttr(t % 6 <= 2 ? ColorCode::kYellow : ColorCode::kRed)) << "T " << t;
  }
}

}  // namespace
}  // namespace flipline

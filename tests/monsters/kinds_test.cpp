// Each kind of monster and shot through the renderer's entity step: what its
// erase blanks, where its step takes it, and what it draws in which colour.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "monsters/monster_rules.h"
#include "screen/colors.h"
#include "screen/screen.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/cells.h"
#include "support/test_io.h"
#include "world/render.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A live record with its pose and age; returns its index.
int Put(Game& g, int kind, float x, float y, float vx = 0, float vy = 0, int var = 0, int count = 0) {
  int i = testing::AddRecord(g, kind, x, y, vx, vy);
  g.B[i].var = var;
  g.B[i].count = count;
  return i;
}

using testing::Cells;

using testing::Width;

using testing::CellSet;
using testing::Join;
using testing::Span;

using testing::ErasedCells;

TEST(EntityErase, EachKindBlanksItsOwnCells) {
  // Column 10 is console column 20; -1 is 18.
  struct Case {
    int kind;
    float x;
    CellSet want;
  } cases[] = {
      {Kind::kCharger, 12, Span(12, 18, 6)},
      {Kind::kSpinner, 12, Join({Span(11, 18, 6), Span(12, 18, 6), Span(13, 18, 6)})},
      {Kind::kTurret, 12, Span(12, 20, 2)},
      {Kind::kTrackingTurret, 12, Span(12, 20, 2)},
      {Kind::kFloater, 12, Join({Span(11, 20, 2), Span(13, 20, 2), Span(12, 18, 6)})},
      {Kind::kHomingShot, 12, Join({Span(11, 20, 2), Span(13, 20, 2), Span(12, 18, 6)})},
      {Kind::kSplittingShot, 12, Join({Span(11, 20, 2), Span(13, 20, 2), Span(12, 18, 6)})},
      {Kind::kBomb, 12, Span(12, 20, 2)},
      {Kind::kReturningBomb, 12, Span(12, 20, 2)},
      {Kind::kPlainShot, 12, Span(12, 20, 4)},
      {Kind::kPoisonShot, 12, Span(12, 20, 4)},
      // The beam: nine cells from column trunc(10) - 8 = 2.
      {Kind::kBeam, 12, Span(12, 4, 18)},
      // The banner and its eraser are never erased by themselves.
      {Kind::kEraser, 12, {}},
      {Kind::kBannerBar, 12, {}},
      {317, 12, {}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, c.kind, c.x, 10);
    EXPECT_EQ(ErasedCells(g, i), c.want) << "kind " << c.kind;
  }
}

TEST(EntityErase, TheGroundLineComesBackUnderASprite) {
  // Row by row: "=" where the erased cell lies on the ground line, blanks
  // elsewhere. The boxed kinds test their own row for all three cells.
  struct Case {
    int kind;
    float x;
    int row;
    const char* want;  // the erased cells of that row, from console column 18
  } cases[] = {
      {Kind::kCharger, 19, 19, "      "}, {Kind::kCharger, 20, 20, "======"},   {Kind::kCharger, 20.3f, 20, "======"},
      {Kind::kCharger, 21, 21, "      "}, {Kind::kSpinner, 21, 20, "======"},   {Kind::kSpinner, 21, 21, "      "},
      {Kind::kSpinner, 19, 20, "======"}, {Kind::kFloater, 21, 20, "xx==xx"},  // its cap above lies on the line
      {Kind::kFloater, 21, 22, "xx  xx"}, {Kind::kFloater, 19, 20, "xx==xx"},  // its cap below
      {Kind::kFloater, 19, 18, "xx  xx"}, {Kind::kFloater, 20, 20, "======"},   {Kind::kFloater, 20, 19, "xx  xx"},
      {Kind::kBomb, 20, 20, "xx==xx"},    {Kind::kPlainShot, 20, 20, "xx===="},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, c.kind, c.x, 10);
    ErasedCells(g, i);
    EXPECT_EQ(Cells(g, c.row, 18, 6), c.want) << "kind " << c.kind << " at row " << c.x;
  }
}

TEST(EntityStep, EachKindMovesAndDrawsItsGlyphs) {
  // From (12, 20) with the given speeds; one step, without the collision test.
  struct Case {
    int kind, var, count;
    float vx, vy;
    float x, y;  // after the step
    int row, col;
    const char* glyphs;
    ColorCode color;
  } cases[] = {
      {Kind::kCharger, 0, 0, 0, 1, 12, 19, 12, 38, "●", ColorCode::kDarkGrey},
      {Kind::kCharger, 3, 0, 0, 1.5f, 12, 18.5f, 12, 37, "●", ColorCode::kRed},  // charging: red
      {Kind::kSpinner, 0, 0, 0, 1, 12, 19, 12, 36, "←┼ →", ColorCode::kYellow},
      {Kind::kSpinner, 1, 0, 0, 1, 12, 19, 12, 38, "╳", ColorCode::kYellow},
      {Kind::kTurret, 0, 0, 0, 1, 12, 19, 12, 38, "◎", ColorCode::kRed},
      {Kind::kTrackingTurret, 1, 0, -1, 0, 13, 20, 13, 40, "◎", ColorCode::kYellow},  // blinking, drifting down
      {Kind::kFloater, 0, 0, 1, 1, 11, 19, 11, 36, "﹝○﹞", ColorCode::kCyan},
      {Kind::kFloater, 3, 0, 1, 1, 11, 19, 11, 36, "〔●〕", ColorCode::kBlue},
      {Kind::kHomingShot, 0, 0, -1, 1, 13, 19, 13, 36, "﹝○﹞", ColorCode::kYellow},
      {Kind::kSplittingShot, 1, 0, 0, 1, 12, 19, 12, 36, "〔●〕", ColorCode::kRed},
      {Kind::kSplittingShot, 2, 0, 0, 1, 12, 19, 12, 36, "﹝○﹞", ColorCode::kDarkRed},
      {Kind::kBomb, 0, 0, 0, 1, 12, 19, 12, 38, "▃", ColorCode::kWhite},
      {Kind::kBouncingBomb, 0, 2, 0, 1, 12, 19, 12, 38, "▍", ColorCode::kCyan},
      {Kind::kReturningBomb, 0, 5, 0, 1, 12, 19, 12, 38, "▃", ColorCode::kYellow},
      {Kind::kPlainShot, 0, 0, 1, 1, 11, 19, 11, 38, "●", ColorCode::kGreen},
      {Kind::kFrostShot, 0, 0, 0, 1, 12, 19, 12, 38, "●*", ColorCode::kCyan},
      {Kind::kHeavyShot, 0, 0, 0, 1, 12, 19, 12, 38, "●", ColorCode::kRed},
      {Kind::kSeekingShot, 0, 0, 0, 1, 12, 19, 12, 38, "●<", ColorCode::kYellow},
      {Kind::kPoisonShot, 0, 0, 0, 1, 12, 19, 12, 38, "●X", ColorCode::kMagenta},
      {Kind::kBannerBar, 0, 0, 0, 4, 12, 16, 12, 32, "█", ColorCode::kYellow},
      {108, 0, 0, 0, 4, 12, 16, 12, 32, "强", ColorCode::kYellow},
      {216, 0, 0, 0, 4, 12, 16, 12, 32, "神", ColorCode::kYellow},
      {319, 0, 0, 0, 4, 12, 16, 12, 32, "类", ColorCode::kYellow},
      {411, 0, 0, 0, 4, 12, 16, 12, 32, "跪", ColorCode::kYellow},
      {517, 0, 0, 0, 4, 12, 16, 12, 32, "的", ColorCode::kYellow},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, c.kind, 12, 20, c.vx, c.vy, c.var, c.count);
    Map(g, MapMode::kStep, i);
    const Entity& e = g.B[i];
    EXPECT_EQ(e.x, c.x) << "kind " << c.kind;
    EXPECT_EQ(e.y, c.y) << "kind " << c.kind;
    std::string want = c.glyphs;
    EXPECT_EQ(Cells(g, c.row, c.col, Width(want)), want) << "kind " << c.kind;
    EXPECT_EQ(g.scr.At(c.row, c.col).attr, ColorAttr(c.color)) << "kind " << c.kind;
  }
}

TEST(EntityStep, TheSpinnersTwoShapes) {
  GameFixture f;
  Game& g = *f.g;
  int i = Put(g, Kind::kSpinner, 12, 20, 0, 1, 0);
  Map(g, MapMode::kStep, i);
  EXPECT_EQ(Cells(g, 11, 38, 2), "↑");
  EXPECT_EQ(Cells(g, 13, 38, 2), "↓");
  g.B[i].var = 1;
  Map(g, MapMode::kStep, i);  // now at column 18: console column 36
  EXPECT_EQ(Cells(g, 11, 34, 6), "↖  ↗");
  EXPECT_EQ(Cells(g, 13, 34, 6), "↙  ↘");
  EXPECT_EQ(Cells(g, 11, 36, 2), "  ");  // the old shape is gone
  EXPECT_EQ(Cells(g, 13, 36, 2), "  ");
}

TEST(EntityStep, ALiveRecordBelowRowFiveIsClampedButTheBannerIsNot) {
  GameFixture f;
  Game& g = *f.g;
  int charger = Put(g, Kind::kCharger, 3, 20);
  int banner = Put(g, Kind::kBannerBar, 3, 20);
  Map(g, MapMode::kStep, charger);
  Map(g, MapMode::kStep, banner);
  EXPECT_EQ(g.B[charger].x, 5.0f);
  EXPECT_EQ(g.B[banner].x, 3.0f);
}

TEST(Beam, SpansNineCellsAndShortensAtTheLeftEdge) {
  struct Case {
    float y;          // before the step of 3
    int from, width;  // its cells after the step, in console columns
  } cases[] = {
      {32, 42, 18},                   // a turret's beam: columns 21 to 29
      {Kind::kBouncingBomb, 0, 18},   // columns 0 to 8
      {Kind::kHomingShot, 0, 12},     // columns 0 to 5
      {Kind::kTrackingTurret, 0, 6},  // columns 0 to 2
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, Kind::kBeam, 12, c.y, 0, 3);
    Map(g, MapMode::kStep, i);
    std::string bar;
    for (int k = 0; k < c.width / 2; ++k) bar += "═";
    EXPECT_EQ(Cells(g, 12, c.from, c.width), bar) << "y " << c.y;
    if (c.from + c.width < kScreenCols) {
      EXPECT_EQ(Cells(g, 12, c.from + c.width, 2), "  ") << "y " << c.y;
    }
    EXPECT_EQ(g.scr.At(12, c.from).attr, ColorAttr(ColorCode::kBlue)) << "y " << c.y;
  }
}

TEST(Beam, ATurretBeamsFirstEraseRunsOnToTheNextLine) {
  GameFixture f;
  Game& g = *f.g;
  int i = Put(g, Kind::kBeam, 12, 32, 0, 3);
  g.scr.MoveCursor(13, 0);
  g.scr.Write("xxxxxxxx");
  g.B[i].live = 0;
  Map(g, MapMode::kStep, i);
  // Nine double cells from console column 48: twelve on row 12, six on row 13.
  EXPECT_EQ(Cells(g, 13, 0, 8), "      xx");
}

TEST(Bombs, FallBounceOnRow25AndMeetTheLeftWall) {
  struct Case {
    int kind;
    float x, y, vx, vy;
    int var;
    float want_x, want_y, want_vx, want_vy;
    int want_var;
  } cases[] = {
      // Falling: the row speed loses 0.35 a tick, in double precision.
      {10, 12, 20, 0, 1, 0, 12, 19, static_cast<float>(0 - 0.35), 1, 0},
      // Past row 25: put back on it, the fall reversed and scaled by 0.8.
      {10, 24.5f, 20, -1, 1, 0, 25, 19, static_cast<float>(-1 - 0.35) * -0.8f, 1, 0},
      // The plain bomb goes through the wall.
      {10, 12, 1.5f, 0, 1, 0, 12, 0.5f, static_cast<float>(0 - 0.35), 1, 0},
      // The bouncing bomb turns round there and keeps falling.
      {11, 12, 1.5f, 0, 1, 0, 12, 1, static_cast<float>(0 - 0.35), -1, 0},
      // The returning bomb stops falling and starts sliding right.
      {12, 12, 1.5f, 0, 1, 0, 12, 1, 0, -0.5f, 1},
      // Sliding: faster by 0.2 a tick, its row unchanged.
      {12, 12, 1, 0, -0.5f, 1, 12, 1.5f, 0, static_cast<float>(-0.5f - 0.2), 1},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, c.kind, c.x, c.y, c.vx, c.vy, c.var);
    Map(g, MapMode::kStep, i);
    const Entity& e = g.B[i];
    EXPECT_EQ(e.x, c.want_x) << "kind " << c.kind << " from " << c.x << ", " << c.y;
    EXPECT_EQ(e.y, c.want_y) << "kind " << c.kind << " from " << c.x << ", " << c.y;
    EXPECT_EQ(e.vx, c.want_vx) << "kind " << c.kind << " from " << c.x << ", " << c.y;
    EXPECT_EQ(e.vy, c.want_vy) << "kind " << c.kind << " from " << c.x << ", " << c.y;
    EXPECT_EQ(e.var, c.want_var) << "kind " << c.kind << " from " << c.x << ", " << c.y;
  }
}

TEST(Banner, DiesAtColumnThreeBeforeItsStepAndLeavesItsLastImage) {
  GameFixture f;
  Game& g = *f.g;
  int bar = Put(g, Kind::kBannerBar, 12, 4, 0, 4);
  Map(g, MapMode::kStep, bar);
  EXPECT_EQ(g.B[bar].y, 0.0f);
  EXPECT_EQ(Cells(g, 12, 0, 2), "█");
  Map(g, MapMode::kStep, bar);
  EXPECT_EQ(g.B[bar].live, 0);
  EXPECT_EQ(g.B[bar].y, 0.0f);
  EXPECT_EQ(Cells(g, 12, 0, 2), "█");
  // The eraser behind it blanks the cell it moves into, then dies there.
  int eraser = Put(g, Kind::kEraser, 12, 4, 0, 4);
  Map(g, MapMode::kStep, eraser);
  EXPECT_EQ(Cells(g, 12, 0, 2), "  ");
  EXPECT_EQ(g.B[eraser].live, 0);
}

TEST(Banner, AnEraserOnTheGroundRowWritesTheLineBack) {
  struct Case {
    float x;
    int row;
    const char* want;
  } cases[] = {{20.0f, 20, "=="}, {20.3f, 20, "=="}, {20.6f, 21, "  "}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    int i = Put(g, Kind::kEraser, c.x, 12, 0, 4);
    g.scr.MoveCursor(c.row, 16);
    g.scr.Write("xx");
    Map(g, MapMode::kStep, i);
    EXPECT_EQ(Cells(g, c.row, 16, 2), c.want) << c.x;
  }
}

TEST(Banner, ConsecutiveKindsSpellTheirTaunt) {
  std::string spelled;
  for (int kind = 204; kind < 216; ++kind) spelled += BannerGlyph(TextsIn(Language::kZh), kind);
  EXPECT_EQ(spelled, "神级怪物之光神级怪物之光");
  spelled.clear();
  for (int kind = 113; kind < 120; ++kind) spelled += BannerGlyph(TextsIn(Language::kZh), kind);
  EXPECT_EQ(spelled, "强的我是最强的");
}

// In either language a run of kinds spells the whole taunt, two columns a
// letter, and starts it over: in English a taunt may have more letters.
TEST(Banner, EveryLetterOfEveryTauntTakesTwoColumnsInEitherLanguage) {
  for (Language language : {Language::kZh, Language::kEn}) {
    const Texts& texts = TextsIn(language);
    for (int m = 0; m < 5; ++m) {
      std::string_view taunt = texts[TextAfter(Text::kTaunt1, m)];
      SCOPED_TRACE(std::string(taunt));
      int letters = TextWidth(taunt) / 2;
      ASSERT_GT(letters, 0);
      EXPECT_EQ(TextWidth(taunt) % 2, 0);
      int hundred = 100 * (m + 1);
      int first = hundred + (letters - hundred % letters) % letters;  // the first letter's kind
      std::string spelled;
      for (int kind = first; kind < first + 2 * letters; ++kind) {
        std::string_view letter = BannerGlyph(texts, kind);
        EXPECT_EQ(TextWidth(letter), 2) << kind;
        spelled += letter;
      }
      EXPECT_EQ(spelled, std::string(taunt) + std::string(taunt));
    }
  }
}

}  // namespace
}  // namespace flipline

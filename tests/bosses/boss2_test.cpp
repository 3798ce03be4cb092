// Boss 2, the artillery boss: the order of one call, the choice of an action
// with the three points of a triple cross, the wander, the triple cross, the
// line strike and the bombs; then whole fights played headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "flow/game_content.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "screen/screen.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/boss_fight.h"
#include "support/draws.h"
#include "support/headless.h"
#include "support/test_io.h"
#include "world/entity_pass.h"
#include "world/ground.h"
#include "world/rules_table.h"

namespace flipline {
namespace {

using namespace boss2;
using testing::BossFight;
using testing::Draws;
using testing::Idle;
using testing::StateWhere;

// --- Helpers ------------------------------------------------------------------

// The game's content without the boss's and the player's sprites, so that
// what the boss paints stays on the screen for the test to read.
const Content& SpritelessContent() {
  static const Content spriteless = [] {
    Content c = GameContent();
    c.bosses = {};
    c.player = {};
    return c;
  }();
  return spriteless;
}

using testing::Cells;

std::string TextAt(const Game& g, float row, float column, int width) {
  CellPos p = SetposCell(row, column);
  return Cells(g, p.row, p.col, width);
}

int AttrAt(const Game& g, float row, float column) {
  CellPos p = SetposCell(row, column);
  return g.scr.At(p.row, p.col).attr;
}

void FillRow(Game& g, int row) {
  g.scr.MoveCursor(row, 0);
  g.scr.Write(std::string(kScreenCols, 'x'));
}

// The cells the trail-erase queue holds, oldest first.
std::vector<std::pair<int, int>> Queued(const Game& g) {
  std::vector<std::pair<int, int>> cells;
  for (int k = g.Bbr; k < g.Bbl; ++k) {
    cells.emplace_back(static_cast<int>(g.Bway[k][0]), static_cast<int>(g.Bway[k][1]));
  }
  return cells;
}

// Boss 2 as the wave's boss at its start place, standing still and about to
// choose; the player standing on the line.
struct BossTwo : BossFight {
  explicit BossTwo(const Content& content = GameContent()) : BossFight(2, 15, 20, content) {}
};

bool Near(int row, int column, float x, float y) {
  return std::fabs(static_cast<float>(row) - x) <= 2 && std::fabs(static_cast<float>(column) - y) <= 2;
}

struct Point {
  int row, column;
};

// One point of a triple cross as the boss draws it: the column first.
Point DrawPoint(Draws& d) {
  int column = d(28) + 1;
  int row = d(25) + 5;
  return {row, column};
}

// Three points that the boss at (bx, by) keeps with the player at (x, y).
bool Acceptable(const std::vector<Point>& p, float bx, float by, float x, float y) {
  for (const Point& q : p) {
    if (Near(q.row, q.column, bx, by) || Near(q.row, q.column, x, y)) return false;
  }
  return p[0].row != p[1].row && p[0].row != p[2].row && p[1].row != p[2].row && p[0].column != p[1].column &&
         p[0].column != p[2].column && p[1].column != p[2].column;
}

// The three points of a triple cross in the boss's counters.
std::vector<Point> PointsIn(const int* go) {
  std::vector<Point> p;
  for (int i = 1; i <= 3; ++i) p.push_back({go[PointRowSlot(i)], go[PointColumnSlot(i)]});
  return p;
}
std::vector<Point> PointsOf(const Game& g) { return PointsIn(BossNo(g, 2).go); }

void SetPoints(BossState& b, const Point (&points)[3]) {
  for (int i = 1; i <= 3; ++i) {
    b.go[PointRowSlot(i)] = points[i - 1].row;
    b.go[PointColumnSlot(i)] = points[i - 1].column;
  }
}

// --- One call -----------------------------------------------------------------

TEST(BossTwoTick, WaterDropsAreTestedWhereTheBossStoodBeforeItMoves) {
  BossTwo f;
  Game& g = f.g;
  BossState& boss = f.boss;
  // Heading for the bomb corner, 4 rows up this tick: from (15, 20) to (11, 20).
  f.During(kBomb, 0);
  boss.vx = 4;
  boss.vy = 0;
  g.I[0][0] = 15, g.I[0][1] = 19;  // where the boss stood
  g.I[1][0] = 11, g.I[1][1] = 19;  // where it goes
  Boss2(g);
  EXPECT_EQ(g.I[0][0], -1);
  EXPECT_EQ(g.I[1][0], 11) << "the drop is tested before the boss moves";
  EXPECT_EQ(g.Bblo, 490);
  EXPECT_EQ(boss.x, 11.0f);
}

TEST(BossTwoTick, TheQueueIsWipedBeforeTheStrikePaints) {
  BossTwo f;
  Game& g = f.g;
  BossState& boss = f.boss;
  for (int c = 0; c < 5; ++c) g.Bway[c][0] = 8, g.Bway[c][1] = static_cast<float>(c);
  g.Bbl = 5;
  f.During(kStrike, 24);  // a column strike fires on this call
  boss.go[kTargetRow] = 12, boss.go[kTargetColumn] = 15;
  Boss2(g);
  // Three old cells erased, then the 26 new ones queued behind the other two:
  // none of them erased yet.
  EXPECT_EQ(g.Bbr, 3);
  EXPECT_EQ(g.Bbl, 31);
  for (int row = 4; row <= 29; ++row) EXPECT_EQ(TextAt(g, static_cast<float>(row), 15, 2), "█") << row;
}

TEST(BossTwoTick, TheBossMovesBeforeItChoosesAndActsOnTheChoosingTick) {
  BossTwo f;
  Game& g = f.g;
  BossState& boss = f.boss;
  g.rng = StateWhere([](Draws& d) { return d(7) == kBomb; });
  Boss2(g);
  EXPECT_EQ(boss.what, kBomb);
  EXPECT_EQ(boss.go[kActionTick], 1) << "the bombs' first tick runs with the choice";
  EXPECT_EQ(boss.x, 15.0f) << "the choosing tick does not move the boss";
  EXPECT_EQ(boss.y, 20.0f);
  Boss2(g);
  EXPECT_EQ(boss.x, 15.5f);
  EXPECT_EQ(boss.y, 21.5f);

  // The step sees the place the boss has just moved to: 26.9 + 1.5 is past 27.
  BossTwo late;
  Game& h = late.g;
  late.During(kBomb, 3);
  late.boss.y = 26.9f;
  late.boss.vx = -0.5f, late.boss.vy = -1.5f;
  Boss2(h);
  EXPECT_EQ(late.boss.y, 26.9f + 1.5f);
  EXPECT_EQ(late.boss.vy, 0.0f);
  EXPECT_EQ(late.boss.vx, -0.5f);
}

// --- The choice ---------------------------------------------------------------

TEST(BossTwoChoice, EveryDrawOfSevenIsTakenWhereverTheBossStands) {
  // The start place, and one far left and high up, where boss 1 could only
  // idle, wander or dash.
  const Point places[] = {{15, 20}, {8, 9}};
  for (const Point& at : places) {
    // Draw 3 once for each orientation.
    struct Drawn {
      int action, orientation;
    } draws[] = {{kIdle, 0},   {kWander, 0}, {kCross, 0},        {kStrike, 0},
                 {kStrike, 1}, {kBomb, 0},   {kBouncingBomb, 0}, {kReturningBomb, 0}};
    for (const Drawn& drawn : draws) {
      int v = drawn.action, orientation = drawn.orientation;
      SCOPED_TRACE("boss at " + std::to_string(at.row) + "," + std::to_string(at.column) + " draw " +
                   std::to_string(v));
      BossTwo f;
      Game& g = f.g;
      BossState& boss = f.boss;
      boss.x = static_cast<float>(at.row);
      boss.y = static_cast<float>(at.column);
      std::uint32_t s = StateWhere([&](Draws& d) {
        if (d(7) != v) return false;
        if (v == kWander) return d(4) != 0 && d(29) != 0;  // a wander that neither turns nor ends yet
        return v != kStrike || d(2) == orientation;
      });
      g.rng = s;
      Boss2(g);
      EXPECT_EQ(boss.what, v);
      Draws after(s);
      after(7);
      switch (v) {
        case kIdle:
          EXPECT_EQ(g.rng, after.state()) << "an idle tick draws nothing more";
          EXPECT_EQ(boss.go[kActionTick], 0);
          break;
        case kWander:
          EXPECT_EQ(boss.go[kSpeedTick], 1);
          EXPECT_EQ(boss.go[kRoamTick], 1);
          break;
        case kCross:
          EXPECT_EQ(boss.go[kActionTick], 1);
          EXPECT_TRUE(Acceptable(PointsOf(g), boss.x, boss.y, g.X, g.Y));
          break;
        case kStrike:
          EXPECT_EQ(boss.go[kActionTick], 1);
          EXPECT_EQ(boss.go[kOrientation], orientation) << "the strike's orientation";
          break;
        default:
          EXPECT_EQ(boss.go[kActionTick], 1);
          EXPECT_EQ(boss.vx, -0.5f);
          EXPECT_EQ(boss.vy, -1.5f);
          break;
      }
    }
  }
}

TEST(BossTwoChoice, ThreePointsColumnFirstStartingAgainOnAnyFlaw) {
  // Boss at (15, 20), player at (18, 6). Each case names what is wrong with
  // the first pick; the pick then starts again from point 1, and the second
  // pick, a clean one, is kept.
  const float bx = 15, by = 20, x = 18, y = 6;
  auto fine = [&](Point p) { return !Near(p.row, p.column, bx, by) && !Near(p.row, p.column, x, y); };
  struct Case {
    const char* what;
    int flawed;  // 0: none; 1 to 3: this point is too near; 4: rows or columns shared
    std::function<bool(const std::vector<Point>&)> flaw;
  };
  const Case cases[] = {
      {"nothing: the first pick is kept", 0, nullptr},
      {"point 1 within 2 of the boss", 1, [&](auto& p) { return Near(p[0].row, p[0].column, bx, by); }},
      {"point 1 exactly 2 rows and 2 columns from the boss", 1,
       [&](auto& p) { return std::fabs(p[0].row - bx) == 2 && std::fabs(p[0].column - by) == 2; }},
      {"point 2 within 2 of the player", 2, [&](auto& p) { return Near(p[1].row, p[1].column, x, y); }},
      {"point 3 within 2 of the boss", 3, [&](auto& p) { return Near(p[2].row, p[2].column, bx, by); }},
      {"points 1 and 3 on one row", 4, [](auto& p) { return p[0].row == p[2].row; }},
      {"points 2 and 3 in one column", 4, [](auto& p) { return p[1].column == p[2].column; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Point> kept;
    std::uint32_t s = StateWhere([&](Draws& d) {
      if (d(7) != kCross) return false;
      std::vector<Point> first;
      int clean = c.flawed >= 1 && c.flawed <= 3 ? c.flawed - 1 : 3;
      for (int i = 0; i < clean; ++i) {
        first.push_back(DrawPoint(d));
        if (!fine(first.back())) return false;
      }
      if (c.flawed == 0) {
        if (!Acceptable(first, bx, by, x, y)) return false;
        kept = first;
        return true;
      }
      if (c.flawed <= 3) first.push_back(DrawPoint(d));
      while (first.size() < 3) first.push_back({-100, -100});
      if (!c.flaw(first)) return false;
      std::vector<Point> second;
      for (int i = 0; i < 3; ++i) second.push_back(DrawPoint(d));
      if (!Acceptable(second, bx, by, x, y)) return false;
      kept = second;
      return true;
    });
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    g.rng = s;
    Boss2(g);
    ASSERT_EQ(boss.what, kCross);
    std::vector<Point> got = PointsOf(g);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(got[i].row, kept[i].row) << "point " << i + 1;
      EXPECT_EQ(got[i].column, kept[i].column) << "point " << i + 1;
    }
  }
}

// --- Wander -------------------------------------------------------------------

TEST(BossTwoWander, SpeedsLastOneToFourTicksAndTheWanderUpToTwentyNine) {
  struct Case {
    const char* what;
    float x, y, vx, vy;  // before the call; the move comes first
    int go1, go2;        // the counters before the call
    bool d_zero;         // the draw d
    int e;               // the draw e: 0 zero, 1 not zero, 9 not zero but a multiple of 9 as drawn
    int a_min, a_max;    // the bounds of the first draw of a new speed
    bool turns;          // a new speed from the two draws after d and e
    bool ends;
  };
  const Case cases[] = {
      {"d and e not 0: the speed holds", 15, 20, 0.2f, -0.4f, 1, 5, false, 1, 0, 100, false, false},
      {"e modulo 30 - element 2, not 10 - element 2", 15, 20, 0, 0, 0, 0, false, 9, 0, 100, false, false},
      {"d is 0: a new speed", 15, 20, 0.2f, -0.4f, 2, 7, true, 1, 0, 100, true, false},
      {"e is 0: the wander ends", 15, 20, 0.2f, -0.4f, 1, 5, false, 0, 0, 100, false, true},
      {"the 29th tick always ends it", 15, 20, 0, 0, 0, 28, false, 0, 0, 100, false, true},
      // From 27.8 the next step would reach 28.6: a new speed, whatever d.
      // 27.8 + (a - 20) / 50 stays below 28 for a up to 29.
      {"a step out of the box: a new speed that stays in", 27, 20, -0.8f, 0, 1, 3, false, 1, 0, 29, true, false},
      {"the new speed leaves the box too: the wander ends", 27, 20, -0.8f, 0, 1, 3, false, 1, 32, 100, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int d_mod = 5 - (c.go1 + 1), e_mod = 30 - (c.go2 + 1);
    std::uint32_t s = StateWhere([&](Draws& d) {
      if ((d(d_mod) == 0) != c.d_zero) return false;
      int raw = d.Raw();
      if ((raw % e_mod == 0) != (c.e == 0)) return false;
      if (c.e == 9 && raw % 9 != 0) return false;
      int a = d(101);
      return a >= c.a_min && a <= c.a_max;
    });
    Draws d(s);
    d(d_mod);
    d(e_mod);
    int a = d(101), b = d(101);
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = c.x, boss.y = c.y, boss.vx = c.vx, boss.vy = c.vy;
    f.During(kWander, c.go1);
    boss.go[kRoamTick] = c.go2;
    g.rng = s;
    Boss2(g);
    EXPECT_EQ(boss.x, c.x - c.vx);
    EXPECT_EQ(boss.y, c.y - c.vy);
    if (c.ends) {
      EXPECT_TRUE(Idle(boss));
      continue;
    }
    EXPECT_EQ(boss.what, kWander);
    EXPECT_EQ(boss.go[kRoamTick], c.go2 + 1);
    if (c.turns) {
      EXPECT_EQ(boss.go[kSpeedTick], 0);
      EXPECT_FLOAT_EQ(boss.vx, -((a - 20) / 50.0f));
      EXPECT_FLOAT_EQ(boss.vy, (b - 20) / 50.0f);
    } else {
      EXPECT_EQ(boss.go[kSpeedTick], c.go1 + 1);
      EXPECT_EQ(boss.vx, c.vx);
      EXPECT_EQ(boss.vy, c.vy);
    }
  }
}

// --- Triple cross -------------------------------------------------------------

// Where the mark of a point stands after `step` of the ten steps out.
std::pair<float, float> MarkAt(float bx, float by, Point p, int step) {
  float dr = static_cast<float>(p.row) - bx;
  float dc = static_cast<float>(p.column) - by;
  double row = bx + static_cast<float>(step) * dr / 10.0;
  double column = by + static_cast<float>(step) * dc / 10.0;
  return {static_cast<float>(row), static_cast<float>(column)};
}

TEST(BossTwoCross, MarksFlyOutInTenStepsAndBlinkOnTheirPoints) {
  BossTwo f;
  Game& g = f.g;
  BossState& boss = f.boss;
  GroundLine(g);
  // From the boss at (15, 15), each mark more than a column a step: the first
  // crosses the ground line at step 5, the third passes 19.5 at step 5 and
  // 20.4 at step 6.
  const float bx = 15, by = 15;
  boss.x = bx, boss.y = by;
  const Point points[3] = {{25, 5}, {6, 3}, {24, 27}};
  f.During(kCross, 0);
  SetPoints(boss, points);
  std::set<int> seen;
  int ground_repairs = 0;
  for (int tick = 1; tick <= 20; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    Draws d(g.rng);
    int r[3] = {d(4), d(4), d(4)};
    Boss2(g);
    ASSERT_EQ(boss.what, kCross);
    std::vector<CellPos> marks;
    for (int i = 0; i < 3; ++i) {
      seen.insert(r[i]);
      auto [row, column] = MarkAt(bx, by, points[i], std::min(tick, 10));
      marks.push_back(SetposCell(row, column));
      EXPECT_EQ(TextAt(g, row, column, 2), r[i] <= 1 ? "×" : "＋") << "point " << i + 1;
      EXPECT_EQ(AttrAt(g, row, column), ColorAttr(r[i] % 2 == 0 ? ColorCode::kMagenta : ColorCode::kBlackOnMagenta))
          << "point " << i + 1;
    }
    EXPECT_EQ(g.scr.Attr(), ColorAttr(ColorCode::kWhite));
    if (tick > 10) continue;
    // The mark of the step before is gone, the ground given back.
    for (int i = 0; i < 3; ++i) {
      auto [prow, pcolumn] = MarkAt(bx, by, points[i], tick - 1);
      CellPos p = SetposCell(prow, pcolumn);
      bool covered = false;
      for (CellPos m : marks) covered = covered || (m.row == p.row && std::abs(m.col - p.col) <= 1);
      ASSERT_FALSE(covered) << "point " << i + 1 << ": the marks stand apart";
      double exact_row = bx + static_cast<float>(tick - 1) * (static_cast<float>(points[i].row) - bx) / 10.0;
      bool ground = std::fabs(exact_row - 20) <= 0.5;
      ground_repairs += ground;
      EXPECT_EQ(TextAt(g, prow, pcolumn, 2), ground ? "==" : "  ") << "point " << i + 1 << " at row " << exact_row;
    }
  }
  EXPECT_EQ(ground_repairs, 3);
  EXPECT_EQ(seen.size(), 4u) << "all four looks of a mark were drawn";
  EXPECT_EQ(Cells(g, 20, 0, kScreenCols), std::string(kScreenCols, '=')) << "the ground line is whole again";
}

// Every cell of the three crosses, from the centres outward, the three
// together: down, up, right, left at each distance.
std::vector<std::pair<int, int>> CrossCells(const Point (&p)[3]) {
  std::vector<std::pair<int, int>> cells;
  for (int j = 0; j <= 30; ++j) {
    for (const Point& q : p) {
      const int around[4][2] = {
          {q.row + j, q.column}, {q.row - j, q.column}, {q.row, q.column + j}, {q.row, q.column - j}};
      for (const auto& c : around) {
        if (c[0] >= 6 && c[0] <= 29 && c[1] >= 0 && c[1] <= 29) cells.emplace_back(c[0], c[1]);
      }
    }
  }
  return cells;
}

TEST(BossTwoCross, TickTwentyOneBlastsThreeClippedCrosses) {
  struct Case {
    const char* what;
    Point points[3];
    int wind;
    float blo_after;  // from 100
  };
  const Case cases[] = {
      {"three crosses away from the player", {{10, 15}, {25, 22}, {14, 28}}, 0, 100},
      {"a row arm across the player's row", {{10, 15}, {18, 28}, {14, 2}}, 0, 80},
      {"the player's row and column both: still one hit", {{18, 6}, {25, 22}, {10, 12}}, 0, 80},
      {"a point on row 5 gives only its column from row 6", {{5, 6}, {25, 22}, {9, 12}}, 0, 80},
      {"the corners of the field", {{29, 29}, {6, 0}, {5, 1}}, 0, 100},
      {"no harm while the wind blows", {{18, 6}, {25, 22}, {10, 12}}, 5, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossTwo f(SpritelessContent());
    Game& g = f.g;
    BossState& boss = f.boss;
    g.Blo = 100;
    g.Wind = c.wind;
    f.During(kCross, 20);
    SetPoints(boss, c.points);
    Boss2(g);
    std::vector<std::pair<int, int>> want = CrossCells(c.points);
    EXPECT_EQ(Queued(g), want);
    for (auto [row, column] : want) {
      EXPECT_EQ(TextAt(g, static_cast<float>(row), static_cast<float>(column), 2), "█") << row << "," << column;
      EXPECT_EQ(AttrAt(g, static_cast<float>(row), static_cast<float>(column)), ColorAttr(ColorCode::kMagenta));
    }
    for (const Point& p : c.points) {
      if (p.row != 5) continue;
      for (auto [row, column] : Queued(g)) EXPECT_NE(row, 5);
      EXPECT_EQ(Cells(g, 5, 0, kScreenCols), std::string(kScreenCols, ' '));
    }
    EXPECT_FLOAT_EQ(g.Blo, c.blo_after);
    if (c.blo_after < 100) {
      EXPECT_EQ(g.Killb, 20);
      EXPECT_EQ(g.Kill, 1);
    }
    EXPECT_TRUE(Idle(boss));
  }
}

// --- Line strike --------------------------------------------------------------

TEST(BossTwoStrike, TheTargetFollowsThePlayerEighteenTicksThenHolds) {
  const std::set<int> mode_one = {4, 5, 6, 7, 12, 13, 14, 15};
  for (int orientation : {0, 1}) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    f.During(kStrike, 0);
    boss.go[kOrientation] = orientation;
    int row18 = 0, column18 = 0;
    for (int tick = 1; tick <= 24; ++tick) {
      g.X = 10 + 0.37f * static_cast<float>(tick);
      g.Y = 3 + 0.81f * static_cast<float>(tick);
      Boss2(g);
      ASSERT_EQ(boss.what, kStrike);
      ASSERT_EQ(boss.go[kActionTick], tick);
      EXPECT_EQ(boss.go[kOrientation], orientation);
      if (tick <= 18) {
        EXPECT_EQ(boss.go[kMarkers], mode_one.count(tick) ? 1 : 0) << "tick " << tick;
        EXPECT_EQ(boss.go[kTargetRow], static_cast<int>(g.X + 0.5)) << "tick " << tick;
        EXPECT_EQ(boss.go[kTargetColumn], static_cast<int>(g.Y + 0.5)) << "tick " << tick;
        row18 = boss.go[kTargetRow], column18 = boss.go[kTargetColumn];
      } else {
        EXPECT_EQ(boss.go[kMarkers], orientation) << "tick " << tick;
        EXPECT_EQ(boss.go[kTargetRow], row18) << "tick " << tick;
        EXPECT_EQ(boss.go[kTargetColumn], column18) << "tick " << tick;
      }
    }
  }
}

TEST(BossTwoStrike, TheTargetRoundsHalvesUpInDoublePrecision) {
  struct Case {
    float at;
    int target;
  } cases[] = {
      {17.5f, 18},
      {17.4999981f, 17},
      {21.5f, 22},
      {9.75f, 10},
      // In single precision 0.49999997 + 0.5 would round to 1.
      {0.49999997f, 0},
  };
  for (const Case& c : cases) {
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    f.During(kStrike, 0);
    g.X = c.at;
    g.Y = c.at;
    Boss2(g);
    EXPECT_EQ(boss.go[kTargetRow], c.target) << c.at;
    EXPECT_EQ(boss.go[kTargetColumn], c.target) << c.at;
  }
}

TEST(BossTwoStrike, MarkersShowInModeZeroOnlyAndHoldOnTheTargetForAColumn) {
  for (int orientation : {0, 1}) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    f.During(kStrike, 0);
    boss.go[kOrientation] = orientation;
    g.X = 14, g.Y = 10;
    const std::set<int> shown = {1, 2, 3, 8, 9, 10, 11, 16, 17};
    for (int tick = 1; tick <= 24; ++tick) {
      SCOPED_TRACE("tick " + std::to_string(tick));
      Boss2(g);
      std::string screen = testing::ScreenText(g);
      bool visible = tick <= 18 ? shown.count(tick) > 0 : orientation == 0;
      if (!visible) {
        EXPECT_EQ(testing::CountOf(screen, "▼"), 0);
        EXPECT_EQ(testing::CountOf(screen, "▲"), 0);
        continue;
      }
      EXPECT_EQ(testing::CountOf(screen, "▼"), 1);
      EXPECT_EQ(TextAt(g, 11, 10, 2), "▼");
      EXPECT_EQ(TextAt(g, 17, 10, 2), "▲");
      bool first_colour = tick <= 18 ? tick % 6 <= 2 : tick % 4 <= 1;
      EXPECT_EQ(AttrAt(g, 11, 10), ColorAttr(first_colour ? ColorCode::kMagenta : ColorCode::kYellow));
      EXPECT_EQ(AttrAt(g, 17, 10), ColorAttr(first_colour ? ColorCode::kMagenta : ColorCode::kYellow));
    }
  }
}

TEST(BossTwoStrike, MarkersAreErasedAroundTheTargetAndTheGroundRepaired) {
  struct Span {
    int row, col, width;
    const char* text;
  };
  struct Case {
    const char* what;
    int tick;  // the counter before the call
    int mode;  // the mode shown
    int tr, tc;
    std::vector<Span> after;
  };
  const Case cases[] = {
      {"mode 0 around (14, 10)",
       1,
       0,
       14,
       10,
       {{11, 18, 6, "xx  xx"}, {17, 18, 6, "xx  xx"}, {20, 18, 6, "xx==xx"}, {14, 18, 6, "xxxxxx"}}},
      {"mode 1 around (12, 10)",
       5,
       1,
       12,
       10,
       {{12, 12, 18, "x    xxxxxxxx    x"}, {20, 12, 18, "x====xxxxxxxx====x"}}},
      {"mode 1 on the ground row", 5, 1, 20, 10, {{20, 12, 18, "x====xxxxxxxx====x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    for (int row : {11, 12, 14, 17, 20}) FillRow(g, row);
    f.During(kStrike, c.tick);
    boss.go[kMarkers] = c.mode;
    boss.go[kTargetRow] = c.tr, boss.go[kTargetColumn] = c.tc;
    g.X = 26, g.Y = 25;  // the new markers far away
    Boss2(g);
    for (const Span& s : c.after) EXPECT_EQ(Cells(g, s.row, s.col, s.width), s.text) << "row " << s.row;
  }
}

TEST(BossTwoStrike, TickTwentyFiveStrikesAColumnOrARow) {
  struct Case {
    const char* what;
    int orientation;
    int tr, tc;
    float x, y;  // the player
    float blo_after;
  };
  const Case cases[] = {
      {"a column through the player", 0, 14, 6, 18, 6, 80},
      {"a column elsewhere", 0, 18, 9, 18, 6, 100},
      {"a row through the player", 1, 18, 6, 18, 6, 80},
      {"a row stops short of column 29", 1, 18, 29, 18, 29, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossTwo f(SpritelessContent());
    Game& g = f.g;
    BossState& boss = f.boss;
    g.Blo = 100;
    g.X = c.x, g.Y = c.y;
    f.During(kStrike, 24);
    boss.go[kOrientation] = c.orientation;
    boss.go[kTargetRow] = c.tr, boss.go[kTargetColumn] = c.tc;
    Boss2(g);
    std::vector<std::pair<int, int>> want;
    if (c.orientation == 0) {
      for (int row = 4; row <= 29; ++row) want.emplace_back(row, c.tc);
    } else {
      for (int column = 0; column <= 28; ++column) want.emplace_back(c.tr, column);
    }
    EXPECT_EQ(Queued(g), want);
    for (auto [row, column] : want) {
      EXPECT_EQ(TextAt(g, static_cast<float>(row), static_cast<float>(column), 2), "█") << row << "," << column;
    }
    EXPECT_FLOAT_EQ(g.Blo, c.blo_after);
    EXPECT_TRUE(Idle(boss));
  }
}

TEST(BossTwoStrike, APlayerWhoMovesAwayAfterTickEighteenIsMissed) {
  for (bool moves : {false, true}) {
    SCOPED_TRACE(moves ? "moves away" : "stays");
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    g.Blo = 100;
    g.rng = StateWhere([](Draws& d) { return d(7) == kStrike && d(2) == 0; });  // a column strike
    g.Y = 10;
    for (int tick = 1; tick <= 25; ++tick) {
      if (tick == 19 && moves) g.Y = 14;
      Boss2(g);
    }
    EXPECT_EQ(boss.what, kIdle) << "the strike has fired";
    EXPECT_FLOAT_EQ(g.Blo, moves ? 100 : 80);
  }
}

// --- Bombs --------------------------------------------------------------------

TEST(BossTwoBombs, TheBossHeadsIntoTheLowerRightCornerAndStops) {
  struct Case {
    float x, y;          // where the choice finds the boss
    float end_x, end_y;  // where the 21 ticks leave it
  } cases[] = {
      {15, 20, 23.5f, 27.5f},  // a column stop on tick 6, a row stop on tick 18
      {17, 28, 23.5f, 28},     // already past column 27: straight down
      {25, 28.5f, 25, 28.5f},  // already in the corner: it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = c.x, boss.y = c.y;
    g.rng = StateWhere([](Draws& d) { return d(7) == kBouncingBomb; });
    float last_x = c.x, last_y = c.y;
    for (int tick = 1; tick <= 21; ++tick) {
      Boss2(g);
      // Never back, never up, never beyond the corner.
      EXPECT_GE(boss.x, last_x);
      EXPECT_GE(boss.y, last_y);
      EXPECT_LE(boss.x, std::max(c.x, 23.5f));
      EXPECT_LE(boss.y, std::max(c.y, 28.5f));
      if (c.x == 15 && c.y == 20) {
        EXPECT_EQ(boss.x, std::min(15 + 0.5f * static_cast<float>(tick - 1), 23.5f)) << "tick " << tick;
        EXPECT_EQ(boss.y, std::min(20 + 1.5f * static_cast<float>(tick - 1), 27.5f)) << "tick " << tick;
      }
      last_x = boss.x, last_y = boss.y;
      if (tick < 21) {
        EXPECT_EQ(boss.what, kBouncingBomb);
      }
    }
    EXPECT_EQ(boss.x, c.end_x);
    EXPECT_EQ(boss.y, c.end_y);
    EXPECT_TRUE(Idle(boss));
  }
}

// The launch speed that brings a bomb down on the player's row after d ticks:
// the rise in single precision, the pull added in double, stored as float.
// The bomb each bombing action lobs.
int BombOf(int action) {
  return action == kBomb ? Kind::kBomb : action == kBouncingBomb ? Kind::kBouncingBomb : Kind::kReturningBomb;
}

float AimedSpeed(float bx, float by, float x, float y) {
  float d = by - y;
  if (d == 0) d = 1;
  float rise = (bx - x) / d;
  return static_cast<float>(rise + 0.35 * (static_cast<double>(d) - 1) / 2);
}

TEST(BossTwoBombs, ThreeBombsOfTheActionsKindOnTicksFifteenEighteenAndTwentyOne) {
  for (int action : {kBomb, kBouncingBomb, kReturningBomb}) {
    SCOPED_TRACE("action " + std::to_string(action));
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = 23.5f, boss.y = 27.5f;
    g.X = 18, g.Y = 15.5f;
    f.During(action, 0);
    std::vector<int> launched;
    for (int tick = 1; tick <= 21; ++tick) {
      int before = g.br;
      Boss2(g);
      if (g.br == before) continue;
      launched.push_back(tick);
      ASSERT_EQ(g.br, before + 1) << "one bomb a launch";
      const Entity& e = g.B[g.br];
      EXPECT_EQ(e.kind, BombOf(action));
      EXPECT_EQ(e.x, 23.5f);
      EXPECT_EQ(e.y, 27.5f);
      EXPECT_EQ(e.vy, 1.0f);
      EXPECT_EQ(e.vx, AimedSpeed(23.5f, 27.5f, 18, 15.5f));
      EXPECT_EQ(e.live, 1);
      EXPECT_EQ(e.var, 0);
      EXPECT_EQ(e.count, 0);
    }
    EXPECT_EQ(launched, (std::vector<int>{15, 18, 21}));
    EXPECT_EQ(boss.what, kIdle);
  }
}

TEST(BossTwoBombs, TheAimIsComputedToTheLastBit) {
  struct Case {
    const char* what;
    float bx, by, x, y;
  } cases[] = {
      {"twelve columns", 23.5f, 27.5f, 18, 15.5f},
      {"seven and a half columns", 23.5f, 27.5f, 18, 20},
      {"thirteen and a half columns", 23.5f, 27.5f, 18, 14},
      {"a fraction of a column", 23.5f, 27.5f, 22, 6.3f},
      {"the player a column and a bit to the right", 23.5f, 27.5f, 18.3f, 28.7f},
      {"the player under the boss: aimed as one column away", 23.5f, 27.5f, 18, 27.5f},
      {"odd places", 24.1f, 27.9f, 17.7f, 13.3f},
      {"odd places under the line", 23.7f, 28.1f, 22, 12.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = c.bx, boss.y = c.by, g.X = c.x, g.Y = c.y;
    f.During(kBomb, 14);
    Boss2(g);
    ASSERT_EQ(g.br, 0);
    EXPECT_EQ(g.B[0].vx, AimedSpeed(c.bx, c.by, c.x, c.y));
  }
  // Under the boss: the rise over one column and no pull.
  EXPECT_EQ(AimedSpeed(23.5f, 27.5f, 18, 27.5f), 5.5f);
}

TEST(BossTwoBombs, ABombComesDownWhereAStillPlayerStands) {
  struct Case {
    float x, y;
    int d;
  } cases[] = {{18, 15.5f, 12}, {22, 21.5f, 6}, {18, 26.5f, 1}, {20.5f, 17.5f, 10}, {22, 13.5f, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    BossTwo f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = 23.5f, boss.y = 27.5f, g.X = c.x, g.Y = c.y;
    f.During(kBomb, 14);
    Boss2(g);
    ASSERT_EQ(g.br, 0);
    // The player steps out of the way so that the bomb flies on untouched.
    g.X = 100;
    for (int t = 0; t < c.d; ++t) EntityPass(g);
    const Entity& e = g.B[0];
    EXPECT_EQ(e.live, 1);
    EXPECT_EQ(e.y, c.y);
    EXPECT_NEAR(e.x, c.x, 1e-4);
  }
}

// --- Whole fights -------------------------------------------------------------

struct TraceRow {
  int what;
  int go[10];
  float x, y, bx, by;
};

// A fight against boss 2 with hit points to spare, the player pushed left and
// right in turns so that it does not stand still.
std::vector<TraceRow> FightBossTwo(std::uint32_t seed) {
  std::string keys;
  const char* holds[] = {"R", "-", "L", "-", "L", "R"};
  for (int t = 1, k = 0; t < 3000; t += 7, ++k) keys += std::to_string(t) + " hold " + holds[k % 6] + "\n";
  testing::HeadlessResult r = testing::Headless(
      testing::BossFightArgs(2, {"--seed", std::to_string(seed), "--ticks", "3000", "--trace",
                                 "Boss,Bwhat2,Bgo2[1],Bgo2[2],Bgo2[3],Bgo2[4],Bgo2[5],Bgo2[6],Bgo2[7],X,Y,Bx2,By2"}),
      keys);
  std::vector<TraceRow> rows;
  for (auto& t : r.Trace()) {
    EXPECT_EQ(t["Boss"], "2");
    TraceRow row{};
    row.what = std::stoi(t["Bwhat2"]);
    for (int k = 1; k <= 7; ++k) row.go[k] = std::stoi(t["Bgo2[" + std::to_string(k) + "]"]);
    row.x = std::strtof(t["X"].c_str(), nullptr);
    row.y = std::strtof(t["Y"].c_str(), nullptr);
    row.bx = std::strtof(t["Bx2"].c_str(), nullptr);
    row.by = std::strtof(t["By2"].c_str(), nullptr);
    rows.push_back(row);
  }
  return rows;
}

TEST(BossTwoFight, CrossPointsAreApartAndStrikeTargetsLockAfterTickEighteen) {
  int crosses = 0, strikes = 0, dodged = 0;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<TraceRow> rows = FightBossTwo(seed);
    ASSERT_GT(rows.size(), 300u);
    for (std::size_t t = 1; t < rows.size(); ++t) {
      const TraceRow& now = rows[t];
      // The player as the boss saw it: where the last tick left it.
      const TraceRow& before = rows[t - 1];
      if (now.what == kCross && now.go[kActionTick] == 1) {
        ++crosses;
        std::vector<Point> p = PointsIn(now.go);
        for (const Point& q : p) {
          EXPECT_TRUE(q.row >= 5 && q.row <= 29 && q.column >= 1 && q.column <= 28) << "tick " << t + 1;
        }
        EXPECT_TRUE(Acceptable(p, now.bx, now.by, before.x, before.y)) << "tick " << t + 1;
      }
      if (now.what == kStrike && now.go[kActionTick] == 1) {
        ++strikes;
        int row18 = 0, column18 = 0;
        bool away = false;
        for (std::size_t k = t; k < rows.size() && k < t + 24; ++k) {
          const TraceRow& s = rows[k];
          const TraceRow& seen = rows[k - 1];
          int tick = s.go[kActionTick];
          // A wind blast or a thunder strike may cut the strike short.
          if (s.what != 3 || tick != static_cast<int>(k - t) + 1) break;
          int follow_row = static_cast<int>(seen.x + 0.5), follow_column = static_cast<int>(seen.y + 0.5);
          if (tick <= 18) {
            EXPECT_EQ(s.go[kTargetRow], follow_row) << "tick " << k + 1;
            EXPECT_EQ(s.go[kTargetColumn], follow_column) << "tick " << k + 1;
            row18 = s.go[kTargetRow], column18 = s.go[kTargetColumn];
          } else {
            EXPECT_EQ(s.go[kTargetRow], row18) << "tick " << k + 1;
            EXPECT_EQ(s.go[kTargetColumn], column18) << "tick " << k + 1;
            away = away || follow_row != row18 || follow_column != column18;
          }
        }
        dodged += away;
      }
    }
  }
  EXPECT_GE(crosses, 10);
  EXPECT_GE(strikes, 10);
  EXPECT_GE(dodged, 3) << "the player moved away after tick 18 in some strikes";
}

}  // namespace
}  // namespace flipline

// Boss 1: one call of its behaviour, the choice of an action, each action,
// and whole fights through the headless runner.
//
// The random draws are steered by picking a generator state whose next
// values are the ones a case needs (StateWhere), or read ahead from a copy
// of the generator (Draws).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "console/console.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "screen/screen.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/boss_fight.h"
#include "support/draws.h"
#include "support/headless.h"
#include "support/screen_log.h"
#include "world/render.h"

namespace flipline {
namespace {

using namespace boss1;
using testing::After;
using testing::BossFight;
using testing::Draws;
using testing::Idle;
using testing::ScreenLog;
using testing::StateWhere;

// --- Helpers ------------------------------------------------------------------

// Boss 1 at (15, 17) in its wave, the player standing at home.
struct Arena : BossFight {
  Arena() : BossFight(1, 15, 17) { g.Y = 6.25f; }
};

// The screen cell of a game position, and the cell right of it.
const Cell& CellAt(const Game& g, float row, float column, int right = 0) {
  CellPos p = SetposCell(row, column);
  return g.scr.At(p.row, p.col + right);
}

// The console cell (row, column) of a game position.
std::pair<int, int> ConsoleCell(float row, float column) {
  CellPos p = SetposCell(row, column);
  return {p.row, p.col};
}

// The box the boss roams in, with a margin so that no case rests on a border.
bool WellInBox(float row, float column) { return row > 6.2f && row < 27.8f && column > 7.2f && column < 26.8f; }

// --- One call -------------------------------------------------------------------

TEST(BossOneCall, WaterDropsAreTestedWhereTheBossStoodBeforeItMoves) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  a.Doing(kSpray, {});  // a spray's first tick does nothing of its own
  boss.x = 15, boss.y = 18;
  boss.vx = 3, boss.vy = -3;       // this tick's move takes it to (12, 21)
  g.I[4][0] = 15, g.I[4][1] = 16;  // in reach of (15, 18) only
  g.I[9][0] = 12, g.I[9][1] = 20;  // in reach of (12, 21) only
  Boss1(g);
  EXPECT_EQ(g.I[4][0], -1);
  EXPECT_EQ(g.I[4][1], -1);
  EXPECT_EQ(g.I[9][0], 12);
  EXPECT_EQ(g.I[9][1], 20);
  EXPECT_EQ(g.Bblo, 490);
  EXPECT_EQ(g.Exp, 2);
  EXPECT_EQ(boss.x, 12.0f);
  EXPECT_EQ(boss.y, 21.0f);
}

TEST(BossOneCall, TheTrailIsErasedBeforeTheDashQueuesItsStreak) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  a.Doing(kDash, {0, 1, 1, 3});
  boss.x = 15, boss.y = 17;
  boss.vx = 2, boss.vy = -1.5f;
  for (int k = 0; k < 12; ++k) g.Bway[k][0] = 8, g.Bway[k][1] = static_cast<float>(k);
  g.Bbl = 12, g.Bbr = 0;
  Boss1(g);
  // Twelve waiting: four erased (the bound falls from 5 to 4 as they go).
  // Had the streak been queued first, six would have gone.
  EXPECT_EQ(g.Bbr, 4);
  EXPECT_EQ(g.Bbl, 22);
  EXPECT_EQ(g.Bway[12][0], 15.0f);
  EXPECT_EQ(g.Bway[12][1], 17.0f);
}

// The streak's cell i of a boss at (x, y) with speed (vx, vy): the product in
// single precision, the rest in double, truncated.
std::pair<int, int> StreakCell(float x, float y, float vx, float vy, int i) {
  float pr = static_cast<float>(i) * vx;
  float pc = static_cast<float>(i) * vy;
  return {static_cast<int>(std::trunc(static_cast<double>(x) - static_cast<double>(pr) / 10.0)),
          static_cast<int>(std::trunc(static_cast<double>(y) - static_cast<double>(pc) / 10.0))};
}

TEST(BossOneCall, TheDashStreakCoversTheTenCellsAheadInYellow) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  // Chosen where the precision shows: row of cell 6 is 12 (11 with the
  // product in double), column of cell 4 is 12 (13 with the rest in single).
  const float x = 12.54f, y = 12.12f, vx = 0.9f, vy = -2.2f;
  ASSERT_EQ(StreakCell(x, y, vx, vy, 6).first, 12);
  ASSERT_EQ(StreakCell(x, y, vx, vy, 4).second, 12);
  a.Doing(kDash, {0, 1, 1, 3});
  boss.x = x, boss.y = y, boss.vx = vx, boss.vy = vy;
  ScreenLog log(g.scr);
  Boss1(g);
  ASSERT_EQ(g.Bbl, 10);
  std::vector<std::pair<int, int>> painted;
  for (const ScreenLog::Write& w : log.writes) {
    if (w.text == "█") {
      EXPECT_EQ(w.attr, ColorAttr(ColorCode::kYellow));
      painted.emplace_back(w.row, w.col);
    }
  }
  ASSERT_EQ(painted.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    auto [row, column] = StreakCell(x, y, vx, vy, i);
    EXPECT_EQ(g.Bway[i][0], static_cast<float>(row)) << i;
    EXPECT_EQ(g.Bway[i][1], static_cast<float>(column)) << i;
    EXPECT_EQ(painted[i], ConsoleCell(static_cast<float>(row), static_cast<float>(column))) << i;
  }
  // The streak lies behind where the boss goes next: it moved after painting.
  EXPECT_EQ(boss.x, x - vx);
}

TEST(BossOneCall, OnlyTheDashPaintsAStreak) {
  for (int action : {kWander, kSpray, kHoming, kBeam, kSplit}) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(action, {0, 1, 1, 14});
    boss.x = 20, boss.y = 17, boss.vx = 0.6f, boss.vy = -0.7f;
    Boss1(g);
    EXPECT_EQ(g.Bbl, 0) << "action " << action;
  }
}

TEST(BossOneCall, TheBossMovesThenChoosesThenActsOnce) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  boss.x = 20.5f, boss.y = 20, boss.vx = -1, boss.vy = 0.5f;  // moves to (21.5, 19.5)
  g.rng = StateWhere([](Draws& r) { return r(7) == kBeam; });
  Boss1(g);
  ASSERT_EQ(boss.what, kBeam);
  // The arm starts at (trunc 21.5, trunc 18.5) and climbs one row in the same tick.
  EXPECT_EQ(boss.go[kActionTick], 1);
  EXPECT_EQ(boss.go[kArmRow], 20);
  EXPECT_EQ(boss.go[kArmColumn], 18);
}

// --- The choice ---------------------------------------------------------------

struct ChoiceCase {
  float x, y;
  int draw;
  bool taken;
};

TEST(BossOneChoice, EachDrawStandsOnlyWhereItsPlaceRuleHolds) {
  const ChoiceCase cases[] = {
      {10, 20, kIdle, true},
      {10, 8, kWander, true},
      // spray and homing shots: 10 < By1 <= 25
      {10, 10.5f, kSpray, true},
      {10, 25, kSpray, true},
      {20, 10, kSpray, false},
      {10, 25.5f, kSpray, false},
      {10, 10.5f, kHoming, true},
      {10, 25, kHoming, true},
      {20, 10, kHoming, false},
      {10, 25.5f, kHoming, false},
      // beam: By1 > 15 and Bx1 >= 20, however far right
      {20, 15.5f, kBeam, true},
      {27, 26.5f, kBeam, true},
      {19.9f, 20, kBeam, false},
      {20, 15, kBeam, false},
      {20, 10, kBeam, false},
      // splitting shots: 17 < By1 <= 25
      {10, 17.5f, kSplit, true},
      {10, 25, kSplit, true},
      {10, 17, kSplit, false},
      {10, 25.5f, kSplit, false},
      {20, 10, kSplit, false},
  };
  for (const ChoiceCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    boss.x = c.x, boss.y = c.y;
    // The draw, then an idle draw to stop at if it is refused; read as a
    // wander's d and e, neither of those two is 0.
    std::uint32_t s = StateWhere([&](Draws& r) {
      if (r(7) != c.draw) return false;
      int v = r(32768);
      return v % 7 == 0 && v % 4 != 0 && r(9) != 0;
    });
    g.rng = s;
    Boss1(g);
    std::string what =
        "draw " + std::to_string(c.draw) + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    if (!c.taken) {
      EXPECT_EQ(boss.what, kIdle) << what;
      EXPECT_EQ(g.rng, After(s, 2)) << what;
    } else if (c.draw == kIdle) {
      EXPECT_TRUE(Idle(a.boss)) << what;
      EXPECT_EQ(g.rng, After(s, 1)) << what;
    } else {
      EXPECT_EQ(boss.what, c.draw) << what;
      EXPECT_EQ(boss.go[c.draw == kWander ? kRoamTick : kActionTick], 1) << what;
    }
  }
}

enum class Refused { kNone, kSlow, kOutOfBox };

struct DashStartCase {
  const char* name;
  float x, y;
  Refused first;
  int quadrant;  // of the draw that stands; 0 for any
};

struct Start {
  int quadrant = 0;
  float vx = 0, vy = 0;
  int a = 0, b = 0;  // the two draws mod 101
};

Start DrawStart(Draws& r) {
  Start s;
  s.quadrant = r(4) + 1;
  s.a = r(101);
  s.b = r(101);
  s.vx = static_cast<float>(s.a / 20.0);
  s.vy = static_cast<float>(s.b / 20.0);
  if (s.quadrant <= 2) s.vx = -s.vx;
  if (s.quadrant % 2 != 0) s.vy = -s.vy;
  return s;
}

TEST(BossOneChoice, ADashStartsFastInItsQuadrantAndInsideTheBox) {
  const DashStartCase cases[] = {
      {"down and right", 15, 17, Refused::kNone, 1},
      {"down and left", 15, 17, Refused::kNone, 2},
      {"up and right", 15, 17, Refused::kNone, 3},
      {"up and left", 15, 17, Refused::kNone, 4},
      {"at column nine", 15, 9, Refused::kNone, 0},
      {"a slow first draw is redrawn", 15, 17, Refused::kSlow, 0},
      {"a first draw out of the box is redrawn", 8, 17, Refused::kOutOfBox, 0},
  };
  for (const DashStartCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    boss.x = c.x, boss.y = c.y;
    Start taken;
    auto fast = [](const Start& s) { return s.a + s.b >= 62; };
    auto stands = [&](const Start& s) {
      return fast(s) && WellInBox(c.x - s.vx, c.y - s.vy) && (c.quadrant == 0 || s.quadrant == c.quadrant);
    };
    g.rng = StateWhere([&](Draws& r) {
      if (r(7) != kDash) return false;
      Start first = DrawStart(r);
      if (c.first == Refused::kSlow && first.a + first.b > 58) return false;
      if (c.first == Refused::kOutOfBox && !(first.quadrant >= 3 && first.a >= 44 && fast(first))) return false;
      taken = c.first == Refused::kNone ? first : DrawStart(r);
      // The dash's own first step then keeps the speed: d and e not 0.
      return stands(taken) && r(4) != 0 && r(9) != 0;
    });
    Boss1(g);
    EXPECT_EQ(boss.what, kDash) << c.name;
    EXPECT_EQ(boss.go[kQuadrant], taken.quadrant) << c.name;
    EXPECT_EQ(boss.vx, taken.vx) << c.name;
    EXPECT_EQ(boss.vy, taken.vy) << c.name;
    EXPECT_EQ(boss.go[kSpeedTick], 1) << c.name;
    EXPECT_EQ(boss.go[kRoamTick], 1) << c.name;
    // It does not move yet, and no streak on the tick of the choice.
    EXPECT_EQ(boss.x, c.x) << c.name;
    EXPECT_EQ(boss.y, c.y) << c.name;
    EXPECT_EQ(g.Bbl, 0) << c.name;
  }
}

// --- Wander and dash ------------------------------------------------------------

struct RoamCase {
  int action;
  int ticks_of_speed, ticks_of_action;  // the two counters before the call
};

TEST(BossOneRoam, DrawsDThenEAndKeepsGoingWhileNeitherIsZero) {
  const RoamCase cases[] = {{kWander, 0, 0}, {kWander, 2, 6}, {kWander, 1, 3},
                            {kDash, 0, 0},   {kDash, 1, 4},   {kDash, 2, 5}};
  for (const RoamCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(c.action, {0, c.ticks_of_speed, c.ticks_of_action, 4});
    boss.x = 17, boss.y = 17, boss.vx = 0.3f, boss.vy = 0.2f;
    int dn = 5 - (c.ticks_of_speed + 1), en = 10 - (c.ticks_of_action + 1);
    // Neither is 0 read in the right order; one of them is read the other way.
    std::uint32_t s = StateWhere([&](Draws& r) {
      int v1 = r(32768), v2 = r(32768);
      return v1 % dn != 0 && v2 % en != 0 && (v1 % en == 0 || v2 % dn == 0);
    });
    g.rng = s;
    Boss1(g);
    std::string what = "action " + std::to_string(c.action) + " after " + std::to_string(c.ticks_of_speed) + ", " +
                       std::to_string(c.ticks_of_action);
    EXPECT_EQ(boss.what, c.action) << what;
    EXPECT_EQ(boss.go[kSpeedTick], c.ticks_of_speed + 1) << what;
    EXPECT_EQ(boss.go[kRoamTick], c.ticks_of_action + 1) << what;
    EXPECT_EQ(boss.vx, 0.3f) << what;
    EXPECT_EQ(boss.vy, 0.2f) << what;
    EXPECT_EQ(g.rng, After(s, 2)) << what;
  }
}

TEST(BossOneRoam, TheNinthTickEndsTheActionWhateverIsDrawn) {
  for (int action : {kWander, kDash}) {
    for (std::uint32_t s : {1u, 2024u, 77777u, 4000000000u}) {
      Arena a;
      Game& g = a.g;
      BossState& boss = a.boss;
      a.Doing(action, {0, 1, 8, 4});
      boss.x = 17, boss.y = 17, boss.vx = 0.3f, boss.vy = 0.2f;
      g.rng = s;
      Boss1(g);
      EXPECT_TRUE(Idle(a.boss)) << "action " << action << " state " << s;
    }
  }
}

TEST(BossOneRoam, ASpeedHeldFourTicksIsRedrawn) {
  for (int action : {kWander, kDash}) {
    for (std::uint32_t from : {1u, 2024u, 77777u}) {
      Arena a;
      Game& g = a.g;
      BossState& boss = a.boss;
      a.Doing(action, {0, 3, 0, 4});
      boss.x = 17, boss.y = 17, boss.vx = 0.3f, boss.vy = 0.2f;
      // d is then certainly 0; e, the action's, must not be.
      g.rng = StateWhere([](Draws& r) { return r(1) == 0 && r(9) != 0; }, from);
      Boss1(g);
      EXPECT_EQ(boss.what, action);
      EXPECT_EQ(boss.go[kSpeedTick], 0) << "action " << action;
      EXPECT_EQ(boss.go[kRoamTick], 1) << "action " << action;
    }
  }
}

TEST(BossOneRoam, TheWanderSpeedDriftsDownAndLeft) {
  // Bvx1 = -((a - 20) / 50), Bvy1 = (b - 20) / 50, a drawn first.
  const std::pair<int, int> draws[] = {{0, 100}, {100, 0}, {20, 57}, {33, 7}};
  for (const auto& [first, second] : draws) {
    const int wa = first, wb = second;  // plain ints, which the lambda below can capture
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(kWander, {0, 3, 0});
    boss.x = 17, boss.y = 17;
    g.rng = StateWhere([&](Draws& r) { return r(1) == 0 && r(9) != 0 && r(101) == wa && r(101) == wb; });
    Boss1(g);
    EXPECT_EQ(boss.what, kWander);
    EXPECT_EQ(boss.vx, static_cast<float>(-(wa - 20) / 50.0)) << wa;
    EXPECT_EQ(boss.vy, static_cast<float>((wb - 20) / 50.0)) << wb;
  }
}

TEST(BossOneRoam, AWanderStepOutOfTheBoxRedrawsTheSpeedAndEndsIfTheNewOneLeavesToo) {
  for (bool new_one_leaves : {false, true}) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(kWander, {0, 0, 0});
    // After this tick's move the boss stands at row 27.5; one more such step
    // would take it to 28.1, out of the box: d becomes 0.
    boss.x = 26.9f, boss.y = 17, boss.vx = -0.6f, boss.vy = 0;
    g.rng = StateWhere([&](Draws& r) {
      if (r(4) == 0 || r(9) == 0) return false;  // neither d nor e drawn 0
      int wa = r(101);
      r(101);
      return new_one_leaves ? wa >= 50 : wa <= 35;  // next row 27.5 + (wa - 20) / 50
    });
    Boss1(g);
    if (new_one_leaves) {
      EXPECT_TRUE(Idle(a.boss));
    } else {
      EXPECT_EQ(boss.what, kWander);
      EXPECT_EQ(boss.go[kSpeedTick], 0);
      EXPECT_NE(boss.vx, -0.6f);
    }
  }
}

struct Speed {
  float vx, vy;
};

// A dash's new speed in its quadrant: each component (draw - 20) / 20.
Speed DrawDashSpeed(Draws& r, int quadrant) {
  Speed s{static_cast<float>((r(101) - 20) / 20.0), static_cast<float>((r(101) - 20) / 20.0)};
  if (quadrant <= 2) s.vx = -s.vx;
  if (quadrant % 2 != 0) s.vy = -s.vy;
  return s;
}

struct DashTurnCase {
  const char* name;
  int quadrant;
  Speed old;
  int a, b;                        // the old speed truncated
  bool (*first_refused)(Speed s);  // null: the first draw stands
};

// Clearly fast and clearly unlike (a, b), away from every border.
bool Clear(Speed s, int a, int b) {
  return std::fabs(s.vx) + std::fabs(s.vy) >= 3.1f && std::fabs(s.vx - a) >= 1.1f && std::fabs(s.vy - b) >= 1.1f;
}

TEST(BossOneRoam, ADashTurnsFastInItsQuadrantAndUnlikeItsOldSpeed) {
  // An old speed of (-2.7, -1.3) truncates to (-2, -1); rounding down would
  // give (-3, -2), under which the refused draws below would stand.
  const DashTurnCase cases[] = {
      {"quadrant 1", 1, {-2.7f, -1.3f}, -2, -1, nullptr},
      {"quadrant 2", 2, {0, 0}, 0, 0, nullptr},
      {"quadrant 3", 3, {0, 0}, 0, 0, nullptr},
      {"quadrant 4", 4, {0, 0}, 0, 0, nullptr},
      {"too slow",
       1,
       {-2.7f, -1.3f},
       -2,
       -1,
       [](Speed s) {
         return std::fabs(s.vx) + std::fabs(s.vy) <= 2.9f && std::fabs(s.vx + 2) >= 1.1f && std::fabs(s.vy + 1) >= 1.1f;
       }},
      {"row speed within 1 of the old",
       1,
       {-2.7f, -1.3f},
       -2,
       -1,
       [](Speed s) { return s.vx >= -1.9f && s.vx <= -1.1f && s.vy <= -2.2f; }},
      {"column speed within 1 of the old",
       1,
       {-2.7f, -1.3f},
       -2,
       -1,
       [](Speed s) { return s.vy >= -0.9f && s.vy <= -0.1f && s.vx <= -3.2f; }},
  };
  for (const DashTurnCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(kDash, {0, 3, 2, c.quadrant});
    boss.x = 17, boss.y = 17, boss.vx = c.old.vx, boss.vy = c.old.vy;
    Speed taken{};
    g.rng = StateWhere([&](Draws& r) {
      r(1);                         // d: certainly 0 on the speed's fourth tick
      if (r(7) == 0) return false;  // e
      Speed first = DrawDashSpeed(r, c.quadrant);
      if (c.first_refused) {
        if (!c.first_refused(first)) return false;
        taken = DrawDashSpeed(r, c.quadrant);
      } else {
        taken = first;
      }
      return Clear(taken, c.a, c.b);
    });
    Boss1(g);
    EXPECT_EQ(boss.what, kDash) << c.name;
    EXPECT_EQ(boss.go[kSpeedTick], 0) << c.name;
    EXPECT_EQ(boss.go[kRoamTick], 3) << c.name;
    EXPECT_EQ(boss.go[kQuadrant], c.quadrant) << c.name;
    EXPECT_EQ(boss.vx, taken.vx) << c.name;
    EXPECT_EQ(boss.vy, taken.vy) << c.name;
  }
}

TEST(BossOneRoam, ADashSpeedThatLeavesTheBoxEndsTheDashAndClearsTheSpeed) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  a.Doing(kDash, {0, 3, 2, 1});
  boss.x = 25.5f, boss.y = 17, boss.vx = 0, boss.vy = 0;
  g.rng = StateWhere([&](Draws& r) {
    r(1);
    if (r(7) == 0) return false;
    Speed s = DrawDashSpeed(r, 1);
    return Clear(s, 0, 0) && s.vx <= -2.6f;  // next row 25.5 - vx is 28.1 or more
  });
  Boss1(g);
  EXPECT_TRUE(Idle(a.boss));
}

// --- Spray --------------------------------------------------------------------

bool Untouched(const Entity& e) { return e.tag == 0 && e.count == 0 && e.var == 0 && e.hit == 0; }

TEST(BossOneSpray, ThreeFloatersOnTicksSevenToNineWhileTheBossBacksOff) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  a.Doing(kSpray, {});
  boss.x = 14, boss.y = 20;
  g.rng = 12345;
  float y = 20, speed = 0;
  for (int tick = 1; tick <= 9; ++tick) {
    int br = g.br;
    std::uint32_t before = g.rng;
    // What the floater of this tick gets, if it has one.
    Draws r(g.rng);
    float vx = 0, vy = 0;
    do {
      vx = static_cast<float>((r(21) - 10) / 40.0);
      vy = static_cast<float>(r(25) / 30.0);
    } while (vx <= 0.8 && vy <= 0.8);
    if (r(50) == 0) vx = 0;
    std::uint32_t after = r.state();

    Boss1(g);
    y -= speed;
    EXPECT_EQ(boss.y, y) << tick;
    EXPECT_EQ(boss.x, 14.0f) << tick;
    if (tick < 7) {
      EXPECT_EQ(g.br, br) << tick;
      EXPECT_EQ(g.rng, before) << tick;
      EXPECT_EQ(boss.go[kActionTick], tick);
      continue;
    }
    speed = -0.3f;
    ASSERT_EQ(g.br, br + 1) << tick;
    const Entity& e = g.B[g.br];
    EXPECT_EQ(e.kind, Kind::kFloater) << tick;
    EXPECT_EQ(e.x, 14.0f) << tick;
    EXPECT_EQ(e.y, y - 1) << tick;
    EXPECT_EQ(e.vx, vx) << tick;
    EXPECT_EQ(e.vy, 0.8f) << tick;
    EXPECT_EQ(e.live, 1) << tick;
    EXPECT_TRUE(Untouched(e)) << tick;
    EXPECT_EQ(g.rng, after) << tick;
    if (tick < 9) {
      EXPECT_EQ(boss.what, kSpray) << tick;
      EXPECT_EQ(boss.vy, -0.3f) << tick;
    }
  }
  EXPECT_TRUE(Idle(a.boss));
}

struct SprayCase {
  int column_draw;  // R(21) of the pair that stands
  bool level;       // the 1-in-50 roll comes up 0
};

TEST(BossOneSpray, EveryFloaterLeavesAtPointEightWithVxOnTheQuarterGrid) {
  const SprayCase cases[] = {{0, false}, {20, false}, {11, false}, {10, false}, {3, true}};
  for (const SprayCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(kSpray, {0, 6});
    boss.x = 14, boss.y = 20;
    // A refused pair first (vy = 23 / 30 does not exceed 0.8), then the one that stands.
    g.rng = StateWhere([&](Draws& r) {
      int c1 = r(21);
      return c1 != c.column_draw && r(25) == 23 && r(21) == c.column_draw && r(25) == 24 && (r(50) == 0) == c.level;
    });
    Boss1(g);
    ASSERT_EQ(g.br, 0);
    const Entity& e = g.B[0];
    float vx = c.level ? 0.0f : static_cast<float>((c.column_draw - 10) / 40.0);
    EXPECT_EQ(e.vx, vx) << c.column_draw;
    EXPECT_EQ(e.vy, 0.8f) << c.column_draw;
  }
}

// --- Homing and splitting shots ------------------------------------------------

struct ShotCase {
  const char* name;
  int action, kind;
  std::vector<int> shot_ticks;
  int last_tick;
  float shot_vy;
  bool backs_off;   // the first shot sets the boss backing off at 0.3 a tick
  bool steps_left;  // each shot moves the boss a column left first
};

TEST(BossOneShots, ShotsOnTheirTicksThenTheReset) {
  const ShotCase cases[] = {
      {"homing", kHoming, Kind::kHomingShot, {9, 12, 15}, 16, 0, true, false},
      {"splitting", kSplit, Kind::kSplittingShot, {10, 20, 30}, 32, 1, false, true},
  };
  for (const ShotCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    a.Doing(c.action, {});
    boss.x = 14, boss.y = 20;
    g.rng = 999;
    float y = 20, speed = 0;
    std::vector<int> shots;
    for (int tick = 1; tick <= c.last_tick; ++tick) {
      int br = g.br;
      Boss1(g);
      y -= speed;
      bool shot = std::find(c.shot_ticks.begin(), c.shot_ticks.end(), tick) != c.shot_ticks.end();
      if (shot && c.steps_left) y -= 1;
      if (shot && c.backs_off) speed = -0.3f;
      EXPECT_EQ(boss.y, y) << c.name << " tick " << tick;
      if (g.br == br + 1) {
        shots.push_back(tick);
        const Entity& e = g.B[g.br];
        EXPECT_EQ(e.kind, c.kind) << c.name;
        EXPECT_EQ(e.x, 14.0f) << c.name;
        EXPECT_EQ(e.y, y - 1) << c.name;
        EXPECT_EQ(e.vx, 0.0f) << c.name;
        EXPECT_EQ(e.vy, c.shot_vy) << c.name;
        EXPECT_EQ(e.live, 1) << c.name;
        EXPECT_TRUE(Untouched(e)) << c.name;
      } else {
        EXPECT_EQ(g.br, br) << c.name << " tick " << tick;
      }
      if (tick < c.last_tick) {
        EXPECT_EQ(boss.what, c.action) << c.name << " tick " << tick;
        EXPECT_EQ(boss.vy, speed) << c.name << " tick " << tick;
      }
    }
    EXPECT_EQ(shots, c.shot_ticks) << c.name;
    EXPECT_TRUE(Idle(a.boss)) << c.name;
    EXPECT_EQ(g.rng, 999u) << c.name << ": draws nothing";
  }
}

// --- Beam ----------------------------------------------------------------------

TEST(BossOneBeam, TheArmClimbsARowATickForEightTicks) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  boss.x = 24, boss.y = 21;
  a.Doing(kBeam, {0, 0, 24, 20});  // the arm as chosen there: trunc(24), trunc(21 - 1)
  OutAt(g, 24, 20, "xx");
  for (int tick = 1; tick <= 10; ++tick) {
    int from = boss.go[kArmRow];
    int r = tick % 4;  // each pose twice
    if (tick <= 8) g.rng = StateWhere([&](Draws& d) { return d(4) == r; });
    std::uint32_t before = g.rng;
    Boss1(g);
    EXPECT_EQ(boss.x, 24.0f);
    EXPECT_EQ(boss.y, 21.0f);
    EXPECT_EQ(boss.go[kActionTick], tick);
    EXPECT_EQ(boss.go[kArmColumn], 20);
    if (tick > 8) {
      EXPECT_EQ(boss.go[kArmRow], 16) << tick;
      EXPECT_EQ(g.rng, before) << tick;
      continue;
    }
    ASSERT_EQ(boss.go[kArmRow], from - 1) << tick;
    // Behind: one blank on the first tick, then two, the ground on row 20.
    const float row = static_cast<float>(from);
    std::string behind{static_cast<char>(CellAt(g, row, 20).ch), static_cast<char>(CellAt(g, row, 20, 1).ch)};
    EXPECT_EQ(behind, tick == 1 ? " x" : from == kGroundRow ? "==" : "  ") << tick;
    // The tip, flickering.
    const Cell& tip = CellAt(g, row - 1, 20);
    EXPECT_EQ(tip.attr, ColorAttr(r % 2 == 0 ? ColorCode::kBlue : ColorCode::kBlackOnCyan)) << tick;
    if (r <= 1) {
      EXPECT_EQ(tip.ch, U')') << tick;
      EXPECT_EQ(CellAt(g, row - 1, 20, 1).ch, U' ') << tick;
    } else {
      EXPECT_EQ(tip.ch, U'】') << tick;
    }
  }
}

TEST(BossOneBeam, TheAimIsWhereThePlayerStoodOnTickSix) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  boss.x = 24, boss.y = 21;
  a.Doing(kBeam, {0, 0, 24, 20});
  for (int tick = 1; tick <= 10; ++tick) {
    g.X = 12.7f + static_cast<float>(tick);  // 18.7 on tick 6
    g.Y = 3.9f + static_cast<float>(tick);   // 9.9 on tick 6
    Boss1(g);
    EXPECT_EQ(boss.go[kAimRow], tick < 6 ? 0 : 18) << tick;
    EXPECT_EQ(boss.go[kAimColumn], tick < 6 ? 0 : 9) << tick;
  }
}

struct CrosshairCase {
  int tick;
  bool crosshair;
};

TEST(BossOneBeam, TheRendererShowsTheCrosshairOnTicksSevenToTen) {
  const CrosshairCase cases[] = {{6, false}, {7, true}, {10, true}, {11, false}};
  for (const CrosshairCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    g.X = 18, g.Y = 25;
    boss.x = 24, boss.y = 21;
    a.Doing(kBeam, {0, c.tick, 16, 20, 0, 18, 9});
    Map(g, MapMode::kDrawScene, 0);
    const Cell& top = CellAt(g, 17, 9);
    if (c.crosshair) {
      EXPECT_EQ(top.ch, U'︻') << c.tick;
      EXPECT_EQ(top.attr, ColorAttr(ColorCode::kRed)) << c.tick;
      EXPECT_EQ(CellAt(g, 18, 8).ch, U'【') << c.tick;
      EXPECT_EQ(CellAt(g, 18, 10).ch, U'】') << c.tick;
      EXPECT_EQ(CellAt(g, 19, 9).ch, U'︼') << c.tick;
      EXPECT_EQ(CellAt(g, 24, 20.5f).ch, U' ') << c.tick << ": no body";
    } else {
      EXPECT_EQ(top.ch, U' ') << c.tick;
      // The body, its left cell left to the arm.
      EXPECT_EQ(CellAt(g, 24, 20.5f).ch, U'█') << c.tick;
      EXPECT_EQ(CellAt(g, 24, 20.5f).attr, ColorAttr(ColorCode::kRed)) << c.tick;
    }
  }
}

// The beam's cells as the arm tip (tr, tc) and the aim (ar, ac) give them:
// trunc(tip - t * d / 30), the product as int, the rest in double.
std::vector<std::pair<int, int>> BeamCells(int tr, int tc, int ar, int ac) {
  std::vector<std::pair<int, int>> cells;
  int dr = tr - ar, dc = tc - ac;
  for (int t = 0;; ++t) {
    int row = static_cast<int>(std::trunc(tr - (t * dr) / 30.0));
    int column = static_cast<int>(std::trunc(tc - (t * dc) / 30.0));
    if (row <= 5 || row > 29 || column < 0 || column > 28) break;
    cells.emplace_back(row, column);
    if (dr == 0 && dc == 0) break;
  }
  return cells;
}

struct BeamCase {
  const char* name;
  int tip_row, tip_column, aim_row, aim_column;
  std::size_t cells;
  std::pair<int, int> last;
};

TEST(BossOneBeam, TheBeamRunsFromTheTipThroughTheAimToTheEdge) {
  const BeamCase cases[] = {
      // Column 20 - 14 t / 30 is -0.53 at t = 44, still column 0; -1 at t = 45.
      {"down and left to column 0", 16, 20, 18, 6, 45, {18, 0}},
      // Row 12 - 4 t / 30 falls below 6 at t = 46.
      {"up and left to row 6", 12, 20, 8, 10, 46, {6, 5}},
      // Row 16 + t / 5 passes 29 at t = 70.
      {"down and right to row 29", 16, 14, 22, 18, 70, {29, 23}},
      // Column 20 + t / 5 passes 28 at t = 45.
      {"right to column 28", 16, 20, 17, 26, 45, {17, 28}},
      {"straight down", 12, 15, 20, 15, 68, {29, 15}},
      {"aimed at the tip itself", 16, 20, 16, 20, 1, {16, 20}},
  };
  for (const BeamCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    g.X = 18, g.Y = 25;
    boss.x = static_cast<float>(c.tip_row + 8), boss.y = static_cast<float>(c.tip_column + 1);
    a.Doing(kBeam, {0, 10, c.tip_row, c.tip_column, 0, c.aim_row, c.aim_column});
    ScreenLog log(g.scr);
    Boss1(g);
    auto want = BeamCells(c.tip_row, c.tip_column, c.aim_row, c.aim_column);
    ASSERT_EQ(want.size(), c.cells) << c.name;
    EXPECT_EQ(want.back(), c.last) << c.name;
    if (want.size() > 30) {
      EXPECT_EQ(want[30], std::make_pair(c.aim_row, c.aim_column)) << c.name;
    }

    // Every cell queued for erasing, in order...
    ASSERT_EQ(g.Bbl, static_cast<int>(c.cells)) << c.name;
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(g.Bway[k][0], static_cast<float>(want[k].first)) << c.name << " cell " << k;
      EXPECT_EQ(g.Bway[k][1], static_cast<float>(want[k].second)) << c.name << " cell " << k;
    }
    // ...and painted, in blue.
    std::vector<std::pair<int, int>> painted, expected;
    for (const ScreenLog::Write& w : log.writes) {
      if (w.text == "█" && w.attr == ColorAttr(ColorCode::kBlue)) painted.emplace_back(w.row, w.col);
    }
    for (auto [row, column] : want) {
      expected.push_back(ConsoleCell(static_cast<float>(row), static_cast<float>(column)));
    }
    EXPECT_EQ(painted, expected) << c.name;
    EXPECT_TRUE(Idle(a.boss)) << c.name;
  }
}

TEST(BossOneBeam, TheFiringTickDrawsTheSceneBlanksTheCrosshairPaintsThenErases) {
  Arena a;
  Game& g = a.g;
  BossState& boss = a.boss;
  g.X = 18, g.Y = 25;
  boss.x = 24, boss.y = 21;
  a.Doing(kBeam, {0, 10, 16, 20, 0, 18, 6});
  Map(g, MapMode::kDrawScene, 0);  // tick 10's crosshair around (18, 6)
  ScreenLog log(g.scr);
  Boss1(g);
  const auto& w = log.writes;
  std::size_t first = 0;
  while (first < w.size() && !(w[first].text == "█" && w[first].attr == ColorAttr(ColorCode::kBlue))) ++first;
  ASSERT_LT(first, w.size());
  ASSERT_GE(first, 4u);
  // The four cells beside the aim are blanked just before the beam.
  const std::pair<float, float> beside[] = {{18, 7}, {18, 5}, {19, 6}, {17, 6}};
  for (int k = 0; k < 4; ++k) {
    const ScreenLog::Write& blank = w[first - 4 + k];
    EXPECT_EQ(blank.text, "  ") << k;
    EXPECT_EQ(std::make_pair(blank.row, blank.col), ConsoleCell(beside[k].first, beside[k].second)) << k;
  }
  // Before that, the scene was drawn with the body, not the crosshair.
  bool body = false;
  for (std::size_t k = 0; k + 4 < first; ++k) {
    body = body || (w[k].text == "██(" && std::make_pair(w[k].row, w[k].col) == ConsoleCell(24, 20.5f));
    EXPECT_NE(w[k].text, "︻") << k;
  }
  EXPECT_TRUE(body);
  // And after it, the scene erased: the body is gone again.
  EXPECT_EQ(CellAt(g, 24, 20.5f).ch, U' ');
  // The crosshair's cells that the beam does not cross stay blank.
  EXPECT_EQ(CellAt(g, 18, 7).ch, U' ');
  EXPECT_EQ(CellAt(g, 19, 6).ch, U' ');
}

struct HurtCase {
  const char* name;
  float x, y;
  int flag;  // the hurt flag before the beam
  int wind;
  float blo;
};

TEST(BossOneBeam, HurtsAPlayerStillOnTheAimOnceByTwenty) {
  const HurtCase cases[] = {
      {"on the aim", 18, 6.25f, 0, 0, 80},
      {"moved away", 18, 25, 0, 0, 100},
      {"already hurt in this action", 18, 6.25f, 1, 0, 100},
      {"wind running", 18, 6.25f, 0, 5, 100},
  };
  for (const HurtCase& c : cases) {
    Arena a;
    Game& g = a.g;
    BossState& boss = a.boss;
    g.X = c.x, g.Y = c.y, g.Blo = 100, g.Wind = c.wind;
    boss.x = 24, boss.y = 21;
    a.Doing(kBeam, {0, 10, 16, 20, c.flag, 18, 6});
    Boss1(g);
    EXPECT_EQ(g.Blo, c.blo) << c.name;
    bool hurt = c.blo < 100;
    EXPECT_EQ(g.Kill, hurt ? 1 : 0) << c.name;
    EXPECT_EQ(g.Killb, hurt ? 20 : 0) << c.name;
    EXPECT_TRUE(Idle(a.boss)) << c.name;
  }
}

// --- Whole fights -------------------------------------------------------------

using Trace = std::vector<std::map<std::string, std::string>>;

const char* const kFightTrace = "Bwhat1,Bx1,By1,Bvx1,Bvy1,Bgo1[1],Bgo1[2],Bgo1[3],Bgo1[4],Bgo1[5],Bgo1[6],Bbl,Bbr";

std::vector<std::string> FightArgs(const std::string& seed, long ticks, const std::string& trace) {
  return testing::BossFightArgs(1, {"--seed", seed, "--ticks", std::to_string(ticks), "--trace", trace});
}

// Boss 1's fight from its first tick until the boss falls or `ticks` have run.
Trace Fight(const std::string& seed, long ticks) {
  testing::HeadlessResult r = testing::Headless(FightArgs(seed, ticks, kFightTrace));
  EXPECT_EQ(r.status, 0) << r.err;
  return r.Trace();
}

int I(const std::string& s) { return std::atoi(s.c_str()); }
float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

TEST(BossOneFight, EveryChoiceKeepsToItsPlaceRuleAndNearTheLeftOnlyIdleWanderOrDash) {
  int near_left = 0, choices = 0;
  for (const char* seed : {"3", "7"}) {
    Trace t = Fight(seed, 4000);
    ASSERT_GT(t.size(), 200u);
    ASSERT_EQ(t[0]["Bx1"], "10");
    for (std::size_t k = 1; k < t.size(); ++k) {
      auto& before = t[k - 1];
      if (I(before["Bwhat1"]) != kIdle) continue;
      // A choice in tick k + 1, where the boss stands after its move.
      float row = F(before["Bx1"]) - F(before["Bvx1"]);
      float column = F(before["By1"]) - F(before["Bvy1"]);
      int chosen = I(t[k]["Bwhat1"]);
      std::string where = std::string("seed ") + seed + " tick " + std::to_string(k + 1) + " at (" +
                          std::to_string(row) + ", " + std::to_string(column) + ") chose " + std::to_string(chosen);
      ++choices;
      if (column <= 10) {
        ++near_left;
        EXPECT_TRUE(chosen == kIdle || chosen == kWander || chosen == kDash) << where;
      }
      bool rule_holds = chosen == kSpray || chosen == kHoming ? column > 10 && column <= 25
                        : chosen == kBeam                     ? column > 15 && row >= 20
                        : chosen == kSplit                    ? column > 17 && column <= 25
                                                              : true;
      EXPECT_TRUE(rule_holds) << where;
    }
  }
  EXPECT_GT(choices, 100);
  EXPECT_GE(near_left, 20);
}

TEST(BossOneFight, EveryBeamThatFiresPassesThroughTheAimOfItsSixthTick) {
  const std::string seed = "7";
  Trace t = Fight(seed, 4000);
  int checked = 0;
  for (std::size_t k = 1; k < t.size() && checked < 3; ++k) {
    auto& before = t[k - 1];
    if (I(before["Bwhat1"]) != kBeam || I(before["Bgo1[1]"]) != 10) continue;
    ASSERT_GE(k, 5u);
    auto& sixth = t[k - 5];
    ASSERT_EQ(I(sixth["Bgo1[1]"]), 6);
    int aim_row = I(sixth["Bgo1[5]"]), aim_column = I(sixth["Bgo1[6]"]);
    int tip_row = I(before["Bgo1[2]"]), tip_column = I(before["Bgo1[3]"]);
    EXPECT_EQ(tip_row, static_cast<int>(F(before["Bx1"])) - 8);
    EXPECT_GE(tip_column, 14);
    // The beam's cells are queued from where the queue stood after the
    // tick's erase step: from 0 if it had run empty.
    int from = I(before["Bbl"]) == I(before["Bbr"]) ? 0 : I(before["Bbl"]);
    int to = I(t[k]["Bbl"]);
    ASSERT_GT(to, from + 30) << "tick " << k + 1;
    std::string names;
    for (int c = from; c < to; ++c) {
      names += (names.empty() ? "" : ",") + ("Bway[" + std::to_string(c) + "][0],Bway[" + std::to_string(c) + "][1]");
    }
    testing::HeadlessResult r = testing::Headless(FightArgs(seed, static_cast<long>(k + 1), names));
    Trace fired = r.Trace();
    ASSERT_EQ(fired.size(), k + 1);
    auto& cells = fired.back();
    auto cell = [&](int c) {
      return std::make_pair(I(cells["Bway[" + std::to_string(c) + "][0]"]),
                            I(cells["Bway[" + std::to_string(c) + "][1]"]));
    };
    std::string when = "beam fired on tick " + std::to_string(k + 1);
    EXPECT_EQ(cell(from), std::make_pair(tip_row, tip_column)) << when;
    EXPECT_EQ(cell(from + 30), std::make_pair(aim_row, aim_column)) << when;
    ++checked;
  }
  EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace flipline

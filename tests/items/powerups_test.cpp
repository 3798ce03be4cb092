// Fire, water, wind and thunder: what each does on a tick of its timer, and
// the blast that clears the screen.
#include "items/powerups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "console/console.h"
#include "flow/flow.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/draws.h"
#include "support/screen_log.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::AddRecord;
using testing::Draws;
using testing::GameFixture;
using testing::KindlessContent;
using testing::ScreenLog;

auto Fields(const Entity& e) {
  return std::make_tuple(e.x, e.y, e.vx, e.vy, e.kind, e.tag, e.count, e.var, e.live, int{e.hit});
}
bool IsZero(const Entity& e) { return Fields(e) == Fields(Entity{}); }

// A game on a table with no kinds in it, standing at its home column as a
// wave start leaves it, for running whole ticks: nothing in the table moves
// or hurts, and no monster pattern runs (L is 0).
struct TickGame {
  TickGame() : f(1, KindlessContent()), g(*f.g) { g.Ding = 6.25f; }
  GameFixture f;
  Game& g;
};

// The two ways to the clearing blast.
struct BlastWay {
  const char* name;
  void (*fire)(Game& g);
  const char* command;
};
const BlastWay kBlasts[] = {
    {"wind",
     [](Game& g) {
       g.Wind = 5;
       WindPowerUp(g);
     },
     "color 3F"},
    {"thunder",
     [](Game& g) {
       g.Thun = 1;
       ThunderPowerUp(g);
     },
     "color 9F"},
};

// --- Fire -----------------------------------------------------------------

// With nothing to aim at, a launch spends no ball, so Fir shows the growth
// alone: one more on ticks that are multiples of 8, never above 3. An orb
// (dead) is made whenever one is ready.
TEST(Fire, ReadyOrbsGrowEveryEighthTickUpToThree) {
  struct Case {
    int Fir, T, want;
  } cases[] = {
      {0, 8, 1}, {0, 16, 1}, {1, 24, 2}, {2, 8, 3},  {3, 8, 3}, {3, 800, 3},
      {0, 7, 0}, {0, 4, 0},  {2, 9, 2},  {1, 12, 1}, {3, 5, 3},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Fir = c.Fir;
    g.T = c.T;
    FirePowerUp(g);
    std::string what = "Fir " + std::to_string(c.Fir) + " at T " + std::to_string(c.T);
    EXPECT_EQ(g.Fir, c.want) << what;
    if (c.want > 0) {
      ASSERT_EQ(g.br, 0) << what;
      EXPECT_EQ(g.B[0].kind, Kind::kFireOrb) << what;
      EXPECT_EQ(g.B[0].live, 0) << what;
    } else {
      EXPECT_EQ(g.br, -1) << what;
    }
  }
}

// The first rule that applies: a near one ahead (Dis up to 30), the boss,
// the one ahead, the nearest of the rest, else a dead orb and the ball kept.
// The orb leaves from the player's row, a random column of three around
// its column; both registers are reset after every launch.
TEST(Fire, EachLaunchTakesTheFirstTargetThatApplies) {
  constexpr int kAhead = 1, kRest = 2;  // Disb and Disb1
  struct Case {
    const char* name;
    int Dis, Dis1, Boss;
    int tag;      // the orb's
    int claimed;  // the record marked with tag 1; -1: none
    int live, Fir;
  } cases[] = {
      {"near ahead before the boss", 30, 5, 1, kAhead, kAhead, 1, 1},
      {"right on top", 0, kNoTarget, 0, kAhead, kAhead, 1, 1},
      {"near ahead before the rest", 12, 5, 0, kAhead, kAhead, 1, 1},
      {"the boss before one farther ahead", 31, 5, 2, kBossTag, -1, 1, 1},
      {"the boss with nothing seen", kNoTarget, kNoTarget, 3, kBossTag, -1, 1, 1},
      {"the boss before the rest", kNoTarget, 4, 1, kBossTag, -1, 1, 1},
      {"farther ahead", 31, 5, 0, kAhead, kAhead, 1, 1},
      {"far ahead", 900, kNoTarget, 0, kAhead, kAhead, 1, 1},
      {"the rest", kNoTarget, 700, 0, kRest, kRest, 1, 1},
      {"nothing", kNoTarget, kNoTarget, 0, 0, -1, 0, 2},
  };
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    for (const Case& c : cases) {
      GameFixture f(seed);
      Game& g = *f.g;
      g.X = 18.0f;
      g.Y = 6.3f;
      g.T = 1;
      g.Fir = 2;
      AddRecord(g, Kind::kCharger, 18, 20);
      AddRecord(g, Kind::kCharger, 18, 9);
      AddRecord(g, Kind::kSpinner, 25, 3);
      g.Dis = c.Dis;
      g.Disb = kAhead;
      g.Dis1 = c.Dis1;
      g.Disb1 = kRest;
      g.Boss = c.Boss;
      Draws p(g.rng);
      int column = p(3);
      FirePowerUp(g);
      std::string what = std::string(c.name) + ", seed " + std::to_string(seed);
      ASSERT_EQ(g.br, 3) << what;
      const Entity& orb = g.B[3];
      EXPECT_EQ(orb.kind, Kind::kFireOrb) << what;
      EXPECT_EQ(orb.x, g.X) << what;
      EXPECT_EQ(orb.y, g.Y + column - 1) << what;
      EXPECT_EQ(orb.tag, c.tag) << what;
      EXPECT_EQ(orb.live, c.live) << what;
      EXPECT_EQ(g.Fir, c.Fir) << what;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(g.B[i].tag, i == c.claimed ? 1 : 0) << what << ", record " << i;
      EXPECT_EQ(g.Dis, kNoTarget) << what;
      EXPECT_EQ(g.Dis1, kNoTarget) << what;
      EXPECT_EQ(g.rng, p.state()) << what;
    }
  }
}

// A target the pass saw before the table was reset lies above br: the orb
// aims at it all the same, and the records above br stay all zero.
TEST(Fire, ATargetAboveTheTableEndMarksNoRecord) {
  struct Case {
    int Dis, Disb, Dis1, Disb1;
  } cases[] = {{9, 40, kNoTarget, 0}, {400, 41, kNoTarget, 0}, {kNoTarget, 0, 80, 60}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.T = 1;
    g.Fir = 1;
    AddRecord(g, Kind::kCharger, 18, 20);
    AddRecord(g, Kind::kCharger, 19, 22);
    g.Dis = c.Dis;
    g.Disb = c.Disb;
    g.Dis1 = c.Dis1;
    g.Disb1 = c.Disb1;
    int target = c.Dis != kNoTarget ? c.Disb : c.Disb1;
    FirePowerUp(g);
    ASSERT_EQ(g.br, 2) << "target " << target;
    EXPECT_EQ(g.B[2].tag, target);
    EXPECT_EQ(g.B[2].live, 1);
    EXPECT_EQ(g.Fir, 0);
    EXPECT_EQ(g.B[0].tag, 0);
    EXPECT_EQ(g.B[1].tag, 0);
    for (int i = 3; i <= 70; ++i) EXPECT_TRUE(IsZero(g.B[i])) << "record " << i << ", target " << target;
  }
}

// A full table: no orb, and the tick leaves Fir, the registers, the
// targets and the generator as they were.
TEST(Fire, AFullTableMakesNoOrbAndChangesNothing) {
  GameFixture f;
  Game& g = *f.g;
  AddRecord(g, Kind::kCharger, 18, 9);
  AddRecord(g, Kind::kCharger, 18, 20);
  while (Append(g) >= 0) {
  }
  int br = g.br;
  g.T = 3;
  g.Fir = 2;
  g.Dis = 9;
  g.Disb = 0;
  g.Dis1 = 196;
  g.Disb1 = 1;
  std::uint32_t rng = g.rng;
  FirePowerUp(g);
  EXPECT_EQ(g.br, br);
  EXPECT_EQ(g.Fir, 2);
  EXPECT_EQ(g.Dis, 9);
  EXPECT_EQ(g.Disb, 0);
  EXPECT_EQ(g.Dis1, 196);
  EXPECT_EQ(g.Disb1, 1);
  EXPECT_EQ(g.B[0].tag, 0);
  EXPECT_EQ(g.B[1].tag, 0);
  EXPECT_EQ(g.rng, rng);
}

// The pickup leaves three orbs ready. The first tick has seen nothing yet
// (the registers start empty): its orb is dead and the ball kept. Then the
// three leave on three consecutive ticks, nearest first, each at a target
// of its own.
TEST(Fire, ThreeOrbsLeaveOnThreeConsecutiveTicks) {
  TickGame t;
  Game& g = t.g;
  g.Fire = 300;
  g.Fir = 3;
  AddRecord(g, Kind::kCharger, 18, 10);
  AddRecord(g, Kind::kCharger, 18, 12);
  AddRecord(g, Kind::kCharger, 19, 14);
  using After = std::tuple<int, int, int>;  // live orbs, dead orbs, Fir
  std::vector<After> seen;
  std::vector<int> tags;  // of the live orbs, in the order they were made
  for (int tick = 1; tick <= 6; ++tick) {
    Tick(g);
    int live = 0, dead = 0;
    tags.clear();
    for (int i = 0; i <= g.br; ++i) {
      if (g.B[i].kind != Kind::kFireOrb) continue;
      if (g.B[i].live != 0) {
        ++live;
        tags.push_back(g.B[i].tag);
      } else {
        ++dead;
      }
    }
    seen.push_back({live, dead, g.Fir});
  }
  std::vector<After> want = {{0, 1, 3}, {1, 1, 2}, {2, 1, 1}, {3, 1, 0}, {3, 1, 0}, {3, 1, 0}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.B[i].tag, 1) << "record " << i;
  EXPECT_EQ(g.Fire, 294);
}

// Ball(1) runs on the timer's value before the tick lowers it: Fire 1 still
// launches.
TEST(Fire, TheLastTickOfTheTimerStillLaunches) {
  struct Case {
    int Fire;
    bool launch;
    int after;
  } cases[] = {{1, true, 0}, {2, true, 1}, {0, false, 0}};
  for (const Case& c : cases) {
    TickGame t;
    Game& g = t.g;
    int monster = AddRecord(g, Kind::kCharger, 18, 9);
    g.Dis = 9;
    g.Disb = monster;
    g.Fire = c.Fire;
    g.Fir = 1;
    Tick(g);
    int orbs = 0;
    for (int i = 0; i <= g.br; ++i) orbs += g.B[i].kind == Kind::kFireOrb && g.B[i].live == 1;
    EXPECT_EQ(orbs, c.launch ? 1 : 0) << "Fire " << c.Fire;
    EXPECT_EQ(g.B[monster].tag, c.launch ? 1 : 0) << "Fire " << c.Fire;
    EXPECT_EQ(g.Fir, c.launch ? 0 : 1) << "Fire " << c.Fire;
    EXPECT_EQ(g.Fire, c.after) << "Fire " << c.Fire;
  }
}

// --- Water ----------------------------------------------------------------

// Every fourth tick a new slot two columns behind the player; the row turns
// about the player's with T % 16; at T % 12 == 9 the slot written last is
// aimed two rows lower. int() truncates toward zero.
TEST(Water, TheStreamTakesTurnsAboutThePlayersRow) {
  struct Case {
    int T, ib;
    float X, Y;
    int want_ib, row, column;  // the slot want_ib afterwards
  } cases[] = {
      {16, 0, 18.7f, 6.9f, 1, 18, 4},
      {4, 0, 18.7f, 6.9f, 1, 17, 4},
      {8, 0, 18.7f, 6.9f, 1, 19, 4},
      {12, 0, 18.7f, 6.9f, 1, 16, 4},
      {36, 5, 18.7f, 6.9f, 6, 17, 4},     // 36 % 16 == 4
      {48, 5, 18.7f, 6.9f, 6, 18, 4},     // 48 % 16 == 0
      {16, 19, 22.0f, 12.5f, 0, 22, 10},  // the ring wraps
      {16, 3, 18.0f, 1.5f, 4, 18, 0},     // int(-0.5) is 0
      {12, 3, 1.5f, 9.0f, 4, 0, 7},       // int(-0.5) is 0
      // The re-aim: the row of the slot written last, its column kept.
      {9, 5, 18.7f, 6.9f, 5, 20, 3},
      {21, 5, 18.0f, 6.9f, 5, 20, 3},
      {45, 5, 21.5f, 6.9f, 5, 23, 3},
      {57, 5, 1.9f, 6.9f, 5, 3, 3},
      // Ticks with nothing to do.
      {5, 5, 18.7f, 6.9f, 5, 3, 3},
      {6, 5, 18.7f, 6.9f, 5, 3, 3},
      {10, 5, 18.7f, 6.9f, 5, 3, 3},
      {14, 5, 18.7f, 6.9f, 5, 3, 3},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    for (auto& drop : g.I) drop[0] = drop[1] = 3;
    g.T = c.T;
    g.ib = c.ib;
    g.X = c.X;
    g.Y = c.Y;
    g.Water = 100;
    WaterPowerUp(g);
    std::string what = "T " + std::to_string(c.T);
    EXPECT_EQ(g.ib, c.want_ib) << what;
    for (int s = 0; s < 20; ++s) {
      int row = s == c.want_ib ? c.row : 3;
      int column = s == c.want_ib ? c.column : 3;
      EXPECT_EQ(g.I[s][0], row) << what << ", slot " << s;
      EXPECT_EQ(g.I[s][1], column) << what << ", slot " << s;
    }
    EXPECT_EQ(g.Water, 100) << what;
  }
}

// The re-aimed drop was drawn on the tick before; its "■" stays where it is.
TEST(Water, TheReAimedDropIsNotErased) {
  GameFixture f;
  Game& g = *f.g;
  g.X = 18;
  g.Y = 6;
  g.ib = 2;
  g.I[2][0] = 19;
  g.I[2][1] = 5;
  Color(g, ColorCode::kCyan);
  OutAt(g, 19, 5, "■");
  Color(g, ColorCode::kWhite);
  std::vector<std::string> before;
  for (int r = 0; r < kScreenRows; ++r) before.push_back(g.scr.RowText(r) + g.scr.RowColors(r));
  g.T = 9;
  g.Water = 50;
  WaterPowerUp(g);
  EXPECT_EQ(g.I[2][0], 20);
  EXPECT_EQ(g.I[2][1], 5);
  for (int r = 0; r < kScreenRows; ++r) EXPECT_EQ(g.scr.RowText(r) + g.scr.RowColors(r), before[r]) << "row " << r;
}

// On the last tick (Water 1) a fan from row int(X - 6) while the row is at
// most X + 6, each drop int(Y - 2 - |row - X| / 2): an arrowhead pointing
// right, its tip on the player's row. 13 drops, 12 when X is below 6 and
// not whole.
TEST(Water, TheLastTickSendsAnArrowhead) {
  struct Case {
    float X, Y;
    int T, ib;
    int first_row;
    std::vector<int> columns;    // one a row, from first_row down
    std::pair<int, int> stream;  // the slot a stream drop takes first; (-1, -1): none
  } cases[] = {
      {18.0f, 10.0f, 5, 3, 12, {5, 5, 6, 6, 7, 7, 8, 7, 7, 6, 6, 5, 5}, {-1, -1}},
      {18.5f, 10.0f, 7, 0, 12, {4, 5, 5, 6, 6, 7, 7, 7, 7, 6, 6, 5, 5}, {-1, -1}},
      {7.5f, 6.0f, 5, 10, 1, {0, 1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 1, 1}, {-1, -1}},
      {5.5f, 10.0f, 5, 15, 0, {5, 5, 6, 6, 7, 7, 7, 7, 6, 6, 5, 5}, {-1, -1}},
      {5.0f, 10.0f, 6, 15, -1, {5, 5, 6, 6, 7, 7, 8, 7, 7, 6, 6, 5, 5}, {-1, -1}},
      // With a stream drop due, it leaves first and the fan follows it.
      {18.0f, 10.0f, 16, 3, 12, {5, 5, 6, 6, 7, 7, 8, 7, 7, 6, 6, 5, 5}, {18, 8}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    for (auto& drop : g.I) drop[0] = drop[1] = 3;
    g.X = c.X;
    g.Y = c.Y;
    g.T = c.T;
    g.ib = c.ib;
    g.Water = 1;
    WaterPowerUp(g);
    std::string what = "X " + std::to_string(c.X);
    int want[20][2];
    for (auto& drop : want) drop[0] = drop[1] = 3;
    int ib = c.ib;
    if (c.stream.first != -1) {
      ib = (ib + 1) % 20;
      want[ib][0] = c.stream.first;
      want[ib][1] = c.stream.second;
    }
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      ib = (ib + 1) % 20;
      want[ib][0] = c.first_row + static_cast<int>(k);
      want[ib][1] = c.columns[k];
    }
    EXPECT_EQ(g.ib, ib) << what;
    for (int s = 0; s < 20; ++s) {
      EXPECT_EQ(g.I[s][0], want[s][0]) << what << ", slot " << s;
      EXPECT_EQ(g.I[s][1], want[s][1]) << what << ", slot " << s;
    }
  }
}

// Ball(2) runs on the timer's value before the tick lowers it, so the fan
// leaves on the tick that starts with Water 1, and the drops' flight moves
// it a column right in the same tick.
TEST(Water, TheFanLeavesOnTheTickThatStartsWithWaterOne) {
  for (int water : {1, 2}) {
    TickGame t;
    Game& g = t.g;
    g.Water = water;  // the first tick, T 1, sends no stream drop
    Tick(g);
    EXPECT_EQ(g.Water, water - 1);
    int want[20][2];
    for (auto& drop : want) drop[0] = drop[1] = -1;
    if (water == 1) {
      const int columns[13] = {1, 1, 2, 2, 3, 3, 4, 3, 3, 2, 2, 1, 1};  // X 18, Y 6
      for (int k = 0; k < 13; ++k) {
        want[k + 1][0] = 12 + k;
        want[k + 1][1] = columns[k] + 1;
      }
    }
    for (int s = 0; s < 20; ++s) {
      EXPECT_EQ(g.I[s][0], want[s][0]) << "Water " << water << ", slot " << s;
      EXPECT_EQ(g.I[s][1], want[s][1]) << "Water " << water << ", slot " << s;
    }
  }
}

// --- Wind -----------------------------------------------------------------

// Above 5 the wind carries the player right until a column short of home,
// at 5 it sets the normal home column back, at 4 and below it carries the
// player left until a column short of home. A jump is cancelled either way.
TEST(Wind, PushesOutThenSetsHomeThenPushesBack) {
  constexpr float kVx = 0.75f, kVy = 0.5f;  // before the call
  struct Case {
    int Wind;
    float Y, Ding;
    int Up, Down, Boss;
    float Vy, Vx, want_Ding;
  } cases[] = {
      {70, 10.0f, 28.25f, 0, 0, 0, 5, kVx, 28.25f},
      {6, 27.0f, 28.25f, 0, 0, 0, 5, kVx, 28.25f},
      {6, 27.25f, 28.25f, 0, 0, 0, 0, kVx, 28.25f},
      {30, 29.0f, 28.25f, 0, 0, 0, 0, kVx, 28.25f},
      {40, 10.0f, 28.25f, 1, 0, 0, 5, -5, 28.25f},
      {40, 10.0f, 28.25f, 3, 1, 0, 5, -5, 28.25f},
      {40, 10.0f, 28.25f, 0, 2, 0, 5, 5, 28.25f},
      {40, 10.0f, 28.25f, 2, 2, 0, 5, 5, 28.25f},
      {40, 10.0f, 28.25f, 0, 1, 0, 5, kVx, 28.25f},
      {4, 20.0f, 6.25f, 0, 0, 0, -5, kVx, 6.25f},
      {4, 5.3f, 6.25f, 0, 0, 0, -5, kVx, 6.25f},
      {4, 5.25f, 6.25f, 0, 0, 0, 0, kVx, 6.25f},
      {1, 3.0f, 6.25f, 0, 0, 0, 0, kVx, 6.25f},
      {2, 20.0f, 12.25f, 3, 0, 2, -5, -5, 12.25f},
      {3, 11.5f, 12.25f, 0, 2, 2, -5, 5, 12.25f},
      {1, 11.25f, 12.25f, 1, 2, 2, 0, 5, 12.25f},
      // The blast's tick: home again, no push.
      {5, 27.0f, 28.25f, 0, 0, 0, kVy, kVx, 6.25f},
      {5, 27.0f, 28.25f, 1, 0, 1, kVy, kVx, 6.25f},
      {5, 27.0f, 28.25f, 0, 2, 2, kVy, kVx, 12.25f},
      {5, 27.0f, 28.25f, 0, 0, 3, kVy, kVx, 6.25f},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Wind = c.Wind;
    g.Y = c.Y;
    g.Ding = c.Ding;
    g.Up = c.Up;
    g.Down = c.Down;
    g.Boss = c.Boss;
    g.Vx = kVx;
    g.Vy = kVy;
    WindPowerUp(g);
    std::string what = "Wind " + std::to_string(c.Wind) + ", Y " + std::to_string(c.Y) + ", Up " +
                       std::to_string(c.Up) + ", Down " + std::to_string(c.Down);
    EXPECT_EQ(g.Vy, c.Vy) << what;
    EXPECT_EQ(g.Vx, c.Vx) << what;
    EXPECT_EQ(g.Ding, c.want_Ding) << what;
    EXPECT_EQ(g.Wind, c.Wind) << what;
  }
}

// --- Thunder --------------------------------------------------------------

TEST(Thunder, StrikesOnlyOnItsLastTick) {
  for (int thun : {200, 100, 2, 1}) {
    GameFixture f;
    Game& g = *f.g;
    int monster = AddRecord(g, Kind::kCharger, 15, 20);
    g.Thun = thun;
    ThunderPowerUp(g);
    bool strike = thun == 1;
    EXPECT_EQ(g.B[monster].live, strike ? 0 : 1) << "Thun " << thun;
    EXPECT_EQ(f.io.sleeps, strike ? (std::vector<int>{20, 10}) : std::vector<int>{}) << "Thun " << thun;
    EXPECT_EQ(g.Thun, thun);
  }
}

// --- The clearing blast -----------------------------------------------------

// The whole screen flashes in the blast's colour, then 6F, then back to 0F,
// and is cleared; the ground line is drawn again.
TEST(Blast, FlashesClearsAndDrawsTheGroundAgain) {
  for (const BlastWay& way : kBlasts) {
    GameFixture f;
    Game& g = *f.g;
    Color(g, ColorCode::kRed);
    OutAt(g, 5, 3, "XYZ");
    OutAt(g, 20, 10, "ABC");
    OutAt(g, 30, 25, "■");
    // The whole-screen commands and the waits, in the order they come.
    ScreenLog log(g.scr);
    f.io.on_sleep = [&log](int ms) { log.Note("wait " + std::to_string(ms)); };
    way.fire(g);
    std::vector<std::string> want = {way.command, "wait 20", "color 6F", "wait 10", "color 0F", "cls"};
    EXPECT_EQ(log.Only({"color", "wait", "cls"}), want) << way.name;
    std::string white_on_black;
    for (int k = 0; k < 60; ++k) white_on_black += "0F";
    for (int r = 0; r < kScreenRows; ++r) {
      EXPECT_EQ(g.scr.RowText(r), std::string(60, r == 20 ? '=' : ' ')) << way.name << ", row " << r;
      EXPECT_EQ(g.scr.RowColors(r), white_on_black) << way.name << ", row " << r;
    }
  }
}

// Every monster, shot and banner letter in the window dies, for no
// experience; items, gems, fire orbs and dart shots stay as they are.
TEST(Blast, MonstersAndShotsDieItemsStay) {
  const int kinds[] = {
      // What dies:
      Kind::kCharger,
      Kind::kSpinner,
      Kind::kBeam,
      Kind::kFloater,
      Kind::kSplittingShot,
      Kind::kPlainShot,
      Kind::kSeekingShot,
      Kind::kEraser,
      Kind::kLastBannerLetter,
      // What stays:
      Kind::kDartShot,
      Kind::kDartItem,
      Kind::kFireItem,
      Kind::kWindItem,
      Kind::kMagnetItem,
      Kind::kBloodItem,
      Kind::kExpItem,
      Kind::kBigGem,
      Kind::kSmallGem,
      Kind::kFireOrb,
  };
  for (const BlastWay& way : kBlasts) {
    GameFixture f;
    Game& g = *f.g;
    float row = 6;
    for (int kind : kinds) {
      int i = AddRecord(g, kind, row, 12.5f, 0.25f, 1);
      g.B[i].count = 7;
      g.B[i].tag = kind < Kind::kNone ? 9 : 0;
      row += 1;
    }
    g.Exp = 50;
    std::vector<Entity> before(g.B.begin(), g.B.begin() + g.br + 1);
    way.fire(g);
    ASSERT_EQ(g.br, static_cast<int>(before.size()) - 1) << way.name;
    for (std::size_t i = 0; i < before.size(); ++i) {
      Entity want = before[i];
      if (want.kind > Kind::kNone) want.live = 0;
      EXPECT_EQ(Fields(g.B[i]), Fields(want)) << way.name << ", kind " << before[i].kind;
    }
    EXPECT_EQ(g.Exp, 50) << way.name;
  }
}

// With a boss: heavy damage, 4 Lv + 16, not clamped, and its action ended
// (no action, no speed, its ten counters cleared); the other bosses' state
// is not touched. Without a boss the boss state stays.
TEST(Blast, HitsTheBossHardAndEndsItsAction) {
  struct Case {
    int Boss, Lv, Bblo, want;
  } cases[] = {
      {0, 1, 500, 500}, {1, 1, 500, 480}, {2, 4, 1000, 968}, {3, 2, 1500, 1476}, {1, 2, 10, -14},
  };
  for (const BlastWay& way : kBlasts) {
    for (const Case& c : cases) {
      GameFixture f;
      Game& g = *f.g;
      g.Boss = c.Boss;
      g.Lv = c.Lv;
      g.Bblo = c.Bblo;
      BossNo(g, 1).what = 3, BossNo(g, 1).vx = 0.5f, BossNo(g, 1).vy = -0.25f;
      BossNo(g, 2).what = 4, BossNo(g, 2).vx = 1.5f, BossNo(g, 2).vy = 2.0f;
      BossNo(g, 3).what = 5, BossNo(g, 3).vx = -1.0f, BossNo(g, 3).vy = 0.75f;
      for (BossState& b : g.bosses) {
        for (int k = 0; k < 10; ++k) b.go[k] = k + 1;
      }
      way.fire(g);
      std::string what = std::string(way.name) + ", Boss " + std::to_string(c.Boss);
      EXPECT_EQ(g.Bblo, c.want) << what;
      auto state = [](const BossState& b) {
        return std::make_tuple(b.what, b.vx, b.vy, std::vector<int>(b.go, b.go + 10));
      };
      const std::vector<int> counting = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
      const std::vector<int> cleared(10, 0);
      auto want1 = c.Boss == 1 ? std::make_tuple(0, 0.0f, 0.0f, cleared) : std::make_tuple(3, 0.5f, -0.25f, counting);
      auto want2 = c.Boss == 2 ? std::make_tuple(0, 0.0f, 0.0f, cleared) : std::make_tuple(4, 1.5f, 2.0f, counting);
      auto want3 = c.Boss == 3 ? std::make_tuple(0, 0.0f, 0.0f, cleared) : std::make_tuple(5, -1.0f, 0.75f, counting);
      EXPECT_EQ(state(BossNo(g, 1)), want1) << what;
      EXPECT_EQ(state(BossNo(g, 2)), want2) << what;
      EXPECT_EQ(state(BossNo(g, 3)), want3) << what;
    }
  }
}

// Through the tick: each power-up runs on its timer's value before the
// decrement, so the wind blast comes on the 66th tick of 70 and the thunder
// strike on the 200th of 200; wind before thunder when both fire at once,
// and a boss then takes both hits.
TEST(Blast, ComesOnItsTimersTick) {
  struct Case {
    const char* name;
    int Wind, Thun, Boss;
    float Ding;
    int ticks;
    std::vector<std::pair<int, int>> flashes;  // (T, the screen's colour) at each 20 ms wait
    int Bblo;
  } cases[] = {
      {"wind 70", 70, 0, 0, 28.25f, 70, {{66, 0x3F}}, 500},
      {"wind 6", 6, 0, 0, 28.25f, 1, {}, 500},
      {"wind 5", 5, 0, 0, 28.25f, 1, {{1, 0x3F}}, 500},
      {"thunder 200", 0, 200, 0, 6.25f, 200, {{200, 0x9F}}, 500},
      {"thunder 2", 0, 2, 0, 6.25f, 1, {}, 500},
      {"thunder 1", 0, 1, 0, 6.25f, 1, {{1, 0x9F}}, 500},
      {"both", 5, 1, 0, 28.25f, 1, {{1, 0x3F}, {1, 0x9F}}, 500},
      {"both against a boss", 5, 1, 1, 28.25f, 1, {{1, 0x3F}, {1, 0x9F}}, 460},
  };
  for (const Case& c : cases) {
    TickGame t;
    Game& g = t.g;
    g.Wind = c.Wind;
    g.Thun = c.Thun;
    g.Ding = c.Ding;
    g.Boss = c.Boss;
    g.Bblo = 500;
    BossNo(g, 1).x = 10;  // where boss 1 starts, far from the empty water slots
    BossNo(g, 1).y = 20;
    std::vector<std::pair<int, int>> flashes;
    t.f.io.on_sleep = [&](int ms) {
      if (ms == 20) flashes.push_back({g.T, g.scr.At(0, 0).attr});
    };
    for (int k = 0; k < c.ticks; ++k) Tick(g);
    EXPECT_EQ(flashes, c.flashes) << c.name;
    EXPECT_EQ(g.Bblo, c.Bblo) << c.name;
    EXPECT_EQ(g.Wind, c.Wind > c.ticks ? c.Wind - c.ticks : 0) << c.name;
    EXPECT_EQ(g.Thun, c.Thun > c.ticks ? c.Thun - c.ticks : 0) << c.name;
  }
}

}  // namespace
}  // namespace flipline

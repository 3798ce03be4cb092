// Boss 3, the turret boss: the order of one call and its row tracking, the
// choice, the shots of every action, the banner, how long each action lasts,
// and the death burst; then whole fights played headless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "flow/flow.h"
#include "flow/game_content.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/boss_fight.h"
#include "support/draws.h"
#include "support/headless.h"
#include "support/test_io.h"
#include "world/entity_pass.h"

namespace flipline {
namespace {

using namespace boss3;
using testing::BossFight;
using testing::Draws;
using testing::Idle;
using testing::StateWhere;

// Boss 3 as the wave's boss at (17.7, 20), at rest, level with the player so
// that it does not track.
struct BossThree : BossFight {
  // Putting the player's row g.X on the boss's own row 17.7 gives the speed nothing to grow
  // toward, so a call that runs only the current action leaves boss.x and boss.vx as the tests set
  // them.
  explicit BossThree(const Content& content = GameContent()) : BossFight(3, 17.7f, 20, content) { g.X = 17.7f; }
};

// Every field is compared exactly, floats included. Live 1 with tag, count and hit all 0 is what a
// record looks like straight after it is appended and before any entity pass has moved it.
void ExpectRecord(const Entity& e, int kind, float x, float y, float vx, float vy, int var = 0) {
  EXPECT_EQ(e.kind, kind);
  EXPECT_EQ(e.x, x);
  EXPECT_EQ(e.y, y);
  EXPECT_EQ(e.vx, vx);
  EXPECT_EQ(e.vy, vy);
  EXPECT_EQ(e.var, var);
  EXPECT_EQ(e.live, 1);
  EXPECT_EQ(e.tag, 0);
  EXPECT_EQ(e.count, 0);
  EXPECT_EQ(e.hit, 0);
}

// --- One call -----------------------------------------------------------------

TEST(BossThreeTick, WaterDropsBeforeTheMoveAndTheMoveBeforeTheTracking) {
  // Trace: the boss starts on row 21 with speed 1, so the move takes it to 21 - 1 = 20, because a
  // positive speed moves toward smaller rows. The drops on rows 21 and 22 are cleared to -1
  // against the old row. The drop on row 19 would only matter at the new row, and it survives.
  BossThree f;
  Game& g = f.g;
  BossState& boss = f.boss;
  boss.x = 21;
  boss.vx = 1;  // one row up this tick
  g.X = 10;
  // Being mid-action at tick 1 means this call makes no choice and draws nothing for one, so only
  // the drop test, the move and the tracking act here.
  f.During(kPlainShot, 1);
  g.I[0][0] = 21, g.I[0][1] = 19;  // where the boss stands
  g.I[1][0] = 22, g.I[1][1] = 19;  // a row below it
  g.I[2][0] = 19, g.I[2][1] = 19;  // two rows above: only where the boss goes would it hit
  Boss3(g);
  EXPECT_EQ(g.I[0][0], -1);
  EXPECT_EQ(g.I[1][0], -1);
  EXPECT_EQ(g.I[2][0], 19) << "the drops are tested before the boss moves";
  EXPECT_EQ(g.Bblo, 480);
  EXPECT_EQ(boss.x, 20.0f) << "the old speed moves the boss";
  // The boss on row 20 is below the player on row 10, a larger row, so the speed steps by +0.3
  // toward smaller rows.
  EXPECT_EQ(boss.vx, 1.0f + 0.3f) << "then the speed grows toward the player";
  EXPECT_EQ(boss.y, 20.0f);
}

// The 1.5 cap is checked before the step is added, not after. A speed of 1.25 therefore still
// gains 0.3 and ends at 1.55, while 1.5 itself stays put. On the player's row, 18, no step is
// taken in either direction.
TEST(BossThreeTick, TheSpeedGrowsByThreeTenthsTowardThePlayerUpToOneAndAHalf) {
  struct Case {
    const char* what;
    float x;  // the boss after its move
    float v;  // the speed before the call
    float want;
  } cases[] = {
      {"below the player's row, at rest", 25, 0, 0.0f + 0.3f},
      {"below, at 1.2", 25, 1.2f, 1.2f + 0.3f},
      {"below, at 1.5: no more", 25, 1.5f, 1.5f},
      {"below, at 1.25: one more step past 1.5", 25, 1.25f, 1.25f + 0.3f},
      {"below, moving down: it turns", 25, -1.5f, -1.5f + 0.3f},
      {"above the player's row, at rest", 10, 0, 0.0f - 0.3f},
      {"above, at -1.5: no more", 10, -1.5f, -1.5f},
      {"above, moving up fast: it brakes", 10, 1.5f, 1.5f - 0.3f},
      {"level with the player", 18, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    g.X = 18;
    boss.vx = c.v;
    // The move subtracts the old speed, so starting at c.x + c.v lands the boss exactly on c.x
    // when the tracking step runs.
    boss.x = c.x + c.v;
    f.During(kPlainShot, 1);
    Boss3(g);
    ASSERT_EQ(boss.x, c.x);
    EXPECT_EQ(boss.vx, c.want);  // single precision, to the last bit
  }
}

// Rows 25 for both boss and player are more than one row from the ground line at 20, so all twelve
// draws of the choice stand as drawn.
TEST(BossThreeChoice, TwelveActionsAlikeAwayFromTheGroundLine) {
  for (int v = 0; v < 12; ++v) {
    SCOPED_TRACE("draw " + std::to_string(v));
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = g.X = 25;
    // StateWhere searches for an rng state whose first draw out of 12 equals v. Replaying that
    // state shows the taunt is the very next draw, out of 5.
    std::uint32_t s = StateWhere([v](Draws& d) { return d(12) == v; });
    Draws after(s);
    after(12);
    int taunt = after(5);
    g.rng = s;
    Boss3(g);
    EXPECT_EQ(boss.what, v);
    // Any chosen action runs its first tick in the same call and leaves the tick counter at 1.
    // Idle keeps the counter at 0.
    EXPECT_EQ(boss.go[kActionTick], v == kIdle ? 0 : 1) << "the action's first tick runs with the choice";
    if (v == kBanner) {
      EXPECT_EQ(boss.go[kTaunt], taunt);
    }
    if (v == kIdle) {
      Draws idle(s);
      // Idle must leave the rng exactly one draw of 12 past s, so any extra draw on an idle tick
      // would shift every later choice.
      idle(12);
      EXPECT_EQ(g.rng, idle.state()) << "an idle tick draws nothing more";
    }
  }
}

// Rows 19 through 21 inclusive are refused. Row 18.9 and row 21.1 are just outside that band, so
// they allow the banner.
TEST(BossThreeChoice, NoBannerWithinOneRowOfTheGroundLine) {
  struct Case {
    float x;
    bool banner_allowed;
  } cases[] = {{19, false}, {19.5f, false}, {20, false}, {21, false}, {18.9f, true}, {21.1f, true}, {25, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x));
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = g.X = c.x;
    // A banner first, then a frost shot.
    std::uint32_t s = StateWhere([](Draws& d) { return d(12) == kBanner && d(12) == kFrostShot; });
    Draws after(s);
    after(12);
    // This is the state after the first draw of 12. When a banner is allowed, the taunt is drawn
    // out of 5 from here. When it is refused, the second draw of 12 is taken from here instead and
    // gives the frost shot.
    std::uint32_t second = after.state();
    g.rng = s;
    Boss3(g);
    if (c.banner_allowed) {
      EXPECT_EQ(boss.what, kBanner);
      EXPECT_EQ(boss.go[kTaunt], Draws(second)(5)) << "the taunt is the draw after the banner";
    } else {
      EXPECT_EQ(boss.what, kFrostShot);
      // A refused banner draws no taunt, so go[kTaunt] keeps its starting 0.
      EXPECT_EQ(boss.go[kTaunt], 0);
    }
  }
}

// --- Shots --------------------------------------------------------------------

TEST(BossThreeAttack, FansOfThreeOnTickSixLevelOffThreeRowsApart) {
  struct Case {
    int action, kind;
  } cases[] = {{kFan, Kind::kPlainShot}, {kFrostFan, Kind::kFrostShot}, {kHeavyFan, Kind::kHeavyShot}};
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action));
    BossThree f;
    Game& g = f.g;
    // The action starts at tick 0, so its first five calls fire nothing and the sixth call fires
    // the fan.
    f.During(c.action, 0);
    for (int tick = 1; tick <= 5; ++tick) EXPECT_TRUE(f.Call().empty()) << "tick " << tick;
    std::vector<Entity> fan = f.Call();
    ASSERT_EQ(fan.size(), 3u);
    // From row 17.7 the shots leave from row 16 (truncated, less one) and one
    // column left of the boss.
    ExpectRecord(fan[0], c.kind, 16, 19, 1, 1, 13);
    ExpectRecord(fan[1], c.kind, 16, 19, -1, 1, 19);
    ExpectRecord(fan[2], c.kind, 16, 19, 0, 1, 0);
    // Out of the player's way, they fly five ticks.
    g.X = 5;
    // Moving the player to row 5 keeps the shots from meeting it during the five passes.
    for (int t = 0; t < 5; ++t) EntityPass(g);
    // g.br indexes the last record, so the fan is B[br-2] through B[br].
    const Entity* shots = &g.B[g.br - 2];
    EXPECT_EQ(shots[0].x, 13.0f);
    EXPECT_EQ(shots[1].x, 19.0f);
    // After five passes the diagonal shots have reached rows 13 and 19 and stayed there, three
    // rows from the start each way. The straight shot is still on row 16, and its y has dropped by
    // 1 each pass, from 19 to 14.
    EXPECT_EQ(shots[2].x, 16.0f);
    EXPECT_EQ(shots[2].y, 14.0f);
  }
}

TEST(BossThreeAttack, ASingleShotOfEachKindForEveryDrawOfTheSpeed) {
  struct Case {
    int action, kind;
  } cases[] = {{kPlainShot, Kind::kPlainShot},
               {kFrostShot, Kind::kFrostShot},
               {kHeavyShot, Kind::kHeavyShot},
               {kSeekingShot, Kind::kSeekingShot},
               {kPoisonShot, Kind::kPoisonShot}};
  for (const Case& c : cases) {
    for (int r = 0; r < 100; ++r) {
      SCOPED_TRACE("action " + std::to_string(c.action) + " draw " + std::to_string(r));
      BossThree f;
      Game& g = f.g;
      // The action sits at tick 5, so the next call is tick 6, the firing tick, and it draws the
      // speed.
      f.During(c.action, 5);
      g.rng = StateWhere([r](Draws& d) { return d(100) == r; });
      std::vector<Entity> shot = f.Call();
      ASSERT_EQ(shot.size(), 1u);
      // The speed is worked out in double and then narrowed to float. Draws 0 to 99 give 0.5 up to
      // 1.7375; draw 40, for example, gives 1.0. A seeking shot takes three quarters of that, so
      // draw 40 gives it 0.75.
      float vy = static_cast<float>(r / 80.0 + 0.5);
      if (c.action == kSeekingShot) vy = vy * 3.0f / 4.0f;
      ExpectRecord(shot[0], c.kind, 16, 19, 0, vy);
    }
  }
}

TEST(BossThreeAttack, BurstsHoldTheRowAndFireEveryOtherTickFromTickSix) {
  struct Case {
    int action;
    std::vector<int> shots;
  } cases[] = {{kPair, {6, 8}}, {kFour, {6, 8, 10, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action));
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    g.X = 10;
    // Without the hold, the 0.9 upward speed and a player on row 10 would keep the boss moving.
    // The first call moves it once, to 17.7 - 0.9 = 16.8, and the speed is then zeroed on every
    // tick.
    boss.vx = 0.9f;
    f.During(c.action, 0);
    float held = 17.7f - 0.9f;
    std::vector<int> fired;
    for (int tick = 1; tick <= c.shots.back(); ++tick) {
      std::vector<Entity> out = f.Call();
      EXPECT_EQ(boss.x, held) << "tick " << tick;
      EXPECT_EQ(boss.vx, 0.0f) << "tick " << tick;
      if (out.empty()) continue;
      fired.push_back(tick);
      ASSERT_EQ(out.size(), 1u);
      // Each shot leaves one row up from the held row, at 15.8, and from column 19.
      ExpectRecord(out[0], Kind::kPlainShot, held - 1, 19, 0, 1);
    }
    EXPECT_EQ(fired, c.shots);
  }
}

TEST(BossThreeBanner, TwelveRecordsATickFromTickEightThenTheErasers) {
  for (int m = 0; m <= 4; ++m) {
    SCOPED_TRACE("taunt " + std::to_string(m));
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    g.X = 10;
    boss.vx = 0.5f;
    f.During(kBanner, 0);
    // The taunt is set by hand, so this test does not depend on any draw.
    boss.go[kTaunt] = m;
    const float row = 17.7f - 0.5f;
    for (int t = 1; t <= 20; ++t) {
      SCOPED_TRACE("tick " + std::to_string(t));
      std::vector<Entity> out = f.Call();
      EXPECT_EQ(boss.x, row);
      EXPECT_EQ(boss.vx, 0.0f);
      if (t < 8) {
        EXPECT_TRUE(out.empty());
        continue;
      }
      // Ticks 8 to 19 each append 12 records. Tick 20 appends those 12 and then 12 erasers, which
      // is the banner's last tick.
      ASSERT_EQ(out.size(), t < 20 ? 12u : 24u);
      for (int i = 1; i <= 4; ++i) {
        const Entity* lane = &out[3 * (i - 1)];
        float column = 19 + static_cast<float>(i);
        // The letter kind packs the taunt, the tick and the lane together. With t from 8 to 20 and
        // i from 1 to 4, it ranges from 100m+113 up to 100m+164.
        int letter = 100 * m + 80 + 4 * t + i;
        EXPECT_GE(letter, 100 * m + 113);
        EXPECT_LE(letter, 100 * m + 164);
        // Each lane is a column from 20 to 23 and holds a letter on the middle row, with bars one
        // row below it and one row above it.
        ExpectRecord(lane[0], letter, row - 1, column, 0, 4);
        ExpectRecord(lane[1], Kind::kBannerBar, row, column, 0, 4);
        ExpectRecord(lane[2], Kind::kBannerBar, row - 2, column, 0, 4);
      }
      if (t < 20) continue;
      for (int i = 1; i <= 4; ++i) {
        const Entity* lane = &out[12 + 3 * (i - 1)];
        float column = 19 + static_cast<float>(i);
        // The erasers repeat the twelve positions in the same order, so each one lands on a cell
        // the banner drew.
        ExpectRecord(lane[0], Kind::kEraser, row - 1, column, 0, 4);
        ExpectRecord(lane[1], Kind::kEraser, row, column, 0, 4);
        ExpectRecord(lane[2], Kind::kEraser, row - 2, column, 0, 4);
      }
    }
  }
}

TEST(BossThreeActions, EachLastsItsTicksThenResetsEverything) {
  struct Case {
    int action, ticks;
  } cases[] = {{kFan, 6},      {kPlainShot, 6}, {kFrostShot, 6}, {kHeavyShot, 6}, {kSeekingShot, 6}, {kPoisonShot, 6},
               {kFrostFan, 6}, {kHeavyFan, 6},  {kPair, 8},      {kFour, 12},     {kBanner, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action));
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    boss.x = 25;
    // Boss on row 25 and player on row 18 keep the tracking step active, which the speed check
    // after the loop relies on.
    g.X = 18;  // the fans and single shots track toward it
    f.During(c.action, 0);
    boss.go[kTaunt] = c.action == kBanner ? 2 : 0;
    for (int t = 1; t < c.ticks; ++t) {
      Boss3(g);
      ASSERT_EQ(boss.what, c.action) << "tick " << t;
      ASSERT_EQ(boss.go[kActionTick], t);
      EXPECT_EQ(boss.y, 20.0f);
      EXPECT_EQ(boss.vy, 0.0f);
    }
    // This assumes the fans and the single shots are numbered before kPair, kFour and kBanner, the
    // actions that hold the row.
    if (c.action <= kHeavyFan) {
      EXPECT_NE(boss.vx, 0.0f) << "tracking the player";
    }
    Boss3(g);
    // The call after the last tick clears the action state in full, checked through Idle.
    EXPECT_TRUE(Idle(boss));
    EXPECT_EQ(boss.y, 20.0f);
  }
}

// --- Death burst --------------------------------------------------------------

TEST(BossThreeDeathBurst, TwelveErasersAtTheVeryEndOfTheLastTick) {
  struct Case {
    const char* what;
    int hp_at_pause;  // the boss's hit points as the tick sleeps
    bool burst;
  } cases[] = {{"down to 0", 0, true}, {"below 0", -15, true}, {"one point left", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BossThree f;
    Game& g = f.g;
    BossState& boss = f.boss;
    g.T = 1410;
    g.Blo = 100;
    boss.x = 16.8f;
    // kPair is at tick 0 here, so this tick fires nothing and there is no banner whose own erasers
    // could be counted.
    f.During(kPair, 0);  // a burst of two, nothing on screen and no banner
    g.X = 16.8f;
    // The hook lowers the hit points only at the sleep of the tick's pause, which comes after the
    // boss has run. The burst still appears, so the death check is made after that point.
    int pause = TickPause(1);
    f.io.on_sleep = [&](int ms) {
      if (ms == pause) g.Bblo = c.hp_at_pause;
    };
    int before = g.br;
    Tick(g);
    int count = 0;
    // Only records appended by this one tick are counted, so a single burst gives exactly 12,
    // never 24.
    for (int i = before + 1; i <= g.br; ++i) count += g.B[i].kind == Kind::kEraser;
    if (!c.burst) {
      EXPECT_EQ(count, 0);
      continue;
    }
    EXPECT_EQ(count, 12) << "appended once";
    ASSERT_GE(g.br - before, 12);
    // The last records of the tick, appended after everything moved.
    const Entity* burst = &g.B[g.br - 11];
    for (int l = 1; l <= 4; ++l) {
      float column = 19 + static_cast<float>(l);
      const Entity* lane = &burst[3 * (l - 1)];
      ExpectRecord(lane[0], Kind::kEraser, 16.8f - 1, column, 0, 4);
      ExpectRecord(lane[1], Kind::kEraser, 16.8f, column, 0, 4);
      ExpectRecord(lane[2], Kind::kEraser, 16.8f - 2, column, 0, 4);
    }
  }
}

TEST(BossThreeDeathBurst, AWaterDropThatTakesTheLastPointsStartsIt) {
  BossThree f;
  Game& g = f.g;
  g.T = 1410;
  g.Blo = 100;
  g.Bblo = 10;
  f.During(kPair, 0);
  // This drop is on row 18, column 19, against the boss on row 17.7. It takes the last 10 hit
  // points.
  g.I[0][0] = 18, g.I[0][1] = 19;
  int before = g.br;
  Tick(g);
  EXPECT_EQ(g.Bblo, 0);
  int erasers = 0;
  for (int i = before + 1; i <= g.br; ++i) {
    if (g.B[i].kind != Kind::kEraser) continue;
    ++erasers;
    EXPECT_EQ(g.B[i].count, 0) << "appended after the entity pass: not moved yet";
  }
  EXPECT_EQ(erasers, 12);
  EXPECT_EQ(g.B[g.br].kind, Kind::kEraser);
  // The final record is the fourth lane's last eraser, on column 19 + 4 = 23.
  EXPECT_EQ(g.B[g.br].y, 23.0f);
  // The fight's loop stops once the boss is down.
  EXPECT_FALSE(TickLoopGoesOn(g));
}

// --- Whole fights -------------------------------------------------------------

float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

TEST(BossThreeFight, TheBossKeepsItsColumnSwingsAboutThePlayerAndNoBannerStartsByTheGround) {
  // The player flips under the line and back now and then.
  std::string keys;
  // Every 80 ticks from tick 40, the player holds D for two ticks and, 40 ticks later, holds U for
  // two ticks.
  for (int t = 40; t < 3000; t += 80) {
    keys += std::to_string(t) + " hold D\n" + std::to_string(t + 2) + " hold -\n";
    keys += std::to_string(t + 40) + " hold U\n" + std::to_string(t + 42) + " hold -\n";
  }
  int banners = 0, near_ground_choices = 0, overshoots = 0, swings_back = 0;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::HeadlessResult r = testing::Headless(
        testing::BossFightArgs(
            3, {"--seed", std::to_string(seed), "--ticks", "3000", "--trace", "Boss,Bwhat3,Bgo3[1],Bx3,By3,Bvx3,X"}),
        keys);
    auto trace = r.Trace();
    ASSERT_GT(trace.size(), 300u);
    bool passed = false;  // the boss has passed the player's row and still moves on
    for (std::size_t t = 0; t < trace.size(); ++t) {
      auto& now = trace[t];
      ASSERT_EQ(now["Boss"], "3");
      EXPECT_EQ(now["By3"], "20") << "tick " << t + 1;
      float bx = F(now["Bx3"]), v = F(now["Bvx3"]), x = F(now["X"]);
      // A speed below 1.5 can still gain 0.3, so the largest speed reachable stays under 1.8. The
      // small slack covers the trace's rounding.
      EXPECT_LE(std::fabs(v), 1.8f + 1e-5f) << "tick " << t + 1;
      int what = std::stoi(now["Bwhat3"]), tick = std::stoi(now["Bgo3[1]"]);
      // A choice is made on an action's first tick and on every idle tick.
      bool chose = tick == 1 || what == 0;
      if (chose && std::fabs(bx - 20) <= 1) ++near_ground_choices;
      if (what == kBanner && tick == 1) {
        ++banners;
        EXPECT_GT(std::fabs(bx - 20), 1) << "tick " << t + 1;
      }
      // Past the player's row and moving away from it (a positive speed moves
      // up, to smaller rows), then turned back toward it.
      bool away = (bx < x && v > 0) || (bx > x && v < 0);
      bool back = (bx < x && v < 0) || (bx > x && v > 0);
      // Each overshoot is counted once and then has to be matched by a turn back before another
      // overshoot can be counted.
      if (away && !passed) {
        ++overshoots;
        passed = true;
      } else if (back && passed) {
        ++swings_back;
        passed = false;
      }
    }
  }
  EXPECT_GE(banners, 3);
  EXPECT_GE(near_ground_choices, 20) << "the boss often chose near the ground line";
  EXPECT_GE(overshoots, 10);
  EXPECT_GE(swings_back, 10);
}

TEST(BossThreeFight, TheDeathBurstWipesABannerStillFlying) {
  // Darts bring the boss down about tick 60; find a seed where that happens
  // while a banner flies without its own erasers yet.
  std::string seed;
  // This holds the trace length of the chosen run, which is the tick on which the boss fell.
  long last = 0;
  float row = 0;
  for (int s = 1; s <= 60 && seed.empty(); ++s) {
    testing::HeadlessResult r = testing::Headless(testing::BossFightArgs(
        3, {"--seed", std::to_string(s), "--set", "Biao=50", "--ticks", "400", "--trace", "Bwhat3,Bgo3[1],Bblo,Bx3"}));
    auto trace = r.Trace();
    if (trace.empty()) continue;
    auto& end = trace.back();
    int tick = std::stoi(end["Bgo3[1]"]);
    // Banner records start on tick 8 and its own erasers come only on tick 20, so a death from
    // tick 9 to 19 leaves banner cells that only the death burst can wipe.
    if (std::stoi(end["Bblo"]) <= 0 && std::stoi(end["Bwhat3"]) == kBanner && tick >= 9 && tick <= 19) {
      seed = std::to_string(s);
      last = static_cast<long>(trace.size());
      row = F(end["Bx3"]);
    }
  }
  ASSERT_FALSE(seed.empty()) << "no fight ended during a banner";
  // The band's three rows on the screen.
  std::vector<int> rows;
  // Each row is rounded to the nearest screen line. Row 16.8, for example, gives (168 + 5) / 10 =
  // 17 in integer division.
  for (float r : {row - 2, row - 1, row}) rows.push_back(static_cast<int>(10 * r + 5) / 10);
  auto banner_cells = [&](const std::vector<std::string>& screen) {
    int n = 0;
    for (int r : rows) {
      // Banner cells are counted as bar glyphs plus any taunt character on the band's three lines.
      n += testing::CountOf(screen[static_cast<std::size_t>(r)], "█");
      for (const char* taunt :
           {"我", "是", "最", "强", "神", "级", "怪", "物", "之", "光", "颤", "抖", "吧", "无", "能", "人",
            "类", "还", "不", "快", "跪", "倒", "在", "朕", "前", "看", "懂", "这", "句", "话", "猪", "的"}) {
        n += testing::CountOf(screen[static_cast<std::size_t>(r)], taunt);
      }
    }
    return n;
  };
  // The talent offer is answered, and the next wave runs on.
  const std::string keys = "99999 type n\n";
  testing::HeadlessResult at_death = testing::Headless(
      testing::BossFightArgs(
          3, {"--seed", seed, "--set", "Biao=50", "--ticks", std::to_string(last), "--print", "screen"}),
      keys);
  // A full screen is 37 lines, one per row index used above.
  ASSERT_EQ(at_death.Screen().size(), 37u);
  EXPECT_GT(banner_cells(at_death.Screen()), 10) << "the banner is on the screen when the boss falls";
  testing::HeadlessResult later = testing::Headless(
      testing::BossFightArgs(
          3, {"--seed", seed, "--set", "Biao=50", "--ticks", std::to_string(last + 8), "--print", "screen,state"}),
      keys);
  ASSERT_EQ(later.Screen().size(), 37u);
  EXPECT_NE(later.out.find("\nWin=2\n"), std::string::npos);
  EXPECT_EQ(banner_cells(later.Screen()), 0) << "the erasers have wiped every cell of the banner";
}

}  // namespace
}  // namespace flipline

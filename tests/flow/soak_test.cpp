// Many random games: random seeds, random keys, odd starting values. Run
// under AddressSanitizer and UBSan by the test script, they look for
// undefined behaviour; here they also hold the state to its invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "flow/flow.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

void ExpectSane(const Game& g, long tick) {
  ASSERT_GE(g.Up, 0) << tick;
  ASSERT_LE(g.Up, 3) << tick;
  ASSERT_GE(g.Down, 0) << tick;
  ASSERT_LE(g.Down, 2) << tick;
  ASSERT_GE(g.Upt, 0) << tick;
  ASSERT_LE(g.Upt, 30) << tick;
  ASSERT_LE(g.Blo, static_cast<float>(g.Blomax)) << tick;
  ASSERT_GE(g.X, -5.0f) << tick;
  ASSERT_LE(g.X, 35.0f) << tick;
  ASSERT_GE(g.Y, -3.0f) << tick;
  ASSERT_LE(g.Y, 33.0f) << tick;
  ASSERT_GE(g.scr.CursorRow(), 0);
  ASSERT_LE(g.scr.CursorRow(), kScreenRows);
}

TEST(Soak, RandomKeysKeepThePlayerInItsStates) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    std::mt19937 keys(seed);
    g.Ren = Talent::kShield + static_cast<int>(seed % 5);  // every talent
    g.Ice = seed % 3 == 0 ? 400 : 0;
    g.Wind = seed % 4 == 0 ? 300 : 0;
    g.Ding = seed % 4 == 0 ? 28.25f : 6.25f;
    f.io.tick_limit = 3000;
    f.io.on_tick = [&](long tick) {
      ExpectSane(g, tick);
      for (bool& down : f.io.down) down = keys() % 3 == 0;
      if (keys() % 200 == 0) f.io.keys = {' ', 'x'};  // a pause and its resume
      if (g.Win % 2 == 0 && g.T > 700) g.T = 1399;    // reach the talent offers sooner
      if (g.Win % 2 != 0) g.Bblo = 0;                 // no boss fights yet: win them at once
    };
    f.io.on_read = [&] {
      if (f.io.keys.empty()) f.io.keys = {keys() % 2 ? 'y' : 'n'};
    };
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    // Either the tick limit or the victory after the talent offers.
    EXPECT_TRUE(f.io.ticks == 3000 || g.Win == 6) << seed << ": " << f.io.ticks;
    EXPECT_GT(f.io.ticks, 2000) << seed;
  }
}

TEST(Soak, WholeMonsterWavesWithRandomKeys) {
  // Games of every pattern: some whose figure cannot die, so that the whole
  // timetable runs, and some that may die and start the wave again.
  int played[5][2] = {};
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    std::mt19937 keys(seed);
    bool immortal = seed % 2 == 0;
    if (immortal) g.Blomax = 1000000;
    f.io.tick_limit = 1400;
    f.io.on_tick = [&](long tick) {
      ExpectSane(g, tick);
      ASSERT_GE(g.bl, 0) << tick;
      ASSERT_LE(g.bl, g.br + 1) << tick;
      ASSERT_LT(g.br, kEntityCapacity) << tick;
      for (bool& down : f.io.down) down = keys() % 4 == 0;
    };
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    ASSERT_GE(g.L, 1);
    ASSERT_LE(g.L, 4);
    played[g.L][immortal] += 1;
    if (immortal) {
      EXPECT_EQ(g.T, 1400) << seed;
      EXPECT_EQ(g.D, 0) << seed;
    }
  }
  for (int pattern = 1; pattern <= 4; ++pattern) {
    EXPECT_GT(played[pattern][0], 0) << pattern;
    EXPECT_GT(played[pattern][1], 0) << pattern;
  }
}

TEST(Soak, BossFightsWithRandomKeysAndPowerUps) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    std::mt19937 keys(seed);
    int boss = static_cast<int>(seed % 3) + 1;
    g.Win = 1;
    // The other two bosses count as fought: this one comes.
    g.Bl[1] = boss == 1 ? 2 : 1;
    g.Bl[2] = boss == 3 ? 2 : 3;
    g.Blomax = seed % 2 == 0 ? 1000000 : 100;
    g.Ren = Talent::kShield + static_cast<int>(seed % 5);
    f.io.tick_limit = 2500;
    f.io.on_tick = [&](long tick) {
      ExpectSane(g, tick);
      ASSERT_LE(g.bl, g.br + 1) << tick;
      ASSERT_GE(g.Bbr, 0) << tick;
      ASSERT_LE(g.Bbl, kTrailCells) << tick;
      for (bool& down : f.io.down) down = keys() % 4 == 0;
      switch (keys() % 400) {  // now and then a power-up
        case 0: g.Fire = 300, g.Fir = 3; break;
        case 1: g.Water = 200; break;
        case 2: g.Thun = 200; break;
        case 3: g.Biao += 5; break;
        case 4: g.Magne = 300; break;
        default: break;
      }
    };
    f.io.on_read = [&] {
      if (f.io.keys.empty()) f.io.keys = {'n'};
    };
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    EXPECT_EQ(g.Bl[0], boss) << seed;
    EXPECT_GT(f.io.ticks, 0) << seed;
  }
}

TEST(Soak, OddStartingValuesNeitherCrashNorHang) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float X, Y, Vx, Vy, Ding;
    int Blomax, T, Win;
  } cases[] = {
      {nan, nan, nan, nan, nan, 100, 0, 0},
      {inf, -inf, inf, -inf, inf, 100, 0, 0},
      {-1e30f, 1e30f, 1e30f, -1e30f, 1e30f, 100, 0, 0},
      {-50, 100, 0, 0, -40, 0, 0, 0},
      {18, 6, 0, 0, 6.25f, -100, 2147483000, 1},
      {18, 6, 0, 0, 6.25f, 2147483647, 0, 3},
      {18, 6, 0, 0, 6.25f, 100, 0, -7},
      {18, 6, 0, 0, 6.25f, 100, 0, 11},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = c.X;
    g.Y = c.Y;
    g.Vx = c.Vx;
    g.Vy = c.Vy;
    g.Ding = c.Ding;
    g.Blomax = c.Blomax;
    g.T = c.T;
    g.Win = c.Win;
    g.Ll[0] = 1, g.Ll[1] = 2, g.Ll[2] = 3, g.Ll[3] = 4;
    g.Bl[0] = 1, g.Bl[1] = 2, g.Bl[2] = 3;
    f.io.tick_limit = 300;
    std::mt19937 keys(7);
    f.io.on_tick = [&](long) {
      for (bool& down : f.io.down) down = keys() % 2 == 0;
    };
    f.io.keys.assign(20, 'n');
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    EXPECT_GT(f.io.ticks, 0);
  }
}

}  // namespace
}  // namespace flipline

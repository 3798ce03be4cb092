#include "player/level_up.h"

#include <gtest/gtest.h>

#include <climits>

#include "state/state.h"
#include "support/headless.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A full Expmax of experience is a level; the counts a level raises stop at
// the largest int, where --set can start them, instead of wrapping.
TEST(LevelUp, RaisesTheCountsAndStopsThemAtTheLargestInt) {
  struct Case {
    const char* what;
    int blomax, lv, lvl;
    int want_blomax, want_lv, want_lvl;
  } cases[] = {
      {"a first level", 100, 1, 0, 105, 2, 1},
      {"five below the top", INT_MAX - 5, 7, 3, INT_MAX, 8, 4},
      {"two below the top", INT_MAX - 2, INT_MAX - 1, 0, INT_MAX, INT_MAX, 1},
      {"at the top", INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f;
    Game& g = *f.g;
    g.Blomax = c.blomax;
    g.Blo = 50.0f;
    g.Lv = c.lv;
    g.Lvl = c.lvl;
    g.Expmax = 300;
    g.Exp = 300;
    g.Hui = 2.0f;
    CapAndLevelUp(g);
    EXPECT_EQ(g.Blomax, c.want_blomax);
    EXPECT_EQ(g.Lv, c.want_lv);
    EXPECT_EQ(g.Lvl, c.want_lvl);
    EXPECT_EQ(g.Exp, 0);
    EXPECT_EQ(g.Hui, 3.0f);
    EXPECT_EQ(g.Blo, 50.0f) << "a level-up refills no hit points";
  }
}

// The whole game from there: a maximum set to the largest int and a level
// one point of experience away. Wrapped to a negative number, the maximum
// cut the hit points below zero and the figure died at every tick.
TEST(LevelUp, AFigureLevelledUpFromTheLargestMaximumLives) {
  testing::HeadlessResult r = testing::Headless(
      {"--seed", "5", "--set", "Blomax=2147483647", "--set", "Exp=299", "--ticks", "400", "--trace", "Blomax,D,Lv"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto trace = r.Trace();
  ASSERT_EQ(trace.size(), 400u);
  EXPECT_EQ(trace.back().at("Blomax"), "2147483647");
  EXPECT_EQ(trace.back().at("Lv"), "2") << "the level-up happened";
  EXPECT_EQ(trace.back().at("D"), "0") << "the figure died";
}

}  // namespace
}  // namespace flipline

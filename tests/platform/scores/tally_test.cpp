#include "platform/scores/tally.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "flow/flow.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;
using testing::TestIo;

// D tick by tick, then D when the run stopped (after the last tick).
TEST(TallyingIo, CountsTheDeathsOfEveryWave) {
  const struct {
    const char* name;
    int start;  // D before the first attempt (a --set)
    std::vector<int> ticks;
    int at_stop;
    int deaths;
  } cases[] = {
      {"none", 0, {0, 0, 0}, 0, 0},
      {"two in one wave", 0, {0, 1, 1, 2, 2}, 2, 2},
      {"across won waves, where D starts again from 0", 0, {0, 1, 0, 0, 1, 2, 0, 1}, 1, 4},
      {"one during the last GAME OVER, with no tick after it", 0, {0, 1, 1}, 2, 2},
      {"the deaths a --set gave are not the game's", 3, {3, 4, 0, 1}, 1, 2},
  };
  for (const auto& c : cases) {
    GameFixture f;
    f.g->D = c.start;
    TallyingIo tally(f.io, *f.g);
    for (int d : c.ticks) {
      f.g->D = d;
      tally.TickDone(*f.g);
    }
    f.g->D = c.at_stop;
    EXPECT_EQ(tally.Deaths(*f.g), c.deaths) << c.name;
    EXPECT_EQ(tally.Deaths(*f.g), c.deaths) << c.name << ", asked again";
    EXPECT_EQ(f.io.ticks, static_cast<long>(c.ticks.size())) << c.name << ": ticks not passed on";
  }
}

// A whole game behind the tally: the figure stands still with one hit point
// to lose. Its deaths are the GAME OVER pauses (2000 ms) the game slept,
// and the time played is every pause it slept.
TEST(TallyingIo, AgreesWithWhatTheGameDidThroughTheIoBehindIt) {
  GameFixture f(5);
  f.g->Blomax = 1;
  TallyingIo tally(f.io, *f.g);
  f.g->io = &tally;
  f.io.tick_limit = 4000;
  try {
    RunGame(*f.g);
  } catch (const RunStopped&) {
  }
  long game_overs = std::count(f.io.sleeps.begin(), f.io.sleeps.end(), 2000);
  ASSERT_GE(game_overs, 2) << "the test needs deaths";
  EXPECT_EQ(tally.Deaths(*f.g), game_overs);
  EXPECT_EQ(tally.played_ms(), std::accumulate(f.io.sleeps.begin(), f.io.sleeps.end(), 0LL));
  EXPECT_EQ(f.io.ticks, 4000);
}

}  // namespace
}  // namespace flipline

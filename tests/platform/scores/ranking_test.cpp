// The order of the best games.
#include "platform/scores/ranking.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "support/games.h"

namespace flipline {
namespace {

using testing::AtSpeed;
using testing::Finished;
using testing::WithExp;

// Each pair: the first ranks before the second by the first rule where they
// differ; the rules in their order: how far the player got (won, the wave,
// the experience), then the fewer deaths, the shorter time, the earlier
// date.
TEST(Ranking, WonThenWaveThenPaceThenExperienceThenDeathsThenTimeThenDate) {
  // The worse game is mostly made ahead on every rule after the named one (level 30, no deaths,
  // one second, 299 experience), so only the named rule can put the better game first. Pace sits
  // between the wave and the level: a 99% game of level 9 ranks below a full-speed game of level 5
  // in the same wave, yet a 10% game of wave 5 ranks above a full-speed game of wave 4.
  const struct {
    const char* rule;
    GameResult better, worse;
  } cases[] = {
      {"won beats a later wave's quit", Finished(Outcome::kWon, 7, 20, 1, 900000),
       WithExp(Finished(Outcome::kTerminalGone, 7, 0, 30, 1000), 299)},
      {"the higher wave", Finished(Outcome::kQuit, 5, 9, 1, 900000),
       WithExp(Finished(Outcome::kQuit, 4, 0, 9, 1000), 299)},
      {"the higher level", Finished(Outcome::kQuit, 4, 3, 6, 900000),
       WithExp(Finished(Outcome::kQuit, 4, 1, 5, 1000), 299)},
      {"more experience within the level", WithExp(Finished(Outcome::kQuit, 4, 3, 5, 900000), 150),
       WithExp(Finished(Outcome::kQuit, 4, 1, 5, 1000), 149)},
      {"a game quit at once is behind one played on in its wave", WithExp(Finished(Outcome::kQuit, 1, 0, 1, 11600), 14),
       WithExp(Finished(Outcome::kQuit, 1, 0, 1, 900), 2)},
      {"fewer deaths", WithExp(Finished(Outcome::kSignal, 4, 1, 6, 900000, 1700000000, 7, SIGTERM), 40),
       WithExp(Finished(Outcome::kQuit, 4, 2, 6, 1000), 40)},
      {"the shorter time", Finished(Outcome::kWon, 7, 1, 6, 1000, 1800000000),
       Finished(Outcome::kWon, 7, 1, 6, 1001, 1700000000)},
      {"the earlier date", AtSpeed(Finished(Outcome::kWon, 7, 1, 6, 1000, 1700000000, 9), 50),
       AtSpeed(Finished(Outcome::kWon, 7, 1, 6, 1000, 1700000001, 1), 50)},
      {"a slower pace never above a faster one that got as far", Finished(Outcome::kQuit, 4, 3, 5, 900000),
       AtSpeed(WithExp(Finished(Outcome::kQuit, 4, 0, 9, 1000), 299), 99)},
      {"a victory at the slowest pace above any game lost", AtSpeed(Finished(Outcome::kWon, 7, 9, 1, 900000), 10),
       Finished(Outcome::kQuit, 7, 0, 9, 1000)},
      {"a slower game that got further", AtSpeed(Finished(Outcome::kQuit, 5, 3, 1, 900000), 10),
       Finished(Outcome::kQuit, 4, 0, 9, 1000)},
  };
  // Both games of every pair go into one list, worse before better, so Rank has to move each
  // better game ahead of its partner.
  std::vector<GameResult> all;
  for (const auto& c : cases) {
    // Better must hold one way only and never of a game against itself, as an ordering used for
    // sorting needs.
    EXPECT_TRUE(Better(c.better, c.worse)) << c.rule;
    EXPECT_FALSE(Better(c.worse, c.better)) << c.rule;
    EXPECT_FALSE(Better(c.better, c.better)) << c.rule;
    all.push_back(c.worse);
    all.push_back(c.better);
  }
  Rank(all);
  // The ranked order is checked pairwise: no game may beat the one just before it.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_FALSE(Better(all[i], all[i - 1])) << i;
  // A win outranks every game lost, so one of the won games must lead.
  EXPECT_EQ(all.front().outcome, Outcome::kWon);
}

}  // namespace
}  // namespace flipline

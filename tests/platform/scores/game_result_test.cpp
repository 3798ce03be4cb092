// One finished game: its summary line, what the game's state gives of it,
// and the outcome of a stopped run.
#include "platform/scores/game_result.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "flow/game_content.h"
#include "state/state.h"
#include "support/games.h"

namespace flipline {
namespace {

using testing::AtSpeed;
using testing::Finished;

// Each expected line fixes the wording: "1 death" is singular and other counts are plural. The
// time is cut down, not rounded: 754320 ms is 754 s, so 12:34; 362999 ms is 362 s, so 6:02; 59999
// ms stays 0:59. From an hour on the hours lead, so 3723000 ms shows as 1:02:03. Only the game at
// speed 50 adds "at 50% speed".
TEST(Summary, OneLineWithTheOutcomeWaveDeathsLevelAndTime) {
  const struct {
    GameResult game;
    const char* line;
  } cases[] = {
      {Finished(Outcome::kWon, 7, 3, 9, 754320, 0, 42),
       "flipline: won in wave 7 of 7: 3 deaths, level 9, 12:34 played"},
      {Finished(Outcome::kQuit, 4, 1, 5, 362999, 0, 1), "flipline: quit in wave 4 of 7: 1 death, level 5, 6:02 played"},
      {Finished(Outcome::kSignal, 1, 0, 1, 59999, 0, 3, SIGTERM),
       "flipline: ended by SIGTERM in wave 1 of 7: 0 deaths, level 1, 0:59 played"},
      {Finished(Outcome::kTerminalGone, 2, 2, 2, 3723000, 0, 4),
       "flipline: terminal gone in wave 2 of 7: 2 deaths, level 2, 1:02:03 played"},
      {Finished(Outcome::kEnded, 3, 0, 2, 0, 0, 5), "flipline: ended in wave 3 of 7: 0 deaths, level 2, 0:00 played"},
      {Finished(Outcome::kError, 3, 0, 2, 0, 0, 6),
       "flipline: stopped by an error in wave 3 of 7: 0 deaths, level 2, 0:00 played"},
      {AtSpeed(Finished(Outcome::kQuit, 4, 1, 5, 362999, 0, 1), 50),
       "flipline: quit in wave 4 of 7: 1 death, level 5, 6:02 played at 50% speed"},
  };
  // The whole line is compared, so any added or missing space or word fails the case.
  for (const auto& c : cases) EXPECT_EQ(SummaryLine(c.game), c.line);
}

TEST(Summary, TheGameGivesItsWaveCountedFromOneItsLevelAndItsExperience) {
  auto g = NewGame(1, nullptr, GameContent());
  g->Win = 3;
  g->Lv = 5;
  g->Exp = 123;
  GameResult r = ResultOf(*g);
  // Win 3 yields wave 4, so the wave is counted from one, while level and experience are taken as
  // they stand.
  EXPECT_EQ(r.wave, 4);
  EXPECT_EQ(r.level, 5);
  EXPECT_EQ(r.exp, 123);
  g->Win = 6;
  // Win 6 yields kWaves, so the last wave is 7, the "of 7" of the summary lines.
  EXPECT_EQ(ResultOf(*g).wave, kWaves);
}

TEST(Summary, OutcomeOfAStoppedRun) {
  EXPECT_EQ(OutcomeOfStop(SIGINT, 130), Outcome::kQuit);
  EXPECT_EQ(OutcomeOfStop(SIGTERM, 143), Outcome::kSignal);
  EXPECT_EQ(OutcomeOfStop(SIGHUP, 129), Outcome::kSignal);
  // Without a signal, the second argument alone decides: nonzero gives a lost terminal and zero an
  // ordinary end; of the signals shown, only SIGINT counts as quitting.
  EXPECT_EQ(OutcomeOfStop(0, 1), Outcome::kTerminalGone);
  EXPECT_EQ(OutcomeOfStop(0, 0), Outcome::kEnded);
}

}  // namespace
}  // namespace flipline

// Real games in pseudo-terminals of the test's own, each keeping its record
// in a folder of the test's own: which games the record keeps and where it
// ranks them. Each game stands still at a chosen tick (--freeze-at) and is
// quit there with Ctrl-C, so that how far it got does not hang on how busy
// the machine is.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix/pty_harness.h"
#include "platform/scores/scores_table.h"
#include "platform/scores/scores_text.h"

namespace flipline {
namespace {

using testing::kPatientMs;
using testing::LastTick;

// What a game quit at a tick left.
struct Quit {
  std::string problem;   // empty when the game stood at its tick and Ctrl-C ended it
  std::string said;      // its standard error
  std::string terminal;  // all it wrote to the terminal
};

// Plays the game of seed 5 up to tick `tick` with the record in
// state_home, more options after, and quits it there with Ctrl-C.
Quit QuitAtTick(const std::string& state_home, long tick, const std::vector<std::string>& more = {}) {
  Quit q;
  testing::Pty pty;
  testing::TempDir dir;
  testing::ErrorPipe err;
  if (!pty.ok() || !err.ok()) {
    q.problem = "no pty or pipe";
    return q;
  }
  const std::string trace = dir.File("trace");
  std::vector<std::string> args{"--seed",  "5", "--freeze-at",  std::to_string(tick),
                                "--trace", "T", "--trace-file", trace};
  args.insert(args.end(), more.begin(), more.end());
  testing::SpawnOptions spawn;
  spawn.controlling_terminal = true;  // Ctrl-C signals, as in a shell
  spawn.state_home = state_home;
  spawn.err_fd = err.writer();
  pid_t pid = testing::SpawnGame(args, pty.slave(), pty.slave(), spawn);
  testing::TerminalSide side(pty.master(), {});
  // The tick's trace line is written before the game stands still there.
  if (!side.PumpUntil(kPatientMs, [&] { return LastTick(trace) >= tick; })) {
    q.problem = "it never reached tick " + std::to_string(tick);
  } else {
    side.Type("\x03");
  }
  std::optional<testing::Ended> ended = testing::WaitForEnd(pid, kPatientMs, &side);
  if (q.problem.empty() && !ended) q.problem = "Ctrl-C did not end it";
  if (q.problem.empty() && !ended->KilledBy(SIGINT)) q.problem = "it ended with " + ended->Describe();
  if (q.problem.empty() && !side.PumpToTheEnd(kPatientMs)) q.problem = "its output did not all come";
  if (q.problem.empty() && LastTick(trace) != tick) q.problem = "it went on past tick " + std::to_string(tick);
  q.said = err.Read();
  q.terminal = side.output();
  return q;
}

std::string RecordPath(const std::string& state_home) { return state_home + "/flipline/scores.txt"; }

// A game quit as soon as it started is behind one played on in the same
// wave, in whichever order the two were played: the longer game got further
// (experience rises by one every 20 ticks).
TEST(KeptGames, AGameQuitAtOnceRanksBelowOnePlayedLongerInItsWave) {
  for (bool quick_first : {true, false}) {
    SCOPED_TRACE(quick_first ? "the quick game first" : "the longer game first");
    testing::TempDir state;
    for (long tick : quick_first ? std::vector<long>{1, 100} : std::vector<long>{100, 1}) {
      Quit q = QuitAtTick(state.path(), tick);
      ASSERT_EQ(q.problem, "") << "tick " << tick << ": " << q.said;
    }
    std::vector<GameResult> games;
    std::string error;
    ASSERT_EQ(ParseScores(testing::FileText(RecordPath(state.path())), games, error), ParseResult::kOk) << error;
    ASSERT_EQ(games.size(), 2u);
    const GameResult& longer = games[0];
    const GameResult& quick = games[1];
    EXPECT_GT(longer.played_ms, quick.played_ms) << "the game quit at once ranks first";
    EXPECT_GT(longer.exp, quick.exp);
    for (const GameResult& g : games) {
      EXPECT_EQ(g.outcome, Outcome::kQuit);
      EXPECT_EQ(g.wave, 1);
      EXPECT_EQ(g.level, 1);
    }
  }
}

// A game played slower than the game's own pace is kept with its pace, and
// the table and the line at its end say so; at the game's own pace neither
// says anything of it.
TEST(KeptGames, AGameKeepsThePaceItWasPlayedAt) {
  for (int speed : {100, 40}) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    testing::TempDir state;
    Quit q = QuitAtTick(state.path(), 20, {"--speed", std::to_string(speed)});
    ASSERT_EQ(q.problem, "") << q.said;
    std::vector<GameResult> games;
    std::string error;
    ASSERT_EQ(ParseScores(testing::FileText(RecordPath(state.path())), games, error), ParseResult::kOk) << error;
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].speed, speed);
    const bool says_pace = ScoresTable(games).find("40%") != std::string::npos;
    EXPECT_EQ(says_pace, speed != 100);
    EXPECT_EQ(q.terminal.find("at 40% speed") != std::string::npos, speed != 100);
  }
}

// A game started with --set begins where its sets put it (here the sixth
// wave, with hit points no game reaches) and is not kept: the record and its
// folder stay as they were, and the game claims nothing about it.
TEST(KeptGames, AGameStartedWithSetIsNotKept) {
  testing::TempDir state;
  std::filesystem::create_directories(state.path() + "/flipline");
  GameResult earlier;
  earlier.date = 1735787045;
  earlier.seed = 42;
  earlier.wave = 3;
  earlier.played_ms = 61000;
  const std::string record = FormatScores({earlier});
  std::ofstream(RecordPath(state.path())) << record;

  Quit q = QuitAtTick(state.path(), 1, {"--set", "Win=5", "--set", "Blomax=100000"});
  ASSERT_EQ(q.problem, "") << q.said;
  EXPECT_EQ(testing::FileText(RecordPath(state.path())), record);
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(state.path() + "/flipline")) {
    files.push_back(f.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"scores.txt"}) << "the record's folder was touched";
  EXPECT_EQ(q.said, "");
  // The line on the game tells the game as it was: its sets put it in the
  // sixth wave.
  EXPECT_NE(q.terminal.find("flipline: quit in wave 6 of 7: 0 deaths, level 1, "), std::string::npos)
      << testing::Visible(q.terminal.substr(q.terminal.size() - std::min<std::size_t>(q.terminal.size(), 200)));
}

}  // namespace
}  // namespace flipline

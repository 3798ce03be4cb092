// The flipline binary in pseudo-terminals of the test's own: a game played
// at a slower pace (--speed) is the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/runner.h"
#include "platform/posix/pty_harness.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::FileText;
using testing::kPatientMs;
using testing::LastTick;
using testing::Pty;
using testing::SpawnGame;
using testing::TempDir;
using testing::TerminalSide;
using testing::WaitForEnd;

// The tick lines of a trace, without the line on the terminal.
std::string TickLines(const std::string& trace) {
  std::istringstream in(trace);
  std::string lines;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("tick=")) lines += line + "\n";
  }
  return lines;
}

// What flipline --headless prints for args.
std::string Headless(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = RunHeadless(args, 0, out, err);
  EXPECT_EQ(status, 0);
  std::fflush(out);
  std::rewind(out);
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
  std::fclose(out);
  std::fclose(err);
  return text;
}

// A game played at half the pace with two jumps typed, recorded and traced;
// the recording replayed at the game's own pace, and headless: the same
// trace, tick for tick, and the recording says nothing of the pace.
TEST(Pace, AGameRecordedAtHalfThePaceReplaysAtFullPaceToTheSameGame) {
  TempDir dir;
  const std::string names = "T,X,Vx,Up";
  const std::string recording = dir.File("half.keys");
  {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid = SpawnGame({"--seed", "7", "--speed", "50", "--record", recording, "--trace", names, "--trace-file",
                           dir.File("half.trace"), "--ticks", "40", "--no-scores"},
                          pty.slave(), pty.slave());
    TerminalSide side(pty.master(), {});
    // An up arrow at two moments of the game; each counts at the tick after it.
    for (long tick : {5L, 20L}) {
      ASSERT_TRUE(side.PumpUntil(kPatientMs, [&] { return LastTick(dir.File("half.trace")) >= tick; }));
      side.Type("\x1b[A");
    }
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
  }
  std::string recorded = FileText(recording);
  EXPECT_NE(recorded.find(" hold U"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("speed"), std::string::npos) << recorded;
  {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid = SpawnGame({"--replay", recording, "--trace", names, "--trace-file", dir.File("full.trace")},
                          pty.slave(), pty.slave());
    TerminalSide side(pty.master(), {});
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
  }
  std::string half = TickLines(FileText(dir.File("half.trace")));
  EXPECT_TRUE(half.ends_with("\n") && half.find("tick=40 ") != std::string::npos) << half;
  EXPECT_EQ(TickLines(FileText(dir.File("full.trace"))), half);
  EXPECT_EQ(Headless({"--keys", recording, "--trace", names}), half);
}

}  // namespace
}  // namespace flipline

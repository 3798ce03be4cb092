// The flipline binary in pseudo-terminals of the test's own, ended in the
// ways a terminal, the system or a clumsy command line can end it: every
// signal that would end the process, a file size limit, a terminal whose mode
// someone else changed, a terminal that takes no output when the game has
// something to say, a closed standard error, a file that takes nothing, a
// terminal that cannot place its cursor. Each time the terminal is given back
// as it was, and whatever could not be done is said.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/posix/pty_harness.h"
#include "platform/posix/tty.h"
#include "platform/scores/game_result.h"
#include "platform/script/key_script.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::LastTick;
using testing::MonotonicMs;
using testing::Pty;
using testing::Settings;
using testing::SpawnGame;
using testing::SpawnOptions;
using testing::TempDir;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;

// The games of the record in state_home, as lines.
std::vector<std::string> KeptGames(const std::string& state_home) {
  std::istringstream in(testing::FileText(state_home + "/flipline/scores.txt"));
  std::vector<std::string> games;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#' && !line.starts_with("flipline scores")) games.push_back(line);
  }
  return games;
}

// One game in a pty of its own, with its trace and its record in a folder of
// its own.
struct Game {
  Pty pty;
  TempDir dir;
  pid_t pid = -1;
  std::string before;  // the terminal's settings before the game
  std::unique_ptr<TerminalSide> side;
  std::optional<Ended> ended;
  testing::ErrorPipe err;  // the game's standard error, with RunToTheEnd

  std::string Trace() const { return dir.File("trace"); }
  std::string StateHome() const { return dir.File("state"); }

  void Start(std::vector<std::string> args, SpawnOptions spawn = {}) {
    before = Settings(pty.slave());
    if (spawn.state_home.empty()) spawn.state_home = StateHome();
    pid = SpawnGame(args, pty.slave(), pty.slave(), spawn);
    side = std::make_unique<TerminalSide>(pty.master(),
                                          TerminalSide::Options{.start = testing::PlayedFromTheKeyboard(args)});
  }
  // Starts the game with its standard error into err (unless spawn says
  // otherwise) and waits for its end.
  std::optional<testing::Ended> RunToTheEnd(const std::vector<std::string>& args, SpawnOptions spawn = {}) {
    if (spawn.err_fd < 0) spawn.err_fd = err.writer();
    Start(args, spawn);
    std::optional<testing::Ended> e = WaitForEnd(pid, testing::kPatientMs, side.get());
    pid = -1;
    return e;
  }
  std::vector<std::string> TracedArgs(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--seed", "5", "--trace", "T", "--trace-file", Trace()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // Whether it has ended, without waiting.
  bool HasEnded() {
    if (ended) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return false;
    testing::Ended e;
    e.exited = WIFEXITED(status);
    e.status = e.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    ended = e;
    return true;
  }
  ~Game() {
    if (pid > 0 && !HasEnded()) {
      kill(pid, SIGKILL);
      WaitForEnd(pid, 5000);
    }
  }
};

// The terminal as the game found it: its mode, the cursor shown, the colours
// reset, the shell's screen, its own title (where it takes one) popped.
::testing::AssertionResult GivenBack(Game& g) {
  if (Settings(g.pty.slave()) != g.before) return ::testing::AssertionFailure() << "the terminal's mode differs";
  const testing::TerminalState& s = g.side->state();
  if (!s.cursor_visible || !s.colours_reset || s.alternate || s.kitty_pushed != 0 || s.alternate_entries != 1 ||
      s.titles_pushed != 0) {
    return ::testing::AssertionFailure() << s.Describe();
  }
  return ::testing::AssertionSuccess();
}

// Every signal whose default action ends the process and that is no crash
// ends the game the way SIGTERM does: the terminal given back, the line on
// the game, the game kept, and the process ended by that signal. The games
// run side by side, each in its own terminal.
TEST(WaysOut, EverySignalThatWouldEndTheGameGivesTheTerminalBackFirst) {
  std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int sig : OtherEndingSignals()) signals.push_back(sig);
  std::vector<std::unique_ptr<Game>> games;
  for (std::size_t i = 0; i < signals.size(); ++i) {
    games.push_back(std::make_unique<Game>());
    ASSERT_TRUE(games.back()->pty.ok());
    games.back()->Start(games.back()->TracedArgs());
  }
  std::vector<bool> sent(signals.size(), false);
  long long deadline = MonotonicMs() + 120000;
  for (bool all_ended = false; !all_ended && MonotonicMs() < deadline;) {
    all_ended = true;
    for (std::size_t i = 0; i < games.size(); ++i) {
      Game& g = *games[i];
      g.side->Pump(2);
      if (!sent[i] && LastTick(g.Trace()) >= 3) {
        kill(g.pid, signals[i]);
        sent[i] = true;
      }
      if (!g.HasEnded()) all_ended = false;
    }
  }
  for (std::size_t i = 0; i < games.size(); ++i) {
    Game& g = *games[i];
    int sig = signals[i];
    const char* abbrev = sigabbrev_np(sig);  // none for the real-time signals
    std::string name = "signal " + std::to_string(sig) + " (" + (abbrev ? abbrev : "real-time") + ")";
    ASSERT_TRUE(sent[i]) << name << ": the game never ticked";
    ASSERT_TRUE(g.ended) << name << ": still running";
    ASSERT_TRUE(g.side->PumpToTheEnd(testing::kPatientMs)) << name;
    EXPECT_TRUE(g.ended->KilledBy(sig)) << name << ": " << g.ended->Describe();
    EXPECT_TRUE(GivenBack(g)) << name;
    Outcome outcome = OutcomeOfStop(sig, 128 + sig);
    std::string said = "flipline: " + (outcome == Outcome::kQuit ? "quit" : "ended by " + OutcomeName(outcome, sig)) +
                       " in wave 1 of 7";
    EXPECT_NE(g.side->output().find(said), std::string::npos)
        << name << ": " << Visible(g.side->output().substr(g.side->output().size() - 120));
    std::vector<std::string> kept = KeptGames(g.StateHome());
    ASSERT_EQ(kept.size(), 1u) << name;
    EXPECT_NE(kept[0].find(" " + OutcomeName(outcome, sig) + " "), std::string::npos) << name << ": " << kept[0];
  }
}

// A trace that runs into the file size limit (ulimit -f) ends the game by
// SIGXFSZ, as the limit asks, but only after the terminal is back and with
// a word on the trace that was cut short.
TEST(WaysOut, AFileSizeLimitEndsTheGameWithTheTerminalBackAndSaysWhatWasCut) {
  Game g;
  ASSERT_TRUE(g.pty.ok());
  SpawnOptions spawn;
  spawn.file_size_limit = 4096;
  // Long lines: the limit is reached within a few dozen ticks.
  std::optional<Ended> ended =
      g.RunToTheEnd(g.TracedArgs({"--trace", "T,X,Y,Vx,Vy,Up,Down,Blo,Exp,Lv,Win,Ice,bl,br"}), spawn);
  ASSERT_TRUE(ended) << "still running with its trace at the limit";
  ASSERT_TRUE(g.side->PumpToTheEnd(testing::kPatientMs));
  EXPECT_TRUE(ended->KilledBy(SIGXFSZ)) << ended->Describe();
  EXPECT_TRUE(g.side->state().cursor_visible && !g.side->state().alternate) << g.side->state().Describe();
  EXPECT_EQ(Settings(g.pty.slave()), g.before);
  std::string said = g.err.Read();
  EXPECT_NE(said.find("flipline: cannot write the trace '" + g.Trace() + "': File too large"), std::string::npos)
      << said;
}

// Someone else puts the terminal back into line mode and an end of line
// comes (Ctrl-D there): the game's read finds no byte although there was
// something to read. The terminal is still there, so the game plays on:
// the next line, a space, pauses it, which says that it read past the
// empty read.
TEST(WaysOut, AnEmptyReadFromATerminalStillThereIsNoEndOfInput) {
  Game g;
  ASSERT_TRUE(g.pty.ok());
  g.Start(g.TracedArgs());
  ASSERT_TRUE(g.side->PumpUntil(30000, [&] { return LastTick(g.Trace()) >= 3; })) << "no ticks";
  termios t{};
  ASSERT_EQ(tcgetattr(g.pty.slave(), &t), 0);
  t.c_lflag |= ICANON;
  ASSERT_EQ(tcsetattr(g.pty.slave(), TCSANOW, &t), 0);
  g.side->Type("\x04 \x04");
  ASSERT_TRUE(g.side->PumpUntil(30000, [&] { return g.HasEnded() || g.side->Saw("请按任意键继续"); }))
      << "the space after the empty read never paused the game";
  ASSERT_FALSE(g.ended) << "the game ended at an empty read: " << g.ended->Describe();
  kill(g.pid, SIGTERM);
  std::optional<Ended> ended = WaitForEnd(g.pid, 30000, g.side.get());
  g.pid = -1;
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->KilledBy(SIGTERM)) << ended->Describe();
}

// The game has something to say when it ends (its record cannot be kept)
// and the terminal it says it on takes no output: after a second without
// progress the message is given up, and the game ends.
TEST(WaysOut, AMessageToATerminalThatTakesNoOutputDoesNotKeepTheGameFromEnding) {
  Game g;
  ASSERT_TRUE(g.pty.ok());
  TempDir state;
  // A file where the record's folder would be: the game cannot be kept.
  std::ofstream(state.File("flipline")) << "in the way\n";
  SpawnOptions spawn;
  spawn.err_fd = g.pty.slave();
  spawn.state_home = state.path();
  g.Start(g.TracedArgs(), spawn);
  ASSERT_TRUE(g.side->PumpUntil(30000, [&] { return LastTick(g.Trace()) >= 3; })) << "no ticks";
  // The terminal stops reading, and bytes of another writer fill it: every
  // bit of room it makes (the kernel moves its bytes on in steps) is taken
  // at once, until the game has ended.
  g.side->StopReading(true);
  int filler = open(ptsname(g.pty.master()), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  std::atomic<bool> done{false};
  auto fill_up = [filler] {
    std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    pollfd p{filler, POLLOUT, 0};
    return poll(&p, 1, 10) == 0;  // no room came back meanwhile
  };
  while (!fill_up()) {
  }
  std::thread fill([&] {
    while (!done) fill_up();
  });
  kill(g.pid, SIGTERM);
  std::optional<Ended> ended = WaitForEnd(g.pid, 30000);
  g.pid = -1;
  done = true;
  fill.join();
  close(filler);
  ASSERT_TRUE(ended) << "still running 30 s after SIGTERM: the message to the stalled terminal blocks";
  EXPECT_TRUE(ended->KilledBy(SIGTERM)) << ended->Describe();
}

// With standard error closed, nothing meant for it lands in a file the game
// opens: the recording holds only the recording, though the record of best
// games had something to say (it was damaged and set aside).
TEST(WaysOut, WithStandardErrorClosedTheRecordingHoldsOnlyTheRecording) {
  Game g;
  ASSERT_TRUE(g.pty.ok());
  std::filesystem::create_directories(g.StateHome() + "/flipline");
  std::ofstream(g.StateHome() + "/flipline/scores.txt") << "no record at all\n";
  SpawnOptions spawn;
  spawn.close_err = true;
  std::optional<Ended> ended = g.RunToTheEnd(g.TracedArgs({"--record", g.dir.File("rec"), "--ticks", "5"}), spawn);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
  ASSERT_EQ(KeptGames(g.StateHome()).size(), 1u) << "the game was not kept: nothing was said";
  std::string recording = testing::FileText(g.dir.File("rec"));
  EXPECT_EQ(recording.find("flipline:"), std::string::npos) << recording;
  KeyScript script;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(recording, script, error)) << error;
}

// A file that takes nothing: as the recording it is found before the
// terminal is touched (status 2); as the trace, found in play, said after
// the terminal is back, and a game that ended well ends with status 1.
TEST(WaysOut, AFileThatTakesNothingIsSaidAndEndsWithAStatus) {
  {
    Game g;
    ASSERT_TRUE(g.pty.ok());
    std::optional<Ended> ended = g.RunToTheEnd({"--seed", "5", "--record", "/dev/full"});
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->ExitedWith(2)) << ended->Describe();
    EXPECT_EQ(g.side->output(), "") << "the terminal was touched";
    EXPECT_EQ(g.err.Read(), "flipline: cannot write the recording '/dev/full': No space left on device\n");
  }
  {
    Game g;
    ASSERT_TRUE(g.pty.ok());
    SpawnOptions spawn;
    spawn.err_fd = g.pty.slave();
    std::optional<Ended> ended =
        g.RunToTheEnd({"--seed", "5", "--ticks", "5", "--trace", "T", "--trace-file", "/dev/full"}, spawn);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->ExitedWith(1)) << ended->Describe();
    ASSERT_TRUE(g.side->PumpToTheEnd(testing::kPatientMs));
    const std::string& out = g.side->output();
    std::size_t summary = out.find("flipline: ended in wave 1");
    std::size_t said = out.find("flipline: cannot write the trace '/dev/full': No space left on device");
    ASSERT_NE(said, std::string::npos) << Visible(out.substr(out.size() - std::min<std::size_t>(out.size(), 300)));
    EXPECT_LT(summary, said) << "said before the terminal was given back";
  }
}

// An output over the recording being replayed, under another name (a hard
// link), is refused before the terminal is touched; the recording is kept.
TEST(WaysOut, AnOutputOverTheRecordingBeingReplayedIsRefused) {
  Game g;
  ASSERT_TRUE(g.pty.ok());
  const std::string recording = "# seed 5\n3 hold U\n40 end\n";
  std::ofstream(g.dir.File("game.keys")) << recording;
  ASSERT_EQ(link(g.dir.File("game.keys").c_str(), g.dir.File("same.keys").c_str()), 0);
  std::optional<Ended> ended =
      g.RunToTheEnd({"--replay", g.dir.File("game.keys"), "--trace", "T", "--trace-file", g.dir.File("same.keys")});
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->ExitedWith(2)) << ended->Describe();
  EXPECT_EQ(g.side->output(), "");
  EXPECT_EQ(testing::FileText(g.dir.File("game.keys")), recording);
}

// What goes to standard output (the help, the best games, a headless run's
// trace and state) into a full disk or a closed output is an error with a
// message, not a success.
TEST(WaysOut, AFullOrClosedStandardOutputIsAnError) {
  const std::vector<std::vector<std::string>> commands = {{"--help"},
                                                          {"--version"},
                                                          {"--scores"},
                                                          {"--headless", "--ticks", "3", "--print", "state"},
                                                          {"--headless", "--ticks", "500", "--trace", "T,X,Y"}};
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  for (const auto& args : commands) {
    for (bool closed : {false, true}) {
      std::string what = args[0] + (args.size() > 1 ? " " + args.back() : "") + (closed ? ", closed" : ", full");
      testing::ErrorPipe err;
      ASSERT_TRUE(err.ok());
      SpawnOptions spawn;
      spawn.err_fd = err.writer();
      pid_t pid = SpawnGame(args, null_in, closed ? -1 : full, spawn);
      std::string said = err.Read();
      std::optional<Ended> ended = WaitForEnd(pid, 60000);
      ASSERT_TRUE(ended) << what;
      EXPECT_TRUE(ended->ExitedWith(1)) << what << ": " << ended->Describe();
      EXPECT_EQ(said, std::string("flipline: cannot write to standard output: ") +
                          (closed ? "Bad file descriptor" : "No space left on device") + "\n")
          << what;
    }
  }
  close(full);
  close(null_in);
}

// A terminal that cannot place its cursor is told so before it gets a single
// byte; one the database does not know is tried (it is asked at start-up).
TEST(WaysOut, ATerminalThatCannotPlaceItsCursorIsRefusedBeforeAnyEscapeCode) {
  for (const char* term : {"dumb", "no-such-terminal-anywhere"}) {
    Game g;
    ASSERT_TRUE(g.pty.ok());
    SpawnOptions spawn;
    spawn.env = {std::string("TERM=") + term};
    std::optional<Ended> ended = g.RunToTheEnd({"--seed", "5", "--ticks", "2"}, spawn);
    std::string said = g.err.Read();
    ASSERT_TRUE(ended) << term;
    if (std::string(term) == "dumb") {
      EXPECT_TRUE(ended->ExitedWith(2)) << ended->Describe();
      EXPECT_EQ(g.side->output(), "");
      EXPECT_TRUE(said.starts_with("flipline: this terminal (TERM=dumb) cannot move its cursor")) << said;
    } else {
      EXPECT_TRUE(ended->ExitedWith(0)) << term << ": " << ended->Describe() << " " << said;
    }
  }
}

}  // namespace
}  // namespace flipline

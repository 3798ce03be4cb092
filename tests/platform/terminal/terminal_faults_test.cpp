// The flipline binary in pseudo-terminals of the test's own, under what a
// terminal can do to a program: go away, stop taking output, end its input,
// or pour bytes into it. The game must end at once without spinning, or play
// on at its pace, and leave the terminal as it found it.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "platform/terminal/traits.h"
#include "pty_harness.h"

namespace flipline {
namespace {

using testing::CpuSeconds;
using testing::Ended;
using testing::LastTick;
using testing::MonotonicMs;
using testing::Pty;
using testing::Settings;
using testing::SleepMs;
using testing::SpawnGame;
using testing::SpawnOptions;
using testing::TempDir;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;

constexpr const char* kPausePrompt = "请按任意键继续";
constexpr const char* kOfferPrompt = "换否";

// At wave 0 the game sleeps 55 ms a tick.
constexpr double kTicksPerSecond = 1000.0 / 55;

// What the game gives back on a way out: the shell's screen.
std::string GiveBack(bool kitty) {
  TerminalTraits t;
  t.answered = true;
  t.kitty_keyboard = kitty;
  return GiveBackSequence(t);
}

// The last bytes the terminal got, for failure messages.
std::string Tail(const std::string& output) {
  return Visible(output.substr(output.size() - std::min<std::size_t>(output.size(), 160)));
}

// The game's last bytes are the give-back, then the one line on the game,
// which starts with `summary`, and nothing after it.
::testing::AssertionResult EndsWithGiveBackAndSummary(const std::string& output, const std::string& give_back,
                                                      const std::string& summary) {
  std::size_t at = output.rfind(give_back);
  if (at == std::string::npos) return ::testing::AssertionFailure() << "no give-back; the end: " << Tail(output);
  std::string rest = output.substr(at + give_back.size());
  if (!rest.starts_with(summary) || !rest.ends_with("\r\n") || rest.find('\n') != rest.size() - 1 ||
      rest.find_first_of("\x1b\x18") != std::string::npos) {
    return ::testing::AssertionFailure() << "after the give-back, not one line starting '" << summary
                                         << "': " << Visible(rest);
  }
  return ::testing::AssertionSuccess();
}

// Where the game is waiting when its terminal goes.
enum class Stage { kStartUp, kPlay, kPause, kOffer };

const char* Name(Stage s) {
  switch (s) {
    case Stage::kStartUp: return "start-up";
    case Stage::kPlay: return "play";
    case Stage::kPause: return "pause";
    case Stage::kOffer: return "talent offer";
  }
  return "?";
}

std::vector<std::string> GameArgs(const TempDir& dir, Stage stage = Stage::kPlay) {
  std::vector<std::string> args{"--seed", "5", "--trace", "T", "--trace-file", dir.File("trace")};
  if (stage == Stage::kOffer) {
    // The wave after the first boss opens with the talent offer.
    args.insert(args.end(), {"--set", "Win=2"});
  }
  return args;
}

// Pumps the terminal side until the game stands at stage; "" or why not.
std::string ReachStage(TerminalSide& side, const TempDir& dir, Stage stage) {
  std::string trace = dir.File("trace");
  switch (stage) {
    case Stage::kStartUp:
      if (!side.PumpUntil(10000, [&] { return side.Saw("\x1b[c"); })) return "no start-up questions";
      return "";
    case Stage::kPlay:
      if (!side.PumpUntil(10000, [&] { return LastTick(trace) >= 5; })) return "no ticks";
      return "";
    case Stage::kPause:
      if (!side.PumpUntil(10000, [&] { return LastTick(trace) >= 5; })) return "no ticks";
      side.Type(" ");
      if (!side.PumpUntil(10000, [&] { return side.Saw(kPausePrompt); })) {
        return "no pause; the terminal got at the end: " + Tail(side.output());
      }
      return "";
    case Stage::kOffer:
      if (!side.PumpUntil(10000, [&] { return side.Saw(kOfferPrompt); })) return "no talent offer";
      return "";
  }
  return "";
}

// The terminal goes away (its master side closed, as when the window or the
// connection is closed) wherever the game is waiting: it ends within a short
// time and burns no processor time on the way. With the terminal as its
// controlling terminal the game gets SIGHUP and ends by it; without, it
// finds the end of its input.
TEST(TerminalFaults, TheTerminalGoneEndsTheGameAtOnceWhereverItWaits) {
  for (bool controlling : {true, false}) {
    for (Stage stage : {Stage::kStartUp, Stage::kPlay, Stage::kPause, Stage::kOffer}) {
      std::string what =
          std::string(Name(stage)) + (controlling ? ", controlling terminal" : ", no controlling terminal");
      Pty pty;
      TempDir dir;
      ASSERT_TRUE(pty.ok());
      SpawnOptions spawn;
      spawn.controlling_terminal = controlling;
      pid_t pid = SpawnGame(GameArgs(dir, stage), pty.slave(), pty.slave(), spawn);
      TerminalSide::Options opts;
      opts.answers = stage != Stage::kStartUp;
      TerminalSide side(pty.master(), opts);
      std::string why = ReachStage(side, dir, stage);
      if (!why.empty()) {
        kill(pid, SIGKILL);
        WaitForEnd(pid, 5000);
        FAIL() << what << ": " << why;
      }
      double cpu_before = CpuSeconds(pid);
      long long start = MonotonicMs();
      side.Detach();
      pty.CloseMaster();
      std::optional<Ended> ended = WaitForEnd(pid, 10000);
      long long took = MonotonicMs() - start;
      ASSERT_TRUE(ended) << what << ": still running 10 s after the terminal went";
      std::printf("terminal gone (%s): ended after %lld ms, %.3f s of processor time meanwhile\n",
                  what.c_str(), took, ended->cpu_seconds - cpu_before);
      EXPECT_LT(took, 3000) << what;
      EXPECT_LT(ended->cpu_seconds - cpu_before, 0.5) << what;
      if (controlling) {
        EXPECT_TRUE(ended->KilledBy(SIGHUP)) << what << ": " << ended->Describe();
      } else {
        EXPECT_TRUE(ended->ExitedWith(1)) << what << ": " << ended->Describe();
      }
    }
  }
}

// Standard output and input on two terminals of their own, so that one can go
// while the other stays.
struct TwoTerminals {
  Pty in;
  Pty out;
  TempDir dir;
  pid_t pid = -1;
  std::string in_before, out_before;
  std::unique_ptr<TerminalSide> side;

  std::string Start(bool kitty) {
    if (!in.ok() || !out.ok()) return "no ptys";
    // The game sets the mode of its input's terminal only: output processing
    // is switched off here as it would be on one terminal for both.
    termios t{};
    tcgetattr(out.slave(), &t);
    t.c_oflag &= ~OPOST;
    tcsetattr(out.slave(), TCSANOW, &t);
    in_before = Settings(in.slave());
    out_before = Settings(out.slave());
    pid = SpawnGame(GameArgs(dir), in.slave(), out.slave());
    TerminalSide::Options opts;
    opts.kitty = kitty;
    side = std::make_unique<TerminalSide>(out.master(), in.master(), opts);
    std::string why = ReachStage(*side, dir, Stage::kPlay);
    if (!why.empty()) {
      kill(pid, SIGKILL);
      WaitForEnd(pid, 5000);
    }
    return why;
  }
};

// The terminal of standard output goes while input stays: the next frame
// fails, the game ends with status 1 at once, and the input's terminal gets
// its mode back.
TEST(TerminalFaults, OutputGoneEndsTheGameAndGivesTheInputItsModeBack) {
  TwoTerminals t;
  std::string why = t.Start(/*kitty=*/false);
  ASSERT_EQ(why, "");
  EXPECT_NE(Settings(t.in.slave()), t.in_before) << "the game did not take the terminal";
  double cpu_before = CpuSeconds(t.pid);
  long long start = MonotonicMs();
  t.side->Detach();
  t.out.CloseMaster();
  std::optional<Ended> ended = WaitForEnd(t.pid, 10000);
  long long took = MonotonicMs() - start;
  ASSERT_TRUE(ended) << "still running 10 s after its output went";
  std::printf("output gone: ended after %lld ms, %.3f s of processor time meanwhile\n", took,
              ended->cpu_seconds - cpu_before);
  EXPECT_TRUE(ended->ExitedWith(1)) << ended->Describe();
  EXPECT_LT(took, 3000);
  EXPECT_LT(ended->cpu_seconds - cpu_before, 0.5);
  EXPECT_EQ(Settings(t.in.slave()), t.in_before);
}

// Input ends (its terminal hung up) while output stays: the game ends with
// status 1 at once and the terminal it drew on gets the give-back: the
// cursor shown, the colours reset, the keyboard flags popped.
TEST(TerminalFaults, EndOfInputEndsTheGameAndGivesTheTerminalBack) {
  TwoTerminals t;
  std::string why = t.Start(/*kitty=*/true);
  ASSERT_EQ(why, "");
  ASSERT_EQ(t.side->state().kitty_pushed, 1) << "the game did not push the keyboard flags";
  double cpu_before = CpuSeconds(t.pid);
  long long start = MonotonicMs();
  t.side->DetachInput();
  t.in.CloseMaster();
  std::optional<Ended> ended = WaitForEnd(t.pid, 10000, t.side.get());
  long long took = MonotonicMs() - start;
  t.side->Pump(100);
  ASSERT_TRUE(ended) << "still running 10 s after its input ended";
  std::printf("end of input: ended after %lld ms, %.3f s of processor time meanwhile\n", took,
              ended->cpu_seconds - cpu_before);
  EXPECT_TRUE(ended->ExitedWith(1)) << ended->Describe();
  EXPECT_LT(took, 3000);
  EXPECT_LT(ended->cpu_seconds - cpu_before, 0.5);
  EXPECT_TRUE(EndsWithGiveBackAndSummary(t.side->output(), GiveBack(true),
                                         "flipline: terminal gone in wave 1 of 7: 0 deaths, level 1, "));
  const testing::TerminalState& st = t.side->state();
  EXPECT_TRUE(st.cursor_visible && st.colours_reset && st.kitty_pushed == 0 && !st.alternate) << st.Describe();
  EXPECT_EQ(st.alternate_entries, 1);
  EXPECT_EQ(Settings(t.out.slave()), t.out_before);
}

// A terminal that takes no more output (a stalled connection): the game
// blocks in a write, and SIGTERM must still end it, with the mode restored.
// Resizes make it draw full frames until the terminal's buffer is full.
// A terminal that takes output again while the game leaves gets the
// give-back, after a CAN that ends the sequence the cut frame left open;
// one that stays stalled gets nothing, and the game ends all the same.
TEST(TerminalFaults, AStopSignalEndsTheGameWhileTheTerminalTakesNoOutput) {
  for (bool recovers : {true, false}) {
    std::string what = recovers ? "the terminal recovers" : "the terminal stays stalled";
    Pty pty;
    TempDir dir;
    ASSERT_TRUE(pty.ok());
    std::string before = Settings(pty.slave());
    pid_t pid = SpawnGame(GameArgs(dir), pty.slave(), pty.slave());
    TerminalSide side(pty.master(), {});
    ASSERT_EQ(ReachStage(side, dir, Stage::kPlay), "") << what;
    side.StopReading(true);
    long last = LastTick(dir.File("trace"));
    long long still_since = MonotonicMs();
    long long give_up = MonotonicMs() + 30000;
    while (MonotonicMs() - still_since < 1000) {
      ASSERT_LT(MonotonicMs(), give_up) << what << ": the game kept ticking with its output not taken";
      kill(pid, SIGWINCH);
      SleepMs(20);
      long now = LastTick(dir.File("trace"));
      if (now != last) {
        last = now;
        still_since = MonotonicMs();
      }
    }
    long long start = MonotonicMs();
    kill(pid, SIGTERM);
    SleepMs(300);
    side.StopReading(!recovers);
    std::optional<Ended> ended = WaitForEnd(pid, 10000, &side);
    long long took = MonotonicMs() - start;
    side.StopReading(false);
    side.Pump(100);
    ASSERT_TRUE(ended) << what << ": SIGTERM did not end a game blocked in a write";
    std::printf("SIGTERM with output stalled (%s): ended after %lld ms\n", what.c_str(), took);
    EXPECT_TRUE(ended->KilledBy(SIGTERM)) << what << ": " << ended->Describe();
    EXPECT_LT(took, 5000) << what;
    EXPECT_EQ(Settings(pty.slave()), before) << what;
    if (recovers) {
      EXPECT_TRUE(EndsWithGiveBackAndSummary(side.output(), "\x18" + GiveBack(false), "flipline: ended by SIGTERM in wave 1 of 7: "));
      const testing::TerminalState& st = side.state();
      EXPECT_TRUE(st.cursor_visible && st.colours_reset && !st.alternate) << st.Describe();
    }
  }
}

// Standard output closed: no terminal to play on. The game says so and ends
// with status 2 before it touches the terminal of its input.
TEST(TerminalFaults, StandardOutputClosedIsRefusedWithTheTerminalUntouched) {
  Pty pty;
  TempDir dir;
  ASSERT_TRUE(pty.ok());
  std::string before = Settings(pty.slave());
  int err = open(dir.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(err, 0);
  SpawnOptions spawn;
  spawn.err_fd = err;
  pid_t pid = SpawnGame(GameArgs(dir), pty.slave(), -1, spawn);
  close(err);
  TerminalSide side(pty.master(), {});
  std::optional<Ended> ended = WaitForEnd(pid, 10000, &side);
  side.Pump(50);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(ended->ExitedWith(2)) << ended->Describe();
  std::ifstream f(dir.File("err"));
  std::string message((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("--headless"), std::string::npos) << message;
  EXPECT_EQ(side.output(), "");
  EXPECT_EQ(Settings(pty.slave()), before);
}

// One megabyte of random bytes typed while the game plays: it neither
// crashes nor stalls, ticks at its pace before, during and after, and Ctrl-C
// then gives the terminal back whole. The bytes the terminal driver turns
// into signals (Ctrl-C, Ctrl-\, Ctrl-Z) are left out: they would end or stop
// the game, as they should.
TEST(TerminalFaults, AFloodOfRandomBytesNeitherStopsTheTicksNorBreaksTheTerminal) {
  Pty pty;
  TempDir dir;
  ASSERT_TRUE(pty.ok());
  std::string before = Settings(pty.slave());
  std::string trace = dir.File("trace");
  SpawnOptions spawn;
  spawn.controlling_terminal = true;
  // Hit points to spare: the figure lives through the whole run.
  pid_t pid = SpawnGame({"--seed", "11", "--set", "Blomax=100000", "--trace", "T", "--trace-file", trace},
                        pty.slave(), pty.slave(), spawn);
  TerminalSide::Options opts;
  opts.kitty = true;
  TerminalSide side(pty.master(), opts);
  ASSERT_EQ(ReachStage(side, dir, Stage::kPlay), "");

  std::mt19937 rng(20260101);
  std::string flood;
  flood.reserve(1 << 20);
  while (flood.size() < (1u << 20)) {
    char c = static_cast<char>(rng() & 0xff);
    if (c == 0x03 || c == 0x1a || c == 0x1c) continue;
    flood += c;
  }

  // Ticks over a window of the given length; the flood is typed evenly over
  // the window when given.
  auto window = [&](int ms, const std::string* bytes) {
    long first = LastTick(trace);
    long long start = MonotonicMs();
    std::size_t sent = 0;
    while (MonotonicMs() - start < ms || (bytes != nullptr && (sent < bytes->size() || side.pending() > 0))) {
      if (MonotonicMs() - start > ms + 30000) break;
      if (bytes != nullptr) {
        std::size_t due = std::min(bytes->size(),
                                   bytes->size() * static_cast<std::size_t>(MonotonicMs() - start) / ms);
        if (due > sent) {
          side.Type(std::string_view(*bytes).substr(sent, due - sent));
          sent = due;
        }
      }
      side.Pump(20);
    }
    double seconds = static_cast<double>(MonotonicMs() - start) / 1000;
    return std::make_pair(LastTick(trace) - first, seconds);
  };
  auto [ticks_before, s_before] = window(3000, nullptr);
  std::size_t typed_before = side.typed();
  auto [ticks_during, s_during] = window(3000, &flood);
  std::size_t flooded = side.typed() - typed_before;
  auto [ticks_after, s_after] = window(3000, nullptr);
  std::printf("flood: ticks %ld in %.2f s before, %ld in %.2f s during (%zu bytes), %ld in %.2f s after; "
              "the pace is %.1f ticks a second\n",
              ticks_before, s_before, ticks_during, s_during, flooded, ticks_after, s_after, kTicksPerSecond);
  EXPECT_EQ(flooded, flood.size()) << "the game stopped reading its input";
  EXPECT_LT(s_during, 10.0) << "the flood took long to be read";
  for (auto [what, ticks, seconds] : {std::tuple{"before", ticks_before, s_before},
                                      std::tuple{"during", ticks_during, s_during},
                                      std::tuple{"after", ticks_after, s_after}}) {
    double expected = kTicksPerSecond * seconds;
    // Wide: a loaded machine ticks slower; no machine ticks faster.
    EXPECT_GE(static_cast<double>(ticks), 0.4 * expected) << what << " the flood";
    EXPECT_LE(static_cast<double>(ticks), 1.1 * expected + 2) << what << " the flood";
  }

  side.Type("\x03");
  std::optional<Ended> ended = WaitForEnd(pid, 10000, &side);
  side.Pump(100);
  ASSERT_TRUE(ended) << "Ctrl-C did not end the game after the flood";
  EXPECT_TRUE(ended->KilledBy(SIGINT)) << ended->Describe();
  EXPECT_TRUE(EndsWithGiveBackAndSummary(side.output(), GiveBack(true), "flipline: quit in wave 1 of 7: "));
  const testing::TerminalState& st = side.state();
  EXPECT_TRUE(st.cursor_visible && st.colours_reset && st.kitty_pushed == 0 && !st.alternate) << st.Describe();
  EXPECT_EQ(st.kitty_pushes, 1);
  EXPECT_EQ(st.alternate_entries, 1);
  EXPECT_EQ(Settings(pty.slave()), before);
}

}  // namespace
}  // namespace flipline

// The flipline binary in pseudo-terminals of the test's own, under what a
// terminal can do to a program: go away, stop taking output, end its input,
// or pour bytes into it. The game must end at once without spinning, or play
// on at its pace, and leave the terminal as it found it. Nothing here hangs
// on how fast a busy machine runs the game: each step waits (patiently) for
// something that, once there, stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "platform/posix/pty_harness.h"
#include "platform/terminal/title.h"
#include "platform/terminal/traits.h"

namespace flipline {
namespace {

using testing::CpuSeconds;
using testing::Ended;
using testing::kPatientMs;
using testing::LastTick;
using testing::MonotonicMs;
using testing::Pty;
using testing::Settings;
using testing::SleepMs;
using testing::SpawnGame;
using testing::SpawnOptions;
using testing::Stopped;
using testing::TempDir;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;
using testing::WaitsInAWriteToItsOutput;

constexpr const char* kPausePrompt = "请按任意键继续";
constexpr const char* kOfferPrompt = "换否";

// At wave 0 the game sleeps 55 ms a tick.
constexpr double kTicksPerSecond = 1000.0 / 55;

// What the game gives back on a way out: the shell's screen, and its title
// where the TERM the games are started with takes one.
std::string GiveBack(bool kitty, bool sync = false) {
  TerminalTraits t;
  t.answered = true;
  t.kitty_keyboard = kitty;
  t.sync_output = sync;
  const char* term = std::getenv("TERM");
  t.title = term != nullptr && TakesTitle(term);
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
      if (!side.PumpUntil(kPatientMs, [&] { return side.Saw("\x1b[c"); })) return "no start-up questions";
      return "";
    case Stage::kPlay:
      if (!side.PumpUntil(kPatientMs, [&] { return LastTick(trace) >= 5; })) return "no ticks";
      return "";
    case Stage::kPause:
      if (!side.PumpUntil(kPatientMs, [&] { return LastTick(trace) >= 5; })) return "no ticks";
      side.Type(" ");
      if (!side.PumpUntil(kPatientMs, [&] { return side.Saw(kPausePrompt); })) {
        return "no pause; the terminal got at the end: " + Tail(side.output());
      }
      return "";
    case Stage::kOffer:
      if (!side.PumpUntil(kPatientMs, [&] { return side.Saw(kOfferPrompt); })) return "no talent offer";
      return "";
  }
  return "";
}

// The processor time a game may use between the moment its terminal goes
// and its end: a game that notices at once uses a few milliseconds (more
// under the sanitizers), one that spins on the dead terminal uses all it
// can get. Processor time, not time on the clock: a busy machine makes the
// game wait longer for the processor, not use more of it.
constexpr double kMostSecondsToEnd = 0.5;

// The terminal goes away (its master side closed, as when the window or the
// connection is closed) wherever the game is waiting: it ends by itself, at
// once (it plays no tick after the one it was in) and burns no processor
// time on the way. With the terminal as its controlling terminal the game
// gets SIGHUP and ends by it; without, it finds the end of its input.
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
      opts.start = true;
      TerminalSide side(pty.master(), opts);
      std::string why = ReachStage(side, dir, stage);
      if (!why.empty()) {
        kill(pid, SIGKILL);
        WaitForEnd(pid, kPatientMs);
        FAIL() << what << ": " << why;
      }
      double cpu_before = CpuSeconds(pid);
      long long start = MonotonicMs();
      side.Detach();
      pty.CloseMaster();
      // Read after the terminal went: the game may finish the tick it was in.
      long ticked = LastTick(dir.File("trace"));
      std::optional<Ended> ended = WaitForEnd(pid, kPatientMs);
      long long took = MonotonicMs() - start;
      ASSERT_TRUE(ended) << what << ": still running " << kPatientMs / 1000 << " s after the terminal went";
      std::printf("terminal gone (%s): ended after %lld ms, %.3f s of processor time meanwhile\n", what.c_str(), took,
                  ended->cpu_seconds - cpu_before);
      EXPECT_LE(LastTick(dir.File("trace")), ticked + 1) << what << ": the game ticked on after its terminal went";
      EXPECT_LT(ended->cpu_seconds - cpu_before, kMostSecondsToEnd) << what;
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
    opts.start = true;
    side = std::make_unique<TerminalSide>(out.master(), in.master(), opts);
    std::string why = ReachStage(*side, dir, Stage::kPlay);
    if (!why.empty()) {
      kill(pid, SIGKILL);
      WaitForEnd(pid, kPatientMs);
    }
    return why;
  }
};

// The terminal of standard output goes while input stays: the next frame
// fails, the game ends with status 1 at once (no tick after the one it was
// in), and the input's terminal gets its mode back.
TEST(TerminalFaults, OutputGoneEndsTheGameAndGivesTheInputItsModeBack) {
  TwoTerminals t;
  std::string why = t.Start(/*kitty=*/false);
  ASSERT_EQ(why, "");
  EXPECT_NE(Settings(t.in.slave()), t.in_before) << "the game did not take the terminal";
  double cpu_before = CpuSeconds(t.pid);
  long long start = MonotonicMs();
  t.side->Detach();
  t.out.CloseMaster();
  long ticked = LastTick(t.dir.File("trace"));
  std::optional<Ended> ended = WaitForEnd(t.pid, kPatientMs);
  long long took = MonotonicMs() - start;
  ASSERT_TRUE(ended) << "still running " << kPatientMs / 1000 << " s after its output went";
  std::printf("output gone: ended after %lld ms, %.3f s of processor time meanwhile\n", took,
              ended->cpu_seconds - cpu_before);
  EXPECT_TRUE(ended->ExitedWith(1)) << ended->Describe();
  EXPECT_LE(LastTick(t.dir.File("trace")), ticked + 1) << "the game ticked on after its output went";
  EXPECT_LT(ended->cpu_seconds - cpu_before, kMostSecondsToEnd);
  EXPECT_EQ(Settings(t.in.slave()), t.in_before);
}

// Input ends (its terminal hung up) while output stays: the game ends with
// status 1 at once (no tick after the one it was in) and the terminal it
// drew on gets the give-back: the cursor shown, the colours reset, the
// keyboard flags popped.
TEST(TerminalFaults, EndOfInputEndsTheGameAndGivesTheTerminalBack) {
  TwoTerminals t;
  std::string why = t.Start(/*kitty=*/true);
  ASSERT_EQ(why, "");
  ASSERT_EQ(t.side->state().kitty_pushed, 1) << "the game did not push the keyboard flags";
  double cpu_before = CpuSeconds(t.pid);
  long long start = MonotonicMs();
  t.side->DetachInput();
  t.in.CloseMaster();
  long ticked = LastTick(t.dir.File("trace"));
  std::optional<Ended> ended = WaitForEnd(t.pid, kPatientMs, t.side.get());
  long long took = MonotonicMs() - start;
  ASSERT_TRUE(ended) << "still running " << kPatientMs / 1000 << " s after its input ended";
  ASSERT_TRUE(t.side->PumpToTheEnd(kPatientMs)) << "the terminal did not get all the game wrote";
  std::printf("end of input: ended after %lld ms, %.3f s of processor time meanwhile\n", took,
              ended->cpu_seconds - cpu_before);
  EXPECT_TRUE(ended->ExitedWith(1)) << ended->Describe();
  EXPECT_LE(LastTick(t.dir.File("trace")), ticked + 1) << "the game ticked on after its input ended";
  EXPECT_LT(ended->cpu_seconds - cpu_before, kMostSecondsToEnd);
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
// The terminal reports synchronized output, so that every whole frame ends
// with the end of its update and a cut one is known.
TEST(TerminalFaults, AStopSignalEndsTheGameWhileTheTerminalTakesNoOutput) {
  for (bool recovers : {true, false}) {
    std::string what = recovers ? "the terminal recovers" : "the terminal stays stalled";
    Pty pty;
    TempDir dir;
    ASSERT_TRUE(pty.ok());
    std::string before = Settings(pty.slave());
    pid_t pid = SpawnGame(GameArgs(dir), pty.slave(), pty.slave());
    TerminalSide::Options opts;
    opts.sync = true;
    opts.start = true;
    TerminalSide side(pty.master(), opts);
    ASSERT_EQ(ReachStage(side, dir, Stage::kPlay), "") << what;
    side.StopReading(true);
    long long give_up = MonotonicMs() + kPatientMs;
    while (!WaitsInAWriteToItsOutput(pid)) {
      ASSERT_LT(MonotonicMs(), give_up) << what << ": the game never waited in a write with its output not taken";
      kill(pid, SIGWINCH);
      SleepMs(20);
    }
    // A resize on its way may wake it once more; after it, nothing does.
    give_up = MonotonicMs() + kPatientMs;
    do {
      ASSERT_LT(MonotonicMs(), give_up) << what << ": the game left its write";
      SleepMs(20);
    } while (!WaitsInAWriteToItsOutput(pid));
    long long start = MonotonicMs();
    if (recovers) {
      // Stopped in its write, the game finds SIGTERM come and the terminal
      // taking output again when it goes on: it leaves while the terminal
      // takes output.
      kill(pid, SIGSTOP);
      give_up = MonotonicMs() + kPatientMs;
      while (!Stopped(pid)) {
        ASSERT_LT(MonotonicMs(), give_up) << what << ": SIGSTOP did not stop the game";
        SleepMs(5);
      }
      kill(pid, SIGTERM);
      side.StopReading(false);
      kill(pid, SIGCONT);
    } else {
      kill(pid, SIGTERM);
    }
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    long long took = MonotonicMs() - start;
    side.StopReading(false);
    ASSERT_TRUE(ended) << what << ": SIGTERM did not end a game blocked in a write";
    ASSERT_TRUE(side.PumpToTheEnd(kPatientMs)) << what << ": the terminal did not get all the game wrote";
    EXPECT_TRUE(ended->KilledBy(SIGTERM)) << what << ": " << ended->Describe();
    EXPECT_EQ(Settings(pty.slave()), before) << what;
    if (!recovers) {
      std::printf("SIGTERM with output stalled (%s): ended after %lld ms\n", what.c_str(), took);
      continue;
    }
    const std::string& out = side.output();
    ASSERT_TRUE(EndsWithGiveBackAndSummary(out, GiveBack(false, true), "flipline: ended by SIGTERM in wave 1 of 7: "));
    std::size_t at = out.rfind(GiveBack(false, true));
    bool can = at > 0 && out[at - 1] == '\x18';
    // The signal cuts the frame it came in, unless none of that frame had
    // gone yet.
    bool cut = !out.substr(0, can ? at - 1 : at).ends_with("\x1b[?2026l");
    std::printf("SIGTERM with output stalled (%s): ended after %lld ms, %s\n", what.c_str(), took,
                cut ? "a frame cut" : "between two frames");
    EXPECT_EQ(can, cut) << (cut ? "no CAN ended the cut frame's open sequence" : "a CAN with no frame cut");
    const testing::TerminalState& st = side.state();
    EXPECT_TRUE(st.cursor_visible && st.colours_reset && !st.alternate && !st.synchronized) << st.Describe();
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
  TerminalSide side(pty.master(), {.start = true});
  std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
  ASSERT_TRUE(ended);
  ASSERT_TRUE(side.PumpToTheEnd(kPatientMs));
  EXPECT_TRUE(ended->ExitedWith(2)) << ended->Describe();
  std::ifstream f(dir.File("err"));
  std::string message((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("--headless"), std::string::npos) << message;
  EXPECT_EQ(side.output(), "");
  EXPECT_EQ(Settings(pty.slave()), before);
}

// One megabyte of random bytes typed while the game plays: it neither
// crashes nor stalls, keeps ticking while it reads them (the flood goes in
// by parts, and the game ticks after each) and goes on after; Ctrl-C then
// gives the terminal back whole. (That input never cuts a tick's sleep
// short is tried on the virtual clock of terminal_io_test.cpp.) The bytes the
// terminal driver turns into signals (Ctrl-C, Ctrl-\, Ctrl-Z) are left out:
// they would end or stop the game, as they should; so is y, the answer that
// ends it after a q or an Escape. The help and the question open and close
// all through the flood, and the game ticks between them.
TEST(TerminalFaults, AFloodOfRandomBytesNeitherStopsTheTicksNorBreaksTheTerminal) {
  Pty pty;
  TempDir dir;
  ASSERT_TRUE(pty.ok());
  std::string before = Settings(pty.slave());
  std::string trace = dir.File("trace");
  SpawnOptions spawn;
  spawn.controlling_terminal = true;
  // Hit points to spare: the figure lives through the whole run.
  pid_t pid = SpawnGame({"--seed", "11", "--set", "Blomax=100000", "--trace", "T", "--trace-file", trace}, pty.slave(),
                        pty.slave(), spawn);
  TerminalSide::Options opts;
  opts.kitty = true;
  opts.start = true;
  TerminalSide side(pty.master(), opts);
  ASSERT_EQ(ReachStage(side, dir, Stage::kPlay), "");

  std::mt19937 rng(20260101);
  std::string flood;
  flood.reserve(1 << 20);
  while (flood.size() < (1u << 20)) {
    char c = static_cast<char>(rng() & 0xff);
    if (c == 0x03 || c == 0x1a || c == 0x1c || c == 'y' || c == 'Y') continue;
    flood += c;
  }

  constexpr std::size_t kParts = 32;
  std::size_t typed_before = side.typed();  // the answers to the start-up questions
  long long start = MonotonicMs();
  long first = LastTick(trace);
  for (std::size_t part = 0; part < kParts; ++part) {
    long at = LastTick(trace);
    std::size_t from = flood.size() * part / kParts;
    side.Type(std::string_view(flood).substr(from, flood.size() * (part + 1) / kParts - from));
    ASSERT_TRUE(side.PumpUntil(kPatientMs, [&] { return side.pending() == 0 && LastTick(trace) > at; }))
        << "part " << part + 1 << " of " << kParts << " of the flood: "
        << (side.pending() > 0 ? "the game stopped reading its input" : "the game stopped ticking");
  }
  long ticks = LastTick(trace) - first;
  double seconds = static_cast<double>(MonotonicMs() - start) / 1000;
  std::printf("flood: %zu bytes in %zu parts, %ld ticks in %.2f s (the pace is %.1f ticks a second)\n",
              side.typed() - typed_before, kParts, ticks, seconds, kTicksPerSecond);
  EXPECT_EQ(side.typed() - typed_before, flood.size());
  long after = LastTick(trace);
  EXPECT_TRUE(side.PumpUntil(kPatientMs, [&] { return LastTick(trace) >= after + 5; })) << "no ticks after the flood";

  side.Type("\x03");
  std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
  ASSERT_TRUE(ended) << "Ctrl-C did not end the game after the flood";
  ASSERT_TRUE(side.PumpToTheEnd(kPatientMs)) << "the terminal did not get all the game wrote";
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

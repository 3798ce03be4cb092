// The real terminal adapter in a pseudo-terminal of the test's own: each case
// runs in a child process, whose terminal the test reads from the master side.
#include "platform/posix/tty.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/posix/pty_harness.h"
#include "platform/posix/terminal_device.h"
#include "platform/terminal/escapes.h"
#include "platform/terminal/traits.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::kPatientMs;
using testing::Pty;
using testing::RunInChild;
using testing::Settings;
using testing::SleepMs;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;

// What the game takes and gives back in a terminal with the kitty protocol.
TerminalTraits KittyTraits() {
  TerminalTraits t;
  t.answered = true;
  t.kitty_keyboard = true;
  return t;
}

volatile int g_never = -1;

// Deep enough to run out of any stack: a frame of 4 KiB whose call is no
// tail call.
int Overflow(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == g_never) return 0;
  return Overflow(depth + 1) + frame[0];
}

TEST(Tty, ACrashByStackOverflowStillGivesTheTerminalBack) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  std::string before = Settings(pty.slave());
  TerminalTraits traits = KittyTraits();
  std::string take = TakeSequence(traits);
  std::string give_back = GiveBackSequence(traits);
  pid_t pid = RunInChild(pty.slave(), pty.slave(), [&] {
    Tty tty;
    tty.SetSequences(take, give_back);
    tty.Write(std::string(kEnterAlternateScreen) + take);
    return Overflow(0);
  });
  TerminalSide side(pty.master(), {});
  std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
  ASSERT_TRUE(ended) << "still running";
  ASSERT_TRUE(side.PumpToTheEnd(kPatientMs)) << "the terminal did not get all the game wrote";
  EXPECT_TRUE(ended->KilledBy(SIGSEGV)) << ended->Describe();
  EXPECT_TRUE(side.EndsWith("\x18" + give_back)) << "the terminal got: " << Visible(side.output());
  EXPECT_TRUE(side.state().cursor_visible && side.state().kitty_pushed == 0 && !side.state().alternate)
      << side.state().Describe();
  EXPECT_EQ(side.state().alternate_entries, 1);
  EXPECT_EQ(Settings(pty.slave()), before) << "the terminal was left in raw mode";
}

// A crash at each step of putting a new restore in place finds one restore
// whole: the one in force before up to the step that puts the new one in
// force, the new one from there on, never a mix, a part, or one older than
// the one before. The first restore after the constructor's and the two
// after it fill both slots in turn, the last one over a longer restore.
int g_crash_at_arm = -1;
int g_crash_at_step = -1;
int g_arms_seen = 0;
void CrashAtStep(int step) {
  if (step == 0) ++g_arms_seen;
  if (g_arms_seen == g_crash_at_arm && step == g_crash_at_step) raise(SIGBUS);
}

TEST(Tty, ACrashAtEveryStepOfEveryRearmFindsTheRestoreBeforeOrTheNewOneWhole) {
  const std::string first = GiveBackSequence(TerminalTraits{});  // the constructor's
  const struct {
    char name;
    std::string bytes;
  } restores[] = {
      {'o', first},
      {'a', "\x1b[0m" + std::string(12, 'a') + "\x1b[?25h"},
      {'b', "\x1b[0m" + std::string(20, 'b') + "\x1b[?25h"},
      {'c', "\x1b[0m" + std::string(5, 'c') + "\x1b[?25h"},
  };
  constexpr int kNoSuchStep = 7;
  auto name_of = [&](const std::string& out) {
    for (const auto& r : restores) {
      if (out == "\x18" + r.bytes) return r.name;
    }
    return '?';
  };
  for (int arm = 1; arm < static_cast<int>(std::size(restores)); ++arm) {
    const char before = restores[arm - 1].name;
    const char after = restores[arm].name;
    std::string found;  // per step: the restore the crash wrote
    for (int step = 0;; ++step) {
      ASSERT_LT(step, 1000) << "re-arm " << arm << ": the steps never end";
      Pty pty;
      ASSERT_TRUE(pty.ok());
      pid_t pid = RunInChild(pty.slave(), pty.slave(), [&] {
        Tty tty;
        g_crash_at_arm = arm;
        g_crash_at_step = step;
        SetArmStepHook(CrashAtStep);
        for (int i = 1; i < static_cast<int>(std::size(restores)); ++i) tty.SetSequences("", restores[i].bytes);
        return kNoSuchStep;
      });
      TerminalSide side(pty.master(), {});
      std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
      ASSERT_TRUE(ended) << "re-arm " << arm << ", step " << step << ": still running";
      if (ended->ExitedWith(kNoSuchStep)) break;
      ASSERT_TRUE(ended->KilledBy(SIGBUS)) << "re-arm " << arm << ", step " << step << ": " << ended->Describe();
      ASSERT_TRUE(side.PumpToTheEnd(kPatientMs)) << "re-arm " << arm << ", step " << step;
      char name = name_of(side.output());
      ASSERT_NE(name, '?') << "re-arm " << arm << ", step " << step << ": the crash gave " << Visible(side.output());
      found += name;
    }
    // Every byte of the new restore is a step of its own; only the last step
    // finds it in force.
    EXPECT_GE(found.size(), restores[arm].bytes.size() + 1) << "re-arm " << arm;
    EXPECT_EQ(found, std::string(found.empty() ? 0 : found.size() - 1, before) + after)
        << "re-arm " << arm << ": the restores the crashes found, step by step";
  }
}

// A crash before the game knows its terminal (while it asks the start-up
// questions) gives back what any terminal takes: the restore the
// constructor arms, whole, and the mode. The child stands still between
// its mark and any restore of its own.
TEST(Tty, ACrashBeforeTheFirstRestoreOfTheGameFindsTheConstructorsWhole) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  std::string before = Settings(pty.slave());
  int never[2];
  ASSERT_EQ(pipe(never), 0);
  pid_t pid = RunInChild(pty.slave(), pty.slave(), [&] {
    close(never[1]);
    Tty tty;
    tty.Write("R");
    char byte;
    while (read(never[0], &byte, 1) < 0) {
    }
    tty.SetSequences("", "\x1b[0m" + std::string(20, 'b') + "\x1b[?25h");
    return 0;
  });
  close(never[0]);
  TerminalSide side(pty.master(), {});
  bool started = side.PumpUntil(kPatientMs, [&] { return side.Saw("R"); });
  kill(pid, SIGBUS);
  std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
  close(never[1]);
  ASSERT_TRUE(started) << "no start";
  ASSERT_TRUE(ended) << "still running after SIGBUS";
  ASSERT_TRUE(ended->KilledBy(SIGBUS)) << ended->Describe();
  ASSERT_TRUE(side.PumpToTheEnd(kPatientMs));
  EXPECT_EQ(Visible(side.output()), Visible("R\x18" + GiveBackSequence(TerminalTraits{})));
  EXPECT_EQ(Settings(pty.slave()), before) << "the terminal was left in raw mode";
}

// The same at moments the scheduler picks: a crash signal from outside while
// the restore is put in place again and again. The child's mark comes once
// its own restores are in place, so that every crash comes after the
// constructor's restore has gone; each try is checked, and the first
// restore that is not one of the child's, whole, fails the test.
TEST(Tty, ACrashWhileTheRestoreIsRearmedFindsOneWhole) {
  const std::string a = "\x1b[0m" + std::string(120, 'a') + "\x1b[?25h";
  const std::string b = "\x1b[0m" + std::string(200, 'b') + "\x1b[?25h";
  constexpr int kTries = 40;
  for (int round = 0; round < kTries; ++round) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid = RunInChild(pty.slave(), pty.slave(), [&] {
      Tty tty;
      tty.SetSequences("", a);
      tty.SetSequences("", b);
      tty.Write("R");
      for (;;) {
        tty.SetSequences("", a);
        tty.SetSequences("", b);
      }
      return 0;
    });
    TerminalSide side(pty.master(), {});
    ASSERT_TRUE(side.PumpUntil(kPatientMs, [&] { return side.Saw("R"); })) << "try " << round << ": no start";
    // Only varies the moment: any moment after the mark is right.
    SleepMs(1 + round % 7);
    kill(pid, SIGBUS);
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended) << "try " << round << ": still running after SIGBUS";
    ASSERT_TRUE(ended->KilledBy(SIGBUS)) << "try " << round << ": " << ended->Describe();
    ASSERT_TRUE(side.PumpToTheEnd(kPatientMs)) << "try " << round;
    std::string out = side.output().substr(1);
    ASSERT_TRUE(out == "\x18" + a || out == "\x18" + b)
        << "try " << round + 1 << " of " << kTries << ": the crash gave the terminal " << Visible(out);
  }
}

// The signal comes after the last look at the flags and before the wait:
// the wait ends at once instead of sleeping through its time-out. The waits
// here have none: one that the signal did not end would never end. Once
// woken, a wait without a signal waits again: the last one here ends only
// with the key the test types once the child says it waits.
TEST(Tty, ASignalJustBeforeAWaitEndsTheWaitAtOnce) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int report[2], waiting[2];
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(waiting), 0);
  pid_t pid = RunInChild(pty.slave(), pty.slave(), [&] {
    close(report[0]);
    close(waiting[0]);
    Tty tty;
    std::string lines;
    struct Case {
      int sig;
      const char* name;
    };
    for (Case c :
         {Case{SIGWINCH, "SIGWINCH"}, Case{SIGTSTP, "SIGTSTP"}, Case{SIGCONT, "SIGCONT"}, Case{SIGINT, "SIGINT"}}) {
      raise(c.sig);
      std::string in;
      TerminalPort::ReadStatus status = tty.Read(-1, in);
      PortEvents e = tty.TakeEvents();
      bool seen = c.sig == SIGWINCH  ? e.resized
                  : c.sig == SIGTSTP ? e.suspend
                  : c.sig == SIGCONT ? e.continued
                                     : e.stop_signal == SIGINT;
      lines += std::string(c.name) + " " + (status == TerminalPort::ReadStatus::kNothing ? "nothing" : "other") + " " +
               (seen ? "seen" : "unseen") + "\n";
    }
    // Woken by the signals, the waits are done with them: this one ends
    // with the key.
    if (write(waiting[1], "w", 1) != 1) return 4;
    std::string in;
    TerminalPort::ReadStatus status = tty.Read(-1, in);
    lines += "quiet " + std::string(status == TerminalPort::ReadStatus::kData ? "data" : "other") + " '" + in + "'\n";
    ssize_t n = write(report[1], lines.data(), lines.size());
    return n == static_cast<ssize_t>(lines.size()) ? 0 : 4;
  });
  close(report[1]);
  close(waiting[1]);
  TerminalSide side(pty.master(), {});
  pollfd p{waiting[0], POLLIN, 0};
  bool came = poll(&p, 1, kPatientMs) == 1;
  close(waiting[0]);
  if (!came) {
    kill(pid, SIGKILL);
    WaitForEnd(pid, kPatientMs);
    close(report[0]);
    FAIL() << "the child never came to its last wait: a wait that a signal just before it should have ended";
  }
  side.Type("q");
  std::optional<Ended> ended = WaitForEnd(pid, 2 * kPatientMs, &side);
  std::string lines = testing::ReadToEnd(report[0]);
  close(report[0]);
  ASSERT_TRUE(ended) << "still running: a wait that the signal just before it should have ended";
  EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
  std::istringstream in(lines);
  int cases = 0;
  std::string name, quiet;
  while (in >> name) {
    if (name == "quiet") {
      std::string status, got;
      in >> status >> got;
      quiet = status + " " + got;
      continue;
    }
    ++cases;
    std::string status, seen;
    in >> status >> seen;
    EXPECT_EQ(status, "nothing") << name;
    EXPECT_EQ(seen, "seen") << name;
  }
  EXPECT_EQ(cases, 4) << lines;
  EXPECT_EQ(quiet, "data 'q'") << "a wait without a signal did not wait for the key";
}

// Standard input whose settings cannot be read: a message and status 1, and
// neither the terminal on standard output nor the signals touched.
TEST(Tty, SettingsThatCannotBeReadEndThePlayBeforeItTouchesTheTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  int null_in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null_in, 0);
  pid_t pid = RunInChild(null_in, pty.slave(), [&] {
    close(err[0]);
    dup2(err[1], STDERR_FILENO);
    const int signals[] = {SIGINT, SIGTERM, SIGWINCH, SIGSEGV};
    struct sigaction before[4], after[4];
    for (int i = 0; i < 4; ++i) sigaction(signals[i], nullptr, &before[i]);
    PlayOptions opts;
    int status = PlayInTerminal(opts);
    for (int i = 0; i < 4; ++i) {
      sigaction(signals[i], nullptr, &after[i]);
      if (after[i].sa_handler != before[i].sa_handler) return 40 + i;
    }
    return status;
  });
  close(err[1]);
  close(null_in);
  TerminalSide side(pty.master(), {});
  std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
  std::string message = testing::ReadToEnd(err[0]);
  close(err[0]);
  ASSERT_TRUE(ended) << "still running";
  ASSERT_TRUE(side.PumpToTheEnd(kPatientMs));
  EXPECT_TRUE(ended->ExitedWith(1)) << ended->Describe() << " (40 and up: a signal's handler was changed)";
  EXPECT_NE(message.find("flipline: cannot read the terminal's settings: "), std::string::npos) << message;
  EXPECT_EQ(side.output(), "") << "written to the terminal: " << Visible(side.output());
}

// A set that the game cannot take (the command line checks every set, so
// this is a fault of the program): a message and status 2, before anything
// is written to the terminal or a file is opened.
TEST(Tty, ASetThatCannotBeAppliedEndsThePlayBeforeItTouchesTheTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  char trace_name[] = "/tmp/flipline-trace-XXXXXX";
  int trace_fd = mkstemp(trace_name);
  ASSERT_GE(trace_fd, 0);
  close(trace_fd);
  unlink(trace_name);
  pid_t pid = RunInChild(pty.slave(), pty.slave(), [&] {
    close(err[0]);
    dup2(err[1], STDERR_FILENO);
    PlayOptions opts;
    opts.sets = {"Blomax=250", "Win=7"};
    opts.last_tick = 1;
    opts.trace_file = trace_name;
    return PlayInTerminal(opts);
  });
  close(err[1]);
  TerminalSide side(pty.master(), {});
  std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
  ASSERT_TRUE(ended) << "still running";
  ASSERT_TRUE(side.PumpToTheEnd(kPatientMs));
  std::string message = testing::ReadToEnd(err[0]);
  close(err[0]);
  bool trace_written = unlink(trace_name) == 0;
  ASSERT_TRUE(ended) << "still running";
  EXPECT_TRUE(ended->ExitedWith(2)) << ended->Describe();
  EXPECT_EQ(message, "flipline: --set Win takes a whole number from 0 to 6, not '7'\n");
  EXPECT_EQ(side.output(), "") << "written to the terminal: " << Visible(side.output());
  EXPECT_FALSE(trace_written) << "the trace file was opened";
}

}  // namespace
}  // namespace flipline

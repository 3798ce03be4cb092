#include "platform/posix/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/exit_status.h"
#include "platform/terminal/escapes.h"
#include "platform/terminal/traits.h"

namespace flipline {

// The shared part names the signals by their numbers; these are the
// system's.
static_assert(SIGHUP == kSignalHangUp && SIGINT == kSignalInterrupt && SIGQUIT == kSignalQuit &&
              SIGTERM == kSignalTerminate);

namespace {

termios g_saved;
termios g_raw;

volatile sig_atomic_t g_stop_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;

// Every handler also writes a byte into this pipe, which Read polls with the
// input: a signal that comes just before a wait ends the wait at once. Made
// once and never closed, so a late handler never writes into a descriptor
// that has since been given to something else.
int g_wake[2] = {-1, -1};

// The restore for crash signals: built beforehand, written with one write.
// Two slots, so that a crash while one is being filled finds the other one
// whole. g_armed_slot names the slot in force (-1: none); it is set only
// after the slot's bytes, behind a signal fence, so that the handler never
// sees the slot before its bytes.
constexpr std::size_t kMostCrashBytes = 256;
struct CrashBytes {
  char bytes[kMostCrashBytes];
  std::size_t len;
};
CrashBytes g_crash[2];
std::atomic<int> g_armed_slot{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the crash handler reads g_armed_slot");

// Null in the game; a test's hook, called at every step of Arm.
void (*g_arm_step_hook)(int step) = nullptr;

void ArmStep(int step) {
  if (g_arm_step_hook != nullptr) g_arm_step_hook(step);
}

// The crash handlers run here: a crash by stack overflow has no stack left
// to run them on.
constexpr std::size_t kAltStackBytes = 64 * 1024;
alignas(16) char g_alt_stack[kAltStackBytes];

// How long the bytes of a way out may wait for a terminal that takes no
// output (a stalled connection) before the mode is restored without them.
constexpr int kLeaveWaitMs = 1000;

void Wake() {
  if (g_wake[1] < 0) return;
  int saved = errno;
  char byte = 0;
  ssize_t n = write(g_wake[1], &byte, 1);  // a full pipe wakes the wait all the same
  (void)n;
  errno = saved;
}

void DrainWake() {
  char buf[64];
  while (read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

void OnStop(int sig) {
  g_stop_signal = sig;
  Wake();
}
void OnResize(int) {
  g_resized = 1;
  Wake();
}
void OnSuspend(int) {
  g_suspend = 1;
  Wake();
}
void OnContinue(int) {
  g_continued = 1;
  Wake();
}

// Async-signal-safe: the armed bytes with one write (if the terminal takes
// them within a while), then the saved mode. Only the first caller does it.
void WriteCrashRestore() {
  int slot = g_armed_slot.exchange(-1, std::memory_order_relaxed);
  std::atomic_signal_fence(std::memory_order_acquire);
  if (slot < 0) return;
  pollfd p{STDOUT_FILENO, POLLOUT, 0};
  if (poll(&p, 1, kLeaveWaitMs) > 0 && (p.revents & POLLOUT) != 0) {
    ssize_t n = write(STDOUT_FILENO, g_crash[slot].bytes, g_crash[slot].len);
    (void)n;
  }
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

// The restore, then the signal again with its default action.
void OnCrash(int sig) {
  WriteCrashRestore();
  signal(sig, SIG_DFL);
  raise(sig);
}

void Handle(int sig, void (*fn)(int), int flags = 0, struct sigaction* old = nullptr) {
  struct sigaction sa {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;  // no SA_RESTART: a signal wakes a waiting poll
  sigaction(sig, &sa, old);
}

// A crash signal may come between any two steps: each step writes one
// thing, and the handler finds the slot in force whole until the last step
// puts the new one in force.
void Arm(const std::string& bytes) {
  int slot = g_armed_slot.load(std::memory_order_relaxed) == 0 ? 1 : 0;
  CrashBytes& c = g_crash[slot];
  int step = 0;
  ArmStep(step++);
  // CAN ends any escape sequence that a crash may have cut short.
  std::size_t n = 0;
  c.bytes[n++] = kCancel[0];
  ArmStep(step++);
  for (char ch : bytes) {
    if (n >= kMostCrashBytes) break;
    c.bytes[n++] = ch;
    ArmStep(step++);
  }
  c.len = n;
  ArmStep(step++);
  std::atomic_signal_fence(std::memory_order_release);
  g_armed_slot.store(slot, std::memory_order_relaxed);
  ArmStep(step);
}

void Disarm() { g_armed_slot.store(-1, std::memory_order_relaxed); }

// The frames: all of data, however long the terminal takes, unless a stop
// signal comes meanwhile (the way out then goes on without the rest). *cut
// is set when bytes were left out after some went: the terminal may then be
// in the middle of a sequence.
bool WriteAll(std::string_view data, bool* cut = nullptr) {
  std::size_t total = data.size();
  auto give_up = [&] {
    if (cut != nullptr && data.size() < total) *cut = true;
    return false;
  };
  while (!data.empty()) {
    ssize_t n = write(STDOUT_FILENO, data.data(), data.size());
    if (n >= 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
    } else if (errno == EAGAIN) {
      pollfd p{STDOUT_FILENO, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (errno != EINTR) {
      return give_up();
    }
    // A signal ends a blocked write early, with what went so far.
    if (!data.empty() && g_stop_signal != 0) return give_up();
  }
  return true;
}

long long MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The bytes of a way out: given up when the terminal takes nothing for
// kLeaveWaitMs, so that a stalled terminal cannot keep the game from ending.
bool WritePatiently(std::string_view data) {
  long long deadline = MonotonicMs() + kLeaveWaitMs;
  while (!data.empty()) {
    long long left = deadline - MonotonicMs();
    if (left <= 0) return false;
    pollfd p{STDOUT_FILENO, POLLOUT, 0};
    int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & POLLOUT) == 0) return false;
    ssize_t n = write(STDOUT_FILENO, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    deadline = MonotonicMs() + kLeaveWaitMs;  // the terminal takes output
  }
  return true;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::vector<int> OtherEndingSignals() {
  std::vector<int> sigs = {SIGALRM, SIGUSR1, SIGUSR2, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGIO};
#ifdef SIGSTKFLT
  sigs.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
  sigs.push_back(SIGPWR);
#endif
#ifdef SIGEMT
  sigs.push_back(SIGEMT);
#endif
#ifdef SIGLOST
  sigs.push_back(SIGLOST);
#endif
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigs.push_back(sig);
#endif
  return sigs;
}

void GuardStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: fd itself, as those below it are open.
    int null_fd = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    if (null_fd >= 0 && null_fd != fd) close(null_fd);
  }
}

bool StdioIsTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void RaiseWithDefaultAction(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void WriteMessage(std::string_view text) {
  int fd = STDERR_FILENO;
  int own = -1;
  const bool terminal = isatty(STDERR_FILENO);
  if (terminal) {
    // A description of its own, so that its O_NONBLOCK is not the shell's.
    char name[256];
    if (ttyname_r(STDERR_FILENO, name, sizeof name) == 0) {
      own = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (own >= 0) fd = own;
    }
  }
  long long deadline = MonotonicMs() + kLeaveWaitMs;
  while (!text.empty()) {
    if (terminal) {
      long long left = deadline - MonotonicMs();
      if (left <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      int ready = poll(&p, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (p.revents & POLLOUT) == 0) break;
    }
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
    deadline = MonotonicMs() + kLeaveWaitMs;  // it takes output
  }
  if (own >= 0) close(own);
}
void SetArmStepHook(void (*hook)(int step)) { g_arm_step_hook = hook; }

[[noreturn]] void TerminateWithRestore() {
  WriteCrashRestore();
  std::abort();
}

namespace {

// The steps of taking the terminal (Tty's constructor), in their order.

// The terminal's settings as the shell left them, to be restored on every
// way out.
void SaveMode() {
  if (tcgetattr(STDIN_FILENO, &g_saved) != 0) {
    throw TtyError(SystemError("cannot read the terminal's settings"));
  }
}

// Raw input without echo; ISIG stays, so Ctrl-C and Ctrl-Z still signal
// where the terminal sends them as bytes. Output post-processing is off: a
// line feed only goes down.
termios RawModeOf(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// The pipe the handlers wake Read with, made by the first Tty.
void MakeWakePipe() {
  if (g_wake[0] < 0 && pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    g_wake[0] = g_wake[1] = -1;
    throw TtyError(SystemError("cannot make a pipe"));
  }
}

// The stack the crash handlers run on. An alternate stack someone else set
// (a sanitizer's) is kept.
void UseAlternateStack() {
  stack_t alt{};
  if (sigaltstack(nullptr, &alt) == 0 && (alt.ss_flags & SS_DISABLE) != 0) {
    alt.ss_sp = g_alt_stack;
    alt.ss_size = sizeof g_alt_stack;
    alt.ss_flags = 0;
    sigaltstack(&alt, nullptr);
  }
}

// The handlers Tty puts in place for every way out.
struct Handler {
  int sig;
  void (*fn)(int);
  int flags;
};
const Handler kHandlers[] = {
    {SIGSEGV, OnCrash, SA_ONSTACK}, {SIGBUS, OnCrash, SA_ONSTACK},
    {SIGFPE, OnCrash, SA_ONSTACK},  {SIGILL, OnCrash, SA_ONSTACK},
    {SIGABRT, OnCrash, SA_ONSTACK}, {SIGTRAP, OnCrash, SA_ONSTACK},
    {SIGSYS, OnCrash, SA_ONSTACK},  {SIGINT, OnStop, 0},
    {SIGTERM, OnStop, 0},           {SIGHUP, OnStop, 0},
    {SIGQUIT, OnStop, 0},           {SIGWINCH, OnResize, 0},
    {SIGTSTP, OnSuspend, 0},        {SIGCONT, OnContinue, 0},
    {SIGPIPE, SIG_IGN, 0},
};
constexpr std::size_t kHandlerCount = sizeof kHandlers / sizeof kHandlers[0];

// What the ways out replaced, so that a Tty that cannot set the terminal's
// mode leaves everything as it found it.
struct WaysOut {
  struct sigaction old[kHandlerCount];  // of kHandlers, in their order
  std::vector<int> others;              // OtherEndingSignals taken, 0 for one left alone
  std::vector<struct sigaction> others_old;
  std::terminate_handler old_terminate = nullptr;
};

// Every other signal that would end the process ends the game the way
// SIGTERM does, the terminal given back first. One that is ignored or
// handled already (nohup, a profiler's SIGPROF) is left as it was found.
void TakeOtherEndingSignals(WaysOut& w) {
  w.others = OtherEndingSignals();
  w.others_old.resize(w.others.size());
  for (std::size_t i = 0; i < w.others.size(); ++i) {
    if (sigaction(w.others[i], nullptr, &w.others_old[i]) != 0 || w.others_old[i].sa_handler != SIG_DFL ||
        (w.others_old[i].sa_flags & SA_SIGINFO) != 0) {
      w.others[i] = 0;
      continue;
    }
    Handle(w.others[i], OnStop);
  }
}

// The signal handlers, then the terminate handler; gives what they replaced.
WaysOut TakeWaysOut() {
  WaysOut w{};
  for (std::size_t i = 0; i < kHandlerCount; ++i) {
    Handle(kHandlers[i].sig, kHandlers[i].fn, kHandlers[i].flags, &w.old[i]);
  }
  TakeOtherEndingSignals(w);
  w.old_terminate = std::set_terminate(TerminateWithRestore);
  return w;
}

// Everything back as it was before the constructor's steps: the crash
// restore disarmed, the handlers, the terminate handler, the terminal's
// settings.
void RollBack(const WaysOut& w) {
  Disarm();
  for (std::size_t i = 0; i < kHandlerCount; ++i) sigaction(kHandlers[i].sig, &w.old[i], nullptr);
  for (std::size_t i = 0; i < w.others.size(); ++i) {
    if (w.others[i] != 0) sigaction(w.others[i], &w.others_old[i], nullptr);
  }
  std::set_terminate(w.old_terminate);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

}  // namespace

Tty::Tty() {
  // Nothing is touched until the settings are known: without them there
  // would be nothing to restore.
  SaveMode();
  g_raw = RawModeOf(g_saved);
  MakeWakePipe();
  UseAlternateStack();
  // What is left when nothing better is known: the give-back of a terminal
  // that answered none of the start-up questions.
  give_back_ = GiveBackSequence(TerminalTraits{});
  Arm(give_back_);
  const WaysOut previous = TakeWaysOut();
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw) != 0) {
    std::string why = SystemError("cannot set the terminal's mode");
    RollBack(previous);
    throw TtyError(why);
  }
}

Tty::~Tty() { Leave(give_back_); }

void Tty::SetSequences(std::string take, std::string give_back) {
  take_ = std::move(take);
  give_back_ = std::move(give_back);
  if (!left_) Arm(give_back_);
}

void Tty::Leave(std::string_view bytes) {
  if (left_) return;
  left_ = true;
  Disarm();
  // CAN ends the sequence a cut frame may have left open, as on a crash.
  WritePatiently(cut_ ? std::string(kCancel) + std::string(bytes) : bytes);
  // TCSAFLUSH: what the terminal sent after our last read (a key's release,
  // a late answer) is not left for the shell to read.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

bool Tty::Write(std::string_view bytes) { return WriteAll(bytes, &cut_); }

TerminalPort::ReadStatus Tty::Read(int timeout_ms, std::string& out) {
  pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  int ready = poll(p, 2, timeout_ms);
  if (ready < 0) return errno == EINTR ? ReadStatus::kNothing : ReadStatus::kEnd;
  if (p[1].revents != 0) DrainWake();
  if (p[0].revents == 0) return ReadStatus::kNothing;         // time-out or a signal
  if ((p[0].revents & POLLIN) == 0) return ReadStatus::kEnd;  // hang-up or error
  char buf[4096];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? ReadStatus::kNothing : ReadStatus::kEnd;
  if (n == 0) {
    // Nothing although poll said there was: another reader took it, or a
    // mode set by someone else made a line end of it. Only a terminal that
    // has hung up has ended.
    termios now{};
    bool gone = (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || tcgetattr(STDIN_FILENO, &now) != 0;
    return gone ? ReadStatus::kEnd : ReadStatus::kNothing;
  }
  out.append(buf, static_cast<std::size_t>(n));
  return ReadStatus::kData;
}

TermSize Tty::Size() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_row, ws.ws_col};
}

PortEvents Tty::TakeEvents() {
  PortEvents e;
  e.stop_signal = g_stop_signal;
  if (g_resized) {
    g_resized = 0;
    e.resized = true;
  }
  if (g_suspend) {
    g_suspend = 0;
    e.suspend = true;
  }
  if (g_continued) {
    g_continued = 0;
    e.continued = true;
  }
  return e;
}

long long Tty::NowMs() { return MonotonicMs(); }

void Tty::Suspend() {
  Disarm();
  WritePatiently(give_back_);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  // Stop the way the shell expects: SIGTSTP with its default action.
  RaiseWithDefaultAction(SIGTSTP);
  // Here after `fg`.
  Handle(SIGTSTP, OnSuspend);
  g_continued = 0;
  g_suspend = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw);
  WriteAll(take_);
  Arm(give_back_);
}

void Tty::Retake() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw);
  WriteAll(kHideCursor);
}

}  // namespace flipline

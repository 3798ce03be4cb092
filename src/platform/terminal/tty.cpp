#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace flipline {

namespace {

termios g_saved;
termios g_raw;

volatile sig_atomic_t g_stop_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;
volatile sig_atomic_t g_continued = 0;

// The restore for crash signals: built beforehand, written with one write.
constexpr std::size_t kMostCrashBytes = 256;
char g_crash_bytes[kMostCrashBytes];
volatile sig_atomic_t g_crash_len = 0;
volatile sig_atomic_t g_armed = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

void OnStop(int sig) { g_stop_signal = sig; }
void OnResize(int) { g_resized = 1; }
void OnSuspend(int) { g_suspend = 1; }
void OnContinue(int) { g_continued = 1; }

// Async-signal-safe: one write of the prepared bytes, tcsetattr, then the
// signal again with its default action.
void OnCrash(int sig) {
  if (g_armed) {
    g_armed = 0;
    ssize_t n = write(STDOUT_FILENO, g_crash_bytes, static_cast<std::size_t>(g_crash_len));
    (void)n;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void Handle(int sig, void (*fn)(int)) {
  struct sigaction sa {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a signal wakes a waiting poll
  sigaction(sig, &sa, nullptr);
}

void Arm(const std::string& bytes) {
  g_armed = 0;
  // CAN ends any escape sequence that a crash may have cut short.
  std::size_t n = 0;
  g_crash_bytes[n++] = 0x18;
  for (char c : bytes) {
    if (n >= kMostCrashBytes) break;
    g_crash_bytes[n++] = c;
  }
  g_crash_len = static_cast<sig_atomic_t>(n);
  g_armed = 1;
}

bool WriteAll(std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(STDOUT_FILENO, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{STDOUT_FILENO, POLLOUT, 0};
        poll(&p, 1, 100);
        continue;
      }
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The cursor below the playfield (row 37 of the screen), colours reset and
// the cursor shown: what is left when nothing better is known.
constexpr const char* kPlainGiveBack = "\x1b[0m\x1b[37;1H\r\n\x1b[?25h";

}  // namespace

bool StdioIsTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

void RaiseWithDefaultAction(int sig) {
  signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

[[noreturn]] void TerminateWithRestore() {
  if (g_armed) {
    g_armed = 0;
    ssize_t n = write(STDOUT_FILENO, g_crash_bytes, static_cast<std::size_t>(g_crash_len));
    (void)n;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  }
  std::abort();
}

Tty::Tty() {
  tcgetattr(STDIN_FILENO, &g_saved);
  g_raw = g_saved;
  // Raw input without echo; ISIG stays, so Ctrl-C and Ctrl-Z still signal
  // where the terminal sends them as bytes. Output post-processing is off:
  // a line feed only goes down.
  g_raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  g_raw.c_oflag &= ~OPOST;
  g_raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  g_raw.c_cflag &= ~(CSIZE | PARENB);
  g_raw.c_cflag |= CS8;
  g_raw.c_cc[VMIN] = 0;
  g_raw.c_cc[VTIME] = 0;
  give_back_ = kPlainGiveBack;
  Arm(give_back_);
  for (int sig : kCrashSignals) Handle(sig, OnCrash);
  for (int sig : kStopSignals) Handle(sig, OnStop);
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnSuspend);
  Handle(SIGCONT, OnContinue);
  signal(SIGPIPE, SIG_IGN);
  std::set_terminate(TerminateWithRestore);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_raw);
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
  g_armed = 0;
  WriteAll(bytes);
  // TCSAFLUSH: what the terminal sent after our last read (a key's release,
  // a late answer) is not left for the shell to read.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

bool Tty::Write(std::string_view bytes) { return WriteAll(bytes); }

TerminalPort::ReadStatus Tty::Read(int timeout_ms, std::string& out) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&p, 1, timeout_ms);
  if (ready < 0) return errno == EINTR ? ReadStatus::kNothing : ReadStatus::kEnd;
  if (ready == 0) return ReadStatus::kNothing;
  if ((p.revents & POLLIN) == 0) return ReadStatus::kEnd;  // hang-up or error
  char buf[4096];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n < 0) return errno == EINTR || errno == EAGAIN ? ReadStatus::kNothing : ReadStatus::kEnd;
  if (n == 0) return ReadStatus::kEnd;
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

long long Tty::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Tty::Suspend() {
  g_armed = 0;
  WriteAll(give_back_);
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
  WriteAll("\x1b[?25l");
}

}  // namespace flipline

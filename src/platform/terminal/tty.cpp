#include "platform/terminal/tty.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace flipline {

namespace {

termios g_saved;
volatile sig_atomic_t g_stop_signal = 0;
volatile sig_atomic_t g_resized = 0;

void OnStop(int sig) { g_stop_signal = sig; }
void OnResize(int) { g_resized = 1; }

void Handle(int sig, void (*fn)(int)) {
  struct sigaction sa {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

}  // namespace

bool StdioIsTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

Tty::Tty() {
  tcgetattr(STDIN_FILENO, &g_saved);
  termios raw = g_saved;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);  // ISIG stays: Ctrl-C interrupts
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  Handle(SIGINT, OnStop);
  Handle(SIGTERM, OnStop);
  Handle(SIGHUP, OnStop);
  Handle(SIGWINCH, OnResize);
  Handle(SIGPIPE, SIG_IGN);
  // Hide the cursor, clear the screen.
  Write("\x1b[?25l\x1b[0m\x1b[2J\x1b[H");
}

Tty::~Tty() { Restore(36, true); }

void Tty::Restore(int row, bool below) {
  if (restored_) return;
  restored_ = true;
  char buf[48];
  std::snprintf(buf, sizeof buf, "\x1b[0m\x1b[%d;1H%s\x1b[?25h", row + 1, below ? "\r\n" : "");
  Write(buf);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
}

bool Tty::Write(std::string_view data) {
  while (!data.empty()) {
    ssize_t n = write(STDOUT_FILENO, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string Tty::Read(int timeout_ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&p, 1, timeout_ms);
  if (ready <= 0) return {};
  char buf[256];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n <= 0) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

TtySignals Tty::TakeSignals() {
  TtySignals s;
  s.stop_signal = g_stop_signal;
  s.resized = g_resized != 0;
  g_resized = 0;
  return s;
}

}  // namespace flipline

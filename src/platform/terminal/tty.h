// The terminal itself: raw mode, signals, writing, restoring.
#pragma once
#include <string_view>

namespace flipline {

// Flags set by the signal handlers; the loop acts on them.
struct TtySignals {
  int stop_signal = 0;  // SIGINT, SIGTERM or SIGHUP received
  bool resized = false;
};

class Tty {
 public:
  // Takes over standard input and output. Both must be terminals.
  Tty();
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Puts the terminal back as it was; the cursor goes to the start of `row`,
  // and one line further down with `below`.
  void Restore(int row, bool below);

  // Writes all of data, resuming after partial writes; false once the
  // terminal is gone.
  bool Write(std::string_view data);
  // Reads what is waiting, waiting up to timeout_ms (-1: for ever) for the
  // first byte. Returns the bytes read, empty on time-out or a signal.
  std::string Read(int timeout_ms);

  static TtySignals TakeSignals();

 private:
  bool restored_ = false;
};

bool StdioIsTerminal();

}  // namespace flipline

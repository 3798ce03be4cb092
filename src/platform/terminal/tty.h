// The real terminal on standard input and output: raw mode, signals,
// reading, writing, and putting everything back on every way out.
#pragma once
#include <stdexcept>
#include <string>

#include "platform/terminal/terminal_port.h"

namespace flipline {

bool StdioIsTerminal();

// Thrown by Tty when the terminal's settings cannot be read or changed; the
// terminal and the signal handlers are then as they were. what() says why.
struct TtyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Raises sig with its default action, unblocked: the process stops or ends
// the way a shell expects of it.
void RaiseWithDefaultAction(int sig);

class Tty : public TerminalPort {
 public:
  // Takes over standard input and output, which must be terminals: raw mode,
  // signal handlers (those of crash signals on an alternate stack), and the
  // restore for crash signals armed. Throws TtyError when it cannot.
  Tty();
  // Puts the terminal back, the shell's screen shown, if Leave has not.
  ~Tty() override;
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // take: bytes that set the terminal up for the game again after a
  // suspend. give_back: bytes that undo them and give the shell its screen
  // back; written by Suspend, by the destructor and, with one write, by the
  // handler of a crash signal.
  void SetSequences(std::string take, std::string give_back);

  // Writes bytes (the give-back sequence of the way out, and what is to be
  // printed after it) and restores the terminal's mode. Only the first call
  // does anything. A terminal that takes no output for a second gets its
  // mode back without the bytes.
  void Leave(std::string_view bytes);
  const std::string& give_back() const { return give_back_; }

  bool Write(std::string_view bytes) override;
  ReadStatus Read(int timeout_ms, std::string& out) override;
  TermSize Size() override;
  PortEvents TakeEvents() override;
  long long NowMs() override;
  void Suspend() override;
  void Retake() override;

 private:
  std::string take_;
  std::string give_back_;
  bool left_ = false;
  bool cut_ = false;  // a frame was given up half written
};

// For tests: hook is called at every step of putting a new crash restore in
// place (Tty's constructor and SetSequences), with the step's number from 0,
// so that a test can raise a crash signal at each step. Null in the game.
void SetArmStepHook(void (*hook)(int step));

// Restores the terminal from a std::terminate handler and aborts; installed
// by Tty for exceptions that escape everything else.
[[noreturn]] void TerminateWithRestore();

}  // namespace flipline

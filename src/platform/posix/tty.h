// The real terminal on standard input and output: raw mode, signals,
// reading, writing, and putting everything back on every way out.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_port.h"

namespace flipline {

bool StdioIsTerminal();

// Standard input, output or error closed when the program starts is opened
// on /dev/null the other way round (input for writing, the outputs for
// reading): it still fails every read or write, as a closed one does, but a
// file opened later (a recording) can never take its number and get what
// was meant for it.
void GuardStandardDescriptors();

// The signals besides SIGINT, SIGTERM, SIGHUP and SIGQUIT whose default
// action ends the process and that are no crash: SIGALRM, SIGUSR1, SIGXFSZ,
// the real-time signals and the rest. Tty takes each that is left at its
// default action, as a stop like SIGTERM.
std::vector<int> OtherEndingSignals();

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

// Writes a message to standard error, for after the terminal is given back:
// a terminal that takes no output gets a second without progress before the
// rest is given up, so that a stalled terminal cannot keep the game from
// ending. Other standard errors (a file, a pipe) get it all.
void WriteMessage(std::string_view text);
// For tests: hook is called at every step of putting a new crash restore in
// place (Tty's constructor and SetSequences), with the step's number from 0,
// so that a test can raise a crash signal at each step. Null in the game.
void SetArmStepHook(void (*hook)(int step));

// Restores the terminal from a std::terminate handler and aborts; installed
// by Tty for exceptions that escape everything else.
[[noreturn]] void TerminateWithRestore();

}  // namespace flipline

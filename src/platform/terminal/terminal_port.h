// What the terminal adapter needs of a terminal; the real one is Tty, tests
// put a scripted one in its place.
#pragma once
#include <string>
#include <string_view>

namespace flipline {

struct TermSize {
  int rows = 0;  // 0: unknown
  int cols = 0;
};

// What happened since the last look: set by signal handlers or by the port.
struct PortEvents {
  int stop_signal = 0;     // SIGINT, SIGTERM, SIGHUP, SIGQUIT or another that ends the game
  bool resized = false;    // SIGWINCH
  bool suspend = false;    // SIGTSTP: Ctrl-Z
  bool continued = false;  // SIGCONT after a stop that was not ours
};

class TerminalPort {
 public:
  virtual ~TerminalPort() = default;

  // Writes all of bytes with one write where the terminal takes them at once;
  // false once the terminal is gone, or when a stop signal came while the
  // terminal would not take them.
  virtual bool Write(std::string_view bytes) = 0;
  enum class ReadStatus { kData, kNothing, kEnd };
  // Appends what is waiting to out, waiting up to timeout_ms for the first
  // byte; kNothing on time-out or a signal (also one that came just before
  // the wait), kEnd once input has ended.
  virtual ReadStatus Read(int timeout_ms, std::string& out) = 0;
  virtual TermSize Size() = 0;
  virtual PortEvents TakeEvents() = 0;
  // Milliseconds of a steady clock.
  virtual long long NowMs() = 0;
  // Hands the terminal back as it was and stops the process (Ctrl-Z);
  // returns after `fg` with the terminal taken again.
  virtual void Suspend() = 0;
  // Takes the terminal again after someone else stopped and continued us.
  virtual void Retake() = 0;
};

}  // namespace flipline

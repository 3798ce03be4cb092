// The game in a console's own screen buffer: the Io port over a ConsolePort.
#pragma once
#include <string>
#include <vector>

#include "platform/console/cells.h"
#include "platform/console/console_keys.h"
#include "platform/console/console_port.h"
#include "platform/terminal/keyboard.h"
#include "state/io.h"

namespace flipline {

struct ConsoleIoOptions {
  // Keys from a script (a ReplayingIo) instead of the keyboard, which then
  // only stops the run.
  Io* replay = nullptr;
  bool key_ends_replay = false;  // --demo: a key press ends the replay, status 0
  long last_tick = 0;            // the run ends after this tick; 0: no end
  // After this tick (0: never) the game stands still with its frame shown,
  // until a key press ends the run as last_tick would.
  long freeze_at = 0;
  bool no_sleep = false;  // a sleep presents its frame and does not wait
  int speed = 100;        // --speed: a sleep of ms waits PacedMs(ms, speed)
};

class ConsoleIo : public Io {
 public:
  // widths: how the console draws each glyph family, measured at start-up.
  ConsoleIo(ConsolePort& port, const Screen& screen, const GlyphWidths& widths, ConsoleIoOptions options);

  // Each tick takes one snapshot of the four arrows, at its first KeyDown,
  // and answers every KeyDown of the tick from it; the console reports
  // key-ups, so an arrow is down exactly while it is held.
  bool KeyDown(Arrow key) override;
  bool KeyWaiting() override;
  int ReadKey() override;
  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

  // The signal that ended the run (kSignalInterrupt for Ctrl-C and
  // Ctrl-Break), or 0.
  int stop_signal() const { return stop_signal_; }
  long ticks() const { return ticks_; }

 private:
  // Brings the console up to date; while its window is too small, waits for
  // it to grow and shows why.
  void Present();
  // Takes in the console's input, waiting up to timeout_ms for it.
  void Pump(int timeout_ms);
  void Handle(const KeyEvent& e);
  void CheckStop();
  void CheckSize();
  [[noreturn]] void Freeze();
  [[noreturn]] void Stop(int signal_number);

  ConsolePort& port_;
  const Screen& screen_;
  const GlyphWidths& widths_;
  ConsoleIoOptions opts_;
  ConsoleKeys keys_;
  Keyboard keyboard_{true};
  ConsoleFrame shown_{};
  bool valid_ = false;  // shown_ is what the console shows

  long ticks_ = 0;
  bool snapshot_taken_ = false;
  unsigned snapshot_ = 0;
  bool too_small_ = false;
  bool frozen_ = false;
  int stop_signal_ = 0;
};

}  // namespace flipline

// The game in a console's own screen buffer: the Io port over a ConsolePort.
#pragma once
#include <string>
#include <vector>

#include "platform/console_cells/cells.h"
#include "platform/console_cells/console_keys.h"
#include "platform/console_cells/console_port.h"
#include "platform/live/live_io.h"
#include "state/io.h"

namespace flipline {

using ConsoleIoOptions = LiveIoOptions;

class ConsoleIo : public LiveIo {
 public:
  // widths: how the console draws each glyph family, measured at start-up.
  ConsoleIo(ConsolePort& port, const Screen& screen, const GlyphWidths& widths, ConsoleIoOptions options);

  // The console reports key-ups, so an arrow is down exactly while it is
  // held. stop_signal() is kSignalInterrupt for Ctrl-C and Ctrl-Break. Each
  // tick gives the console's title the wave's (TitleOf), set with the next
  // frame when it changed.

 private:
  // Brings the console up to date; while its window is too small, waits for
  // it to grow and shows why.
  void Present() override;
  // Takes in the console's input, waiting up to timeout_ms for it.
  void Pump(int timeout_ms) override;
  bool RedrawDue() const override { return !valid_; }
  long long NowMs() override { return port_.NowMs(); }
  void OnTick(const Game& g) override;
  void CheckStop();
  void CheckSize();

  ConsolePort& port_;
  const GlyphWidths& widths_;
  ConsoleKeys keys_;
  ConsoleFrame shown_{};
  bool valid_ = false;  // shown_ is what the console shows
  bool too_small_ = false;
  std::string title_;        // the title the game is at
  std::string title_shown_;  // the one the console shows; empty: its own
};

}  // namespace flipline

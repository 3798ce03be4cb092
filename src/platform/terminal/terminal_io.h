// The game in a real terminal: the Io port over a TerminalPort.
#pragma once
#include <string>
#include <vector>

#include "platform/live/keyboard.h"
#include "platform/live/live_io.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_port.h"
#include "platform/terminal/traits.h"
#include "state/io.h"

namespace flipline {

struct TerminalIoOptions : LiveIoOptions {
  bool gbk_input = false;            // the keyboard sends GBK
  std::vector<KeyEvent> early_keys;  // typed while the terminal was being asked
};

class TerminalIo : public LiveIo {
 public:
  TerminalIo(TerminalPort& port, const Screen& screen, const TerminalTraits& traits, TextEncoder& encoder,
             TerminalIoOptions options);

  // Without the kitty keyboard protocol an arrow counts as held while its
  // auto-repeats come (Keyboard). Where the terminal takes a title, each
  // tick gives it the wave's (TitleOf), written with the next frame when it
  // changed. The game's recording and its trace are layers over this Io
  // (RecordingIo, TracingIo). stop_signal() is kSignalInterrupt also for
  // Ctrl-C as a key.

  // The message shown while the terminal is smaller than the playfield: one
  // line of at most `cols` columns.
  static std::string SizeMessage(TermSize size, int cols);

 private:
  // Brings the terminal up to date; while it is too small, waits for it to
  // grow and shows why.
  void Present() override;
  // Takes in what the terminal sent, waiting up to timeout_ms for it.
  void Pump(int timeout_ms) override;
  bool RedrawDue() const override { return redraw_due_; }
  long long NowMs() override { return port_.NowMs(); }
  void OnTick(const Game& g) override;
  void Handle(const KeyEvent& e) override;
  void CheckEvents();
  void CheckSize();
  void DoSuspend();
  [[noreturn]] void WriteFailed();

  TerminalPort& port_;
  Presenter presenter_;
  KeyDecoder decoder_;

  long long last_bytes_ms_ = 0;  // when the last bytes came in
  bool too_small_ = false;
  TermSize size_;
  bool redraw_due_ = false;  // the terminal was cleared or handed back meanwhile
  const bool takes_title_;
  std::string title_;        // the title the game is at
  std::string title_shown_;  // the one the terminal shows; empty: the shell's
};

}  // namespace flipline

// The game in a real terminal: the Io port over a TerminalPort.
#pragma once
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/terminal_port.h"
#include "platform/terminal/traits.h"
#include "state/io.h"

namespace flipline {

struct TerminalIoOptions {
  // Keys from a script (a ReplayingIo) instead of the keyboard, which then
  // only stops the run.
  Io* replay = nullptr;
  bool key_ends_replay = false;      // --demo: a key press ends the replay, status 0
  bool gbk_input = false;            // the keyboard sends GBK
  std::vector<KeyEvent> early_keys;  // typed while the terminal was being asked
  long last_tick = 0;                // the run ends after this tick; 0: no end
  // After this tick (0: never) the game stands still with its frame shown,
  // until a key press ends the run as last_tick would; signals work as ever.
  long freeze_at = 0;
  bool no_sleep = false;             // a sleep presents its frame and does not wait
  // The pace in percent of the game's own (--speed): a sleep of ms waits
  // PacedMs(ms, speed). Only the waits change: the ticks, the keys they
  // read and the frames are the same at every pace.
  int speed = 100;
};

// How long a sleep of ms lasts at speed percent of the game's own pace:
// ms * 100 / speed, rounded to the nearest millisecond, a half up (20 ms at
// 50 -> 40, 1 ms at 40 -> 3). 0 for ms <= 0; a speed below 1 counts as 100.
long long PacedMs(int ms, int speed);

class TerminalIo : public Io {
 public:
  TerminalIo(TerminalPort& port, const Screen& screen, const TerminalTraits& traits,
             TextEncoder& encoder, TerminalIoOptions options);

  // Each tick takes one snapshot of the four arrows, at its first KeyDown,
  // and answers every KeyDown of the tick from it. Where the terminal takes
  // a title, TickDone gives it the wave's (TitleOf), written with the next
  // frame when it changed. The game's recording and
  // its trace are layers over this Io (RecordingIo, TracingIo).
  bool KeyDown(Arrow key) override;
  bool KeyWaiting() override;
  int ReadKey() override;
  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

  // The signal that ended the run (kSignalInterrupt also for Ctrl-C as a
  // key), or 0.
  int stop_signal() const { return stop_signal_; }
  long ticks() const { return ticks_; }

  // The message shown while the terminal is smaller than the playfield: one
  // line of at most `cols` columns.
  static std::string SizeMessage(TermSize size, int cols);

 private:
  // Brings the terminal up to date; while it is too small, waits for it to
  // grow and shows why.
  void Present();
  // Takes in what the terminal sent, waiting up to timeout_ms for it.
  void Pump(int timeout_ms);
  void Handle(const KeyEvent& e);
  void CheckEvents();
  void CheckSize();
  void DoSuspend();
  [[noreturn]] void Freeze();
  [[noreturn]] void Stop(int signal_number);
  [[noreturn]] void WriteFailed();

  TerminalPort& port_;
  const Screen& screen_;
  TerminalIoOptions opts_;
  Presenter presenter_;
  KeyDecoder decoder_;
  Keyboard keyboard_;

  long ticks_ = 0;
  bool snapshot_taken_ = false;
  unsigned snapshot_ = 0;
  long long last_bytes_ms_ = 0;  // when the last bytes came in
  bool too_small_ = false;
  TermSize size_;
  bool redraw_due_ = false;  // the terminal was cleared or handed back meanwhile
  bool frozen_ = false;      // standing still after the tick of freeze_at
  const bool takes_title_;
  std::string title_;        // the title the game is at
  std::string title_shown_;  // the one the terminal shows; empty: the shell's
  int stop_signal_ = 0;
};

}  // namespace flipline

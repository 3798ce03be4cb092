// What every front end that plays the game live shares (the terminal, the
// Windows console, the browser): the tick's snapshot of the arrows, the
// queue of presses, a replay or the demo in the keyboard's place, the
// frozen tick, the last tick, and the pace of the pauses. A front end gives
// the device: how a frame is shown, how input is taken in and waited for,
// and its clock.
#pragma once
#include <cstdint>
#include <deque>

#include "platform/live/key_event.h"
#include "platform/live/keyboard.h"
#include "platform/live/pages.h"
#include "screen/screen.h"
#include "state/io.h"
#include "state/texts.h"

namespace flipline {

struct LiveIoOptions {
  // Keys from a script (a ReplayingIo) instead of the keyboard, which then
  // only stops the run.
  Io* replay = nullptr;
  bool key_ends_replay = false;  // --demo: a key press ends the replay, status 0
  long last_tick = 0;            // the run ends after this tick; 0: no end
  // After this tick (0: never) the game stands still with its frame shown,
  // until a key press ends the run as last_tick would; signals work as ever.
  long freeze_at = 0;
  bool no_sleep = false;  // a sleep presents its frame and does not wait
  // The pace in percent of the game's own (--speed): a sleep of ms waits
  // PacedMs(ms, speed). Only the waits change: the ticks, the keys they
  // read and the frames are the same at every pace.
  int speed = 100;
  // The start page before the first tick (ShowStartPage); the session asks
  // for it where the player plays from the keyboard.
  bool start_page = false;
  Language language = Language::kZh;           // of the pages over the game
  OptionForm form = OptionForm::kCommandLine;  // how the pages say to change options
};

// How long a sleep of ms lasts at speed percent of the game's own pace:
// ms * 100 / speed, rounded to the nearest millisecond, a half up (20 ms at
// 50 -> 40, 1 ms at 40 -> 3). 0 for ms <= 0; a speed below 1 counts as 100.
long long PacedMs(int ms, int speed);

class LiveIo : public Io {
 public:
  // Each tick takes one snapshot of the four arrows, at its first KeyDown,
  // and answers every KeyDown of the tick from it. The device is brought up
  // to date whenever the game pauses or waits for a key.
  bool KeyDown(Arrow key) override;
  bool KeyWaiting() override;
  int ReadKey() override;
  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

  // Before the first tick, where the options ask for it (never with a
  // replay's keys): the start page, until a key press, which is the
  // start's and not the game's. On it, as in the game, ? or F1 show the
  // help and q or Esc ask before quitting. Keys typed before it showed
  // count as its keys.
  void ShowStartPage();

  // The signal that ended the run, or 0.
  int stop_signal() const { return stop_signal_; }
  long ticks() const { return ticks_; }

 protected:
  // exact_keys: the device reports releases, so an arrow is down exactly
  // while it is held (Keyboard); exact_letters: those of the letters that
  // stand for the arrows too. game: the game's screen, which stays the
  // caller's.
  LiveIo(const LiveIoOptions& options, bool exact_keys, const Screen& game, bool exact_letters = true);

  // What the device shows: the game's screen, or a page over it (the start
  // page, the help, the question before quitting).
  const Screen& Shown() const { return page_shown_ ? page_ : game_; }

  // Brings the device up to date with the game's screen.
  virtual void Present() = 0;
  // Takes in the device's input, waiting up to timeout_ms for it, and hands
  // each key event to Handle.
  virtual void Pump(int timeout_ms) = 0;
  // Whether the device needs the whole frame again (it was cleared, resized
  // or handed back meanwhile).
  virtual bool RedrawDue() const = 0;
  // Milliseconds of a steady clock.
  virtual long long NowMs() = 0;
  // A tick was done: what the device shows of the game besides the screen.
  virtual void OnTick(const Game& g) { (void)g; }
  // A page waits for a key (true), or that wait is over (false); the calls
  // pair up, and a page may open while the game waits for a key itself.
  virtual void WaitingForKey(bool waiting) { (void)waiting; }

  // A key event: an interrupt stops the run; a press, repeat or release
  // goes to the keyboard, or ends a frozen game or the demo. Where the
  // player plays from the keyboard, ? and F1 ask for the help, q and Esc
  // for the question before quitting; while a page is asked for or shown,
  // the presses are its keys and nothing reaches the keyboard.
  virtual void Handle(const KeyEvent& e);
  // Ends the run: by the signal, or with the device gone (0).
  [[noreturn]] void Stop(int signal_number);

  Keyboard& keyboard() { return keyboard_; }
  bool frozen() const { return frozen_; }
  // Whether the keys come from a recording (--replay, --demo).
  bool replaying() const { return live_.replay != nullptr; }

 private:
  enum class Asked : std::uint8_t { kNone, kHelp, kQuit };

  // The page a press asks for: ? and F1 the help, q and Esc the question
  // before quitting.
  static Asked AskedBy(int key);
  [[noreturn]] void Freeze();
  // Pump, then the page a key asked for.
  void Listen(int timeout_ms);
  void ShowAsked();
  // The keys go to the pages (and the device hears that it waits for one),
  // until they close, the game's screen shown again.
  void OpenPages();
  void ClosePages();
  void Show(Asked asked);
  // The next press while a page is shown, waiting for one.
  int PageKey();
  void ShowHelp();
  // The question drawn over what is shown; y stops the run as Ctrl-C does.
  void AskToQuit();

  LiveIoOptions live_;
  const Screen& game_;
  Screen page_;
  bool page_shown_ = false;  // page_ is what the device shows
  bool on_page_ = false;     // the presses are a page's keys
  Asked asked_ = Asked::kNone;
  std::deque<int> page_keys_;
  long long paged_ms_ = 0;  // the time spent on pages, which is not the game's
  Keyboard keyboard_;
  long ticks_ = 0;
  bool snapshot_taken_ = false;
  unsigned snapshot_ = 0;
  bool frozen_ = false;  // standing still after the tick of freeze_at
  int stop_signal_ = 0;
};

}  // namespace flipline

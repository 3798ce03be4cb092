#include "platform/live/live_io.h"

#include <optional>

#include "platform/exit_status.h"
#include "platform/script/key_script.h"

namespace flipline {

namespace {

// Longest wait without a look at what comes from outside the input.
constexpr int kLongestWaitMs = 100;

}  // namespace

long long PacedMs(int ms, int speed) {
  if (ms <= 0) return 0;
  if (speed < 1) speed = 100;
  return (static_cast<long long>(ms) * 100 + speed / 2) / speed;
}

LiveIo::LiveIo(const LiveIoOptions& options, bool exact_keys, const Screen& game, bool exact_letters)
    : live_(options), game_(game), keyboard_(exact_keys, exact_letters) {}

void LiveIo::Stop(int signal_number) {
  stop_signal_ = signal_number;
  throw RunStopped{signal_number == 0 ? kStatusTerminalGone : StatusOfSignal(signal_number)};
}

void LiveIo::Handle(const KeyEvent& e) {
  switch (e.type) {
    case KeyEvent::kInterrupt: Stop(kSignalInterrupt);
    case KeyEvent::kPress:
    case KeyEvent::kRepeat:
    case KeyEvent::kRelease:
      // Frozen, only a new press ends the run: not the repeat or the release
      // of a key held before.
      if (frozen_ && e.type == KeyEvent::kPress) throw RunStopped{kStatusOk};
      // A replay takes its keys from the script; the keyboard only stops it.
      // The demo stops at a press, not at the release of the key that
      // started it.
      if (live_.replay != nullptr) {
        if (live_.key_ends_replay && e.type == KeyEvent::kPress) throw RunStopped{kStatusOk};
        return;
      }
      if (on_page_ || asked_ != Asked::kNone) {
        if (e.type == KeyEvent::kPress) page_keys_.push_back(e.key);
        return;
      }
      if (e.type == KeyEvent::kPress) {
        if (Asked asked = AskedBy(e.key); asked != Asked::kNone) {
          // The page opens at the next look at the input; what is held
          // counts as let go, as when the window loses the focus.
          asked_ = asked;
          keyboard_.LetGoOfAll(LetGo::kFocusLost);
          return;
        }
      }
      keyboard_.Take(e);
      return;
    default: return;
  }
}

bool LiveIo::KeyDown(Arrow key) {
  if (live_.replay != nullptr) return live_.replay->KeyDown(key);
  if (!snapshot_taken_) {
    Listen(0);
    snapshot_ = keyboard_.Poll();
    snapshot_taken_ = true;
  }
  return (snapshot_ & BitOf(key)) != 0;
}

bool LiveIo::KeyWaiting() {
  if (live_.replay != nullptr) return live_.replay->KeyWaiting();
  Listen(0);
  return keyboard_.HasPress();
}

int LiveIo::ReadKey() {
  if (live_.replay != nullptr) {
    // The replay waits here as the game waited: the device shows what it
    // waits with. A recording with no press left ends here.
    Present();
    return live_.replay->ReadKey();
  }
  if (!keyboard_.HasPress()) {
    // The game waits for a key: the device shows what it waits with.
    Present();
    while (!keyboard_.HasPress()) {
      Listen(kLongestWaitMs);
      if (RedrawDue()) Present();
    }
  }
  return keyboard_.TakePress();
}

void LiveIo::Sleep(int ms) {
  Present();
  if (live_.no_sleep) {
    // Still a look at the input, so that Ctrl-C ends the run.
    Listen(0);
    return;
  }
  long long deadline = NowMs() + PacedMs(ms, live_.speed);
  for (;;) {
    long long left = deadline - NowMs();
    if (left <= 0) break;
    long long paged = paged_ms_;
    Listen(static_cast<int>(left < kLongestWaitMs ? left : kLongestWaitMs));
    // The time on a page is not the game's: the pause goes on after it.
    deadline += paged_ms_ - paged;
    if (RedrawDue()) Present();
  }
}

void LiveIo::Freeze() {
  // The tick's frame is shown before the wait, and its trace line in the
  // file: a test that sees the line finds the screen standing still.
  Present();
  frozen_ = true;
  for (;;) {
    Pump(kLongestWaitMs);
    if (RedrawDue()) Present();
  }
}

LiveIo::Asked LiveIo::AskedBy(int key) {
  if (key == '?' || key == kKeyF1) return Asked::kHelp;
  if (key == 'q' || key == 'Q' || key == kKeyEscape) return Asked::kQuit;
  return Asked::kNone;
}

void LiveIo::Listen(int timeout_ms) {
  Pump(timeout_ms);
  if (asked_ != Asked::kNone) ShowAsked();
}

int LiveIo::PageKey() {
  while (page_keys_.empty()) {
    Pump(kLongestWaitMs);
    if (RedrawDue()) Present();
  }
  int key = page_keys_.front();
  page_keys_.pop_front();
  return key;
}

void LiveIo::ShowHelp() {
  const std::optional<ShownOffer> offer = TalentOfferOn(game_, TextsIn(live_.language));
  for (int page = FirstHelpPage(offer); page >= 0; page = HelpPageAfter(page, PageKey())) {
    DrawHelpPage(page_, live_.language, live_.form, page, offer);
    page_shown_ = true;
    Present();
  }
}

void LiveIo::AskToQuit() {
  if (!page_shown_) page_ = game_;
  DrawQuitQuestion(page_, live_.language);
  page_shown_ = true;
  Present();
  if (QuitYes(PageKey())) Stop(kSignalInterrupt);
}

void LiveIo::OpenPages() {
  on_page_ = true;
  WaitingForKey(true);
}

void LiveIo::Show(Asked asked) {
  if (asked == Asked::kHelp) {
    ShowHelp();
  } else {
    AskToQuit();
  }
}

void LiveIo::ClosePages() {
  WaitingForKey(false);
  on_page_ = false;
  page_shown_ = false;
  page_keys_.clear();
}

void LiveIo::ShowAsked() {
  const Asked asked = asked_;
  asked_ = Asked::kNone;
  const long long start = NowMs();
  OpenPages();
  Show(asked);
  ClosePages();
  paged_ms_ += NowMs() - start;
  // Back to the game where it stood.
  Present();
}

void LiveIo::ShowStartPage() {
  if (!live_.start_page || live_.replay != nullptr) return;
  // Keys typed before the page showed are its keys: a press the keyboard
  // took, or one that asked for a page.
  if (asked_ != Asked::kNone) page_keys_.push_back(asked_ == Asked::kHelp ? '?' : 'q');
  asked_ = Asked::kNone;
  while (keyboard_.HasPress()) page_keys_.push_back(keyboard_.TakePress());
  OpenPages();
  const StartFacts facts{live_.language, live_.speed, live_.form};
  for (;;) {
    DrawStartPage(page_, facts);
    page_shown_ = true;
    Present();
    Asked asked = AskedBy(PageKey());
    if (asked == Asked::kNone) break;
    Show(asked);
  }
  ClosePages();
  // Nothing held or pressed before the start counts in the game.
  keyboard_.LetGoOfAll(LetGo::kSuspended);
}

void LiveIo::TickDone(const Game& g) {
  ++ticks_;
  snapshot_taken_ = false;
  OnTick(g);
  // The frozen tick first: a replay that ends at it stands still as well.
  if (live_.freeze_at > 0 && ticks_ == live_.freeze_at) Freeze();
  // The script's end comes before the frame of --ticks' last tick: a replay
  // that ends at that tick ends without it.
  if (live_.replay != nullptr) live_.replay->TickDone(g);
  if (live_.last_tick > 0 && ticks_ >= live_.last_tick) {
    Present();  // the last tick's frame is shown before the device is given back
    throw RunStopped{kStatusOk};
  }
}

}  // namespace flipline

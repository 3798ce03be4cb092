#include "platform/live/live_io.h"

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

LiveIo::LiveIo(const LiveIoOptions& options, bool exact_keys) : live_(options), keyboard_(exact_keys) {}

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
      if (live_.replay == nullptr) {
        keyboard_.Take(e);
      } else if (live_.key_ends_replay && e.type == KeyEvent::kPress) {
        throw RunStopped{kStatusOk};
      }
      return;
    default: return;
  }
}

bool LiveIo::KeyDown(Arrow key) {
  if (live_.replay != nullptr) return live_.replay->KeyDown(key);
  if (!snapshot_taken_) {
    Pump(0);
    snapshot_ = keyboard_.Poll();
    snapshot_taken_ = true;
  }
  return (snapshot_ & BitOf(key)) != 0;
}

bool LiveIo::KeyWaiting() {
  if (live_.replay != nullptr) return live_.replay->KeyWaiting();
  Pump(0);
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
      Pump(kLongestWaitMs);
      if (RedrawDue()) Present();
    }
  }
  return keyboard_.TakePress();
}

void LiveIo::Sleep(int ms) {
  Present();
  if (live_.no_sleep) {
    // Still a look at the input, so that Ctrl-C ends the run.
    Pump(0);
    return;
  }
  long long deadline = NowMs() + PacedMs(ms, live_.speed);
  for (;;) {
    long long left = deadline - NowMs();
    if (left <= 0) break;
    Pump(static_cast<int>(left < kLongestWaitMs ? left : kLongestWaitMs));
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

#include "platform/terminal/terminal_io.h"

#include <algorithm>

#include "platform/exit_status.h"
#include "platform/script/key_script.h"
#include "platform/terminal/escapes.h"
#include "platform/terminal/title.h"
#include "screen/screen.h"

namespace flipline {

namespace {

// How long a lone Escape may wait for the rest of a sequence.
constexpr int kEscapeWaitMs = 25;
// Longest wait without a look at the signal flags.
constexpr int kLongestWaitMs = 100;

}  // namespace

long long PacedMs(int ms, int speed) {
  if (ms <= 0) return 0;
  if (speed < 1) speed = 100;
  return (static_cast<long long>(ms) * 100 + speed / 2) / speed;
}

TerminalIo::TerminalIo(TerminalPort& port, const Screen& screen, const TerminalTraits& traits,
                       TextEncoder& encoder, TerminalIoOptions options)
    : port_(port),
      screen_(screen),
      opts_(std::move(options)),
      presenter_(encoder, traits.widths, traits.sync_output),
      decoder_(opts_.gbk_input),
      keyboard_(traits.kitty_keyboard),
      takes_title_(traits.title) {
  for (const KeyEvent& e : opts_.early_keys) Handle(e);
  CheckSize();
}

std::string TerminalIo::SizeMessage(TermSize size, int cols) {
  std::string have = std::to_string(size.cols) + " x " + std::to_string(size.rows);
  std::string need = std::to_string(kScreenCols) + " x " + std::to_string(kScreenRows);
  const std::string forms[] = {
      "The terminal is " + have + "; flipline needs at least " + need + ".",
      "Terminal " + have + ", needs " + need,
      have + " < " + need,
  };
  for (const std::string& m : forms) {
    if (static_cast<int>(m.size()) <= cols) return m;
  }
  return forms[2].substr(0, static_cast<std::size_t>(std::max(cols, 0)));
}

void TerminalIo::CheckSize() {
  size_ = port_.Size();
  // A terminal that does not tell its size is taken to be large enough.
  too_small_ = size_.rows > 0 && size_.cols > 0 && (size_.rows < kScreenRows || size_.cols < kScreenCols);
  presenter_.Invalidate();
  redraw_due_ = true;
  if (too_small_) {
    std::string msg = std::string(kClearScreen) + SizeMessage(size_, size_.cols);
    if (!port_.Write(msg)) WriteFailed();
  }
}

void TerminalIo::WriteFailed() {
  // The terminal is gone, or a stop signal cut the write short: then the run
  // ends by that signal.
  Stop(port_.TakeEvents().stop_signal);
}

void TerminalIo::Stop(int signal_number) {
  stop_signal_ = signal_number;
  throw RunStopped{signal_number == 0 ? kStatusTerminalGone : StatusOfSignal(signal_number)};
}

void TerminalIo::DoSuspend() {
  port_.Suspend();
  // The give-back popped the game's title and the resume pushed the
  // shell's: the next frame sets the game's again.
  title_shown_.clear();
  keyboard_.ForgetHeld();
  CheckSize();
}

void TerminalIo::CheckEvents() {
  PortEvents e = port_.TakeEvents();
  if (e.stop_signal != 0) Stop(e.stop_signal);
  if (e.suspend) DoSuspend();
  if (e.continued) {
    port_.Retake();
    CheckSize();
  }
  if (e.resized) CheckSize();
}

void TerminalIo::Handle(const KeyEvent& e) {
  switch (e.type) {
    case KeyEvent::kInterrupt:
      Stop(kSignalInterrupt);
    case KeyEvent::kSuspend:
      DoSuspend();
      return;
    case KeyEvent::kPress:
    case KeyEvent::kRepeat:
    case KeyEvent::kRelease:
      // Frozen, only a new press ends the run: not the repeat or the release
      // of a key held before.
      if (frozen_ && e.type == KeyEvent::kPress) throw RunStopped{kStatusOk};
      // A replay takes its keys from the script; the keyboard only stops it.
      // The demo stops at a press, not at the release of the key that
      // started it.
      if (opts_.replay == nullptr) {
        keyboard_.Take(e);
      } else if (opts_.key_ends_replay && e.type == KeyEvent::kPress) {
        throw RunStopped{kStatusOk};
      }
      return;
    default:
      return;  // a late answer to the start-up questions
  }
}

void TerminalIo::Pump(int timeout_ms) {
  long long now = port_.NowMs();
  int wait = std::min(timeout_ms, kLongestWaitMs);
  if (decoder_.Pending()) {
    wait = static_cast<int>(std::clamp<long long>(last_bytes_ms_ + kEscapeWaitMs - now, 0, wait));
  }
  std::string bytes;
  TerminalPort::ReadStatus status = port_.Read(std::max(wait, 0), bytes);
  // Whatever else came in the same burst.
  for (int i = 0; i < 16 && status == TerminalPort::ReadStatus::kData; ++i) {
    if (port_.Read(0, bytes) != TerminalPort::ReadStatus::kData) break;
  }
  std::vector<KeyEvent> events;
  if (!bytes.empty()) {
    last_bytes_ms_ = port_.NowMs();
    decoder_.Feed(bytes, events);
  } else if (decoder_.Pending() && port_.NowMs() - last_bytes_ms_ >= kEscapeWaitMs) {
    decoder_.Flush(events);
  }
  for (const KeyEvent& e : events) Handle(e);
  CheckEvents();
  if (status == TerminalPort::ReadStatus::kEnd) Stop(0);
}

void TerminalIo::Present() {
  CheckEvents();
  while (too_small_) Pump(kLongestWaitMs);
  std::string frame = presenter_.Frame(screen_);
  redraw_due_ = false;
  // A new title goes in the same write, ahead of the frame, which stays
  // byte for byte what the presenter made.
  if (title_ != title_shown_) {
    frame.insert(0, SetTitleSequence(title_));
    title_shown_ = title_;
  }
  if (!frame.empty() && !port_.Write(frame)) WriteFailed();
}

bool TerminalIo::KeyDown(Arrow key) {
  if (opts_.replay != nullptr) return opts_.replay->KeyDown(key);
  if (!snapshot_taken_) {
    Pump(0);
    snapshot_ = keyboard_.Poll();
    snapshot_taken_ = true;
  }
  return (snapshot_ & BitOf(key)) != 0;
}

bool TerminalIo::KeyWaiting() {
  if (opts_.replay != nullptr) return opts_.replay->KeyWaiting();
  Pump(0);
  return keyboard_.HasPress();
}

int TerminalIo::ReadKey() {
  if (opts_.replay != nullptr) {
    // The replay waits here as the game waited: the terminal shows what it
    // waits with. A recording with no press left ends here.
    Present();
    return opts_.replay->ReadKey();
  }
  if (!keyboard_.HasPress()) {
    // The game waits for a key: the terminal shows what it waits with.
    Present();
    while (!keyboard_.HasPress()) {
      Pump(kLongestWaitMs);
      if (redraw_due_) Present();
    }
  }
  return keyboard_.TakePress();
}

void TerminalIo::Sleep(int ms) {
  Present();
  if (opts_.no_sleep) {
    // Still a look at the keyboard, so that Ctrl-C ends the run.
    Pump(0);
    return;
  }
  long long deadline = port_.NowMs() + PacedMs(ms, opts_.speed);
  for (;;) {
    long long left = deadline - port_.NowMs();
    if (left <= 0) break;
    Pump(static_cast<int>(left));
    if (redraw_due_) Present();
  }
}

void TerminalIo::Freeze() {
  // The tick's frame is on the terminal before the wait, and its trace line
  // in the file: a test that sees the line finds the screen standing still.
  Present();
  frozen_ = true;
  for (;;) {
    Pump(kLongestWaitMs);
    if (redraw_due_) Present();
  }
}

void TerminalIo::TickDone(const Game& g) {
  ++ticks_;
  snapshot_taken_ = false;
  if (takes_title_) title_ = TitleOf(g);
  // The frozen tick first: a replay that ends at it stands still as well.
  if (opts_.freeze_at > 0 && ticks_ == opts_.freeze_at) Freeze();
  // The script's end comes before the frame of --ticks' last tick: a replay
  // that ends at that tick ends without it.
  if (opts_.replay != nullptr) opts_.replay->TickDone(g);
  if (opts_.last_tick > 0 && ticks_ >= opts_.last_tick) {
    Present();  // the last tick's frame is shown before the terminal is given back
    throw RunStopped{kStatusOk};
  }
}

}  // namespace flipline

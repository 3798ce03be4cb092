#include "platform/console/console_io.h"

#include <algorithm>

#include "platform/exit_status.h"
#include "platform/script/key_script.h"
#include "platform/terminal/terminal_io.h"

namespace flipline {

namespace {

// Longest wait without a look at the stops that come from outside the input.
constexpr int kLongestWaitMs = 100;

}  // namespace

ConsoleIo::ConsoleIo(ConsolePort& port, const Screen& screen, const GlyphWidths& widths, ConsoleIoOptions options)
    : port_(port), screen_(screen), widths_(widths), opts_(options) {
  CheckSize();
}

void ConsoleIo::Stop(int signal_number) {
  stop_signal_ = signal_number;
  throw RunStopped{signal_number == 0 ? kStatusTerminalGone : StatusOfSignal(signal_number)};
}

void ConsoleIo::CheckStop() {
  if (int sig = port_.TakeStop(); sig != 0) Stop(sig);
}

void ConsoleIo::CheckSize() {
  TermSize size = port_.Size();
  // A console that does not tell its size is taken to be large enough.
  too_small_ = size.rows > 0 && size.cols > 0 && (size.rows < kScreenRows || size.cols < kScreenCols);
  valid_ = false;
  if (!too_small_) return;
  // The message on a blank buffer, in the window's top left; the next frame
  // is drawn whole.
  ConsoleFrame message{};
  std::string text = TerminalIo::SizeMessage(size, std::min(size.cols, kScreenCols));
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kScreenCols); ++i) {
    message[i].ch = static_cast<unsigned char>(text[i]);
  }
  if (!port_.Draw(message, ChangedSpans(message, message, true))) Stop(0);
}

void ConsoleIo::Handle(const KeyEvent& e) {
  switch (e.type) {
    case KeyEvent::kInterrupt:
      Stop(kSignalInterrupt);
    case KeyEvent::kPress:
    case KeyEvent::kRepeat:
    case KeyEvent::kRelease:
      // Frozen, only a new press ends the run: not the repeat or the release
      // of a key held before.
      if (frozen_ && e.type == KeyEvent::kPress) throw RunStopped{kStatusOk};
      // A replay takes its keys from the script; the keyboard only stops it.
      if (opts_.replay == nullptr) {
        keyboard_.Take(e);
      } else if (opts_.key_ends_replay && e.type == KeyEvent::kPress) {
        throw RunStopped{kStatusOk};
      }
      return;
    default:
      return;
  }
}

void ConsoleIo::Pump(int timeout_ms) {
  CheckStop();
  std::vector<ConsoleInput> inputs;
  bool alive = port_.Read(std::clamp(timeout_ms, 0, kLongestWaitMs), inputs);
  std::vector<KeyEvent> events;
  for (const ConsoleInput& in : inputs) {
    events.clear();
    switch (in.type) {
      case ConsoleInput::kKey:
        keys_.Take(in.key, events);
        break;
      case ConsoleInput::kFocusLost:
        keys_.FocusLost(events);
        break;
      case ConsoleInput::kResized:
        CheckSize();
        break;
    }
    for (const KeyEvent& e : events) Handle(e);
  }
  CheckStop();
  if (!alive) Stop(0);
}

void ConsoleIo::Present() {
  CheckStop();
  while (too_small_) Pump(kLongestWaitMs);
  ConsoleFrame frame = ConsoleFrameOf(screen_, widths_);
  std::vector<CellSpan> spans = ChangedSpans(shown_, frame, !valid_);
  if (!spans.empty() && !port_.Draw(frame, spans)) Stop(0);
  shown_ = frame;
  valid_ = true;
}

bool ConsoleIo::KeyDown(Arrow key) {
  if (opts_.replay != nullptr) return opts_.replay->KeyDown(key);
  if (!snapshot_taken_) {
    Pump(0);
    snapshot_ = keyboard_.Poll();
    snapshot_taken_ = true;
  }
  return (snapshot_ & BitOf(key)) != 0;
}

bool ConsoleIo::KeyWaiting() {
  if (opts_.replay != nullptr) return opts_.replay->KeyWaiting();
  Pump(0);
  return keyboard_.HasPress();
}

int ConsoleIo::ReadKey() {
  if (opts_.replay != nullptr) {
    // The replay waits here as the game waited: the console shows what it
    // waits with. A recording with no press left ends here.
    Present();
    return opts_.replay->ReadKey();
  }
  if (!keyboard_.HasPress()) {
    Present();
    while (!keyboard_.HasPress()) {
      Pump(kLongestWaitMs);
      if (!valid_) Present();
    }
  }
  return keyboard_.TakePress();
}

void ConsoleIo::Sleep(int ms) {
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
    if (!valid_) Present();
  }
}

void ConsoleIo::Freeze() {
  // The tick's frame is on the console before the wait, and its trace line
  // in the file: a test that sees the line finds the screen standing still.
  Present();
  frozen_ = true;
  for (;;) {
    Pump(kLongestWaitMs);
    if (!valid_) Present();
  }
}

void ConsoleIo::TickDone(const Game& g) {
  ++ticks_;
  snapshot_taken_ = false;
  if (opts_.freeze_at > 0 && ticks_ == opts_.freeze_at) Freeze();
  if (opts_.replay != nullptr) opts_.replay->TickDone(g);
  if (opts_.last_tick > 0 && ticks_ >= opts_.last_tick) {
    Present();
    throw RunStopped{kStatusOk};
  }
}

}  // namespace flipline

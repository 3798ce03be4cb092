#include "platform/terminal/terminal_io.h"

#include <algorithm>

namespace flipline {

namespace {

// How long a lone Escape may wait for the rest of a sequence.
constexpr int kEscapeWaitMs = 25;

int ArrowIndex(int key) {
  switch (key) {
    case kKeyLeft: return static_cast<int>(Arrow::kLeft);
    case kKeyUp: return static_cast<int>(Arrow::kUp);
    case kKeyRight: return static_cast<int>(Arrow::kRight);
    case kKeyDown: return static_cast<int>(Arrow::kDown);
    default: return -1;
  }
}

}  // namespace

TerminalIo::TerminalIo(Tty& tty, const Screen& screen) : tty_(tty), screen_(screen) {}

void TerminalIo::CheckSignals() {
  TtySignals s = Tty::TakeSignals();
  if (s.stop_signal != 0) throw RunStopped{128 + s.stop_signal};
  if (s.resized) {
    presenter_.Invalidate();
    tty_.Write("\x1b[0m\x1b[2J");
  }
}

void TerminalIo::Present() {
  CheckSignals();
  std::string frame = presenter_.Frame(screen_);
  if (!frame.empty() && !tty_.Write(frame)) throw RunStopped{1};
}

void TerminalIo::Pump(int timeout_ms) {
  std::string bytes = tty_.Read(timeout_ms);
  std::vector<KeyEvent> events;
  if (!bytes.empty()) {
    decoder_.Feed(bytes, events);
    // Drain whatever else came in the same burst.
    for (std::string more; !(more = tty_.Read(0)).empty();) decoder_.Feed(more, events);
  }
  if (decoder_.Pending()) {
    std::string rest = tty_.Read(kEscapeWaitMs);
    if (rest.empty()) {
      decoder_.Flush(events);
    } else {
      decoder_.Feed(rest, events);
    }
  }
  for (const KeyEvent& e : events) {
    if (e.type == KeyEvent::kRelease) continue;
    if (int a = ArrowIndex(e.key); a >= 0) arrived_[a] = true;
    if (e.type == KeyEvent::kPress) presses_.push_back(e.key);
  }
  CheckSignals();
}

bool TerminalIo::KeyDown(Arrow key) {
  Pump(0);
  return arrived_[static_cast<int>(key)];
}

bool TerminalIo::KeyWaiting() {
  Pump(0);
  return !presses_.empty();
}

int TerminalIo::ReadKey() {
  Present();
  while (presses_.empty()) Pump(-1);
  int key = presses_.front();
  presses_.pop_front();
  return key;
}

void TerminalIo::Sleep(int ms) {
  Present();
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    Pump(static_cast<int>(left));
  }
}

void TerminalIo::TickDone(const Game&) { arrived_.fill(false); }

}  // namespace flipline

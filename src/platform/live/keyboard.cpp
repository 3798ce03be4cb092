#include "platform/live/keyboard.h"

#include "platform/script/key_script.h"
#include "state/io.h"

namespace flipline {

namespace {

// Index into the arrays by the ArrowBits order: left, up, right, down.
int ArrowIndex(int key) {
  switch (key) {
    case kKeyLeft: return 0;
    case kKeyUp: return 1;
    case kKeyRight: return 2;
    case kKeyDown: return 3;
    default: return -1;
  }
}

}  // namespace

void Keyboard::Take(const KeyEvent& e) {
  if (e.type != KeyEvent::kPress && e.type != KeyEvent::kRepeat && e.type != KeyEvent::kRelease) {
    return;
  }
  int arrow = ArrowIndex(e.key);
  if (arrow >= 0) {
    if (e.type == KeyEvent::kRelease) {
      held_[arrow] = false;
    } else {
      held_[arrow] = true;
      arrived_[arrow] = true;
    }
  }
  // Presses go into the queue, arrows as their codes like a console's input
  // buffer. The repeats of a held arrow do not: with exact releases the game
  // sees the held key, and the queue would only fill up behind it. Without
  // exact releases a repeat cannot be told from a press anyway.
  bool queued = e.type == KeyEvent::kPress || (e.type == KeyEvent::kRepeat && arrow < 0);
  if (!queued) return;
  if (presses_.size() >= kMostWaitingPresses) presses_.pop_front();
  presses_.push_back(e.key);
}

unsigned Keyboard::Poll() {
  unsigned bits = 0;
  for (int i = 0; i < 4; ++i) {
    bool down = exact_ ? held_[i] || arrived_[i] : arrived_[i];
    if (down) bits |= BitOf(static_cast<Arrow>(i));
    arrived_[i] = false;
  }
  return bits;
}

int Keyboard::TakePress() {
  int key = presses_.front();
  presses_.pop_front();
  return key;
}

void Keyboard::ForgetHeld() {
  held_.fill(false);
  arrived_.fill(false);
}

}  // namespace flipline

#include "platform/live/keyboard.h"

#include "platform/script/key_script.h"
#include "state/io.h"

namespace flipline {

namespace {

constexpr int kArrowKeys[4] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};

}  // namespace

int ArrowOfLetter(int key) {
  switch (key) {
    case 'a':
    case 'A':
    case 'h':
    case 'H': return kKeyLeft;
    case 'w':
    case 'W':
    case 'k':
    case 'K': return kKeyUp;
    case 'd':
    case 'D':
    case 'l':
    case 'L': return kKeyRight;
    case 's':
    case 'S':
    case 'j':
    case 'J': return kKeyDown;
    default: return key;
  }
}

int ArrowSet::IndexOf(int key) {
  for (int i = 0; i < 4; ++i) {
    if (kArrowKeys[i] == key) return i;
  }
  return -1;
}

bool ArrowSet::Has(int key) const {
  int i = IndexOf(key);
  return i >= 0 && in_[i];
}

void ArrowSet::Set(int key, bool in) {
  if (int i = IndexOf(key); i >= 0) in_[i] = in;
}

unsigned ArrowSet::Bits() const {
  unsigned bits = 0;
  for (int i = 0; i < 4; ++i) {
    if (in_[i]) bits |= BitOf(static_cast<Arrow>(i));
  }
  return bits;
}

void ArrowSet::Clear(std::vector<KeyEvent>& releases) {
  for (int i = 0; i < 4; ++i) {
    if (in_[i]) releases.push_back({KeyEvent::kRelease, kArrowKeys[i]});
  }
  Clear();
}

void ArrowSet::Clear() { in_.fill(false); }

void Keyboard::Take(const KeyEvent& event) {
  if (event.type != KeyEvent::kPress && event.type != KeyEvent::kRepeat && event.type != KeyEvent::kRelease) {
    return;
  }
  const KeyEvent e{event.type, ArrowOfLetter(event.key)};
  const bool arrow = ArrowSet::IndexOf(e.key) >= 0;
  const bool letter = e.key != event.key;
  if (e.type == KeyEvent::kRelease) {
    held_.Set(e.key, false);
  } else {
    if (!letter || exact_letters_) held_.Set(e.key, true);
    arrived_.Set(e.key, true);
  }
  // Presses go into the queue, arrows as their codes like a console's input
  // buffer. The repeats of a held arrow do not: with exact releases the game
  // sees the held key, and the queue would only fill up behind it. Without
  // exact releases a repeat cannot be told from a press anyway.
  bool queued = e.type == KeyEvent::kPress || (e.type == KeyEvent::kRepeat && !arrow);
  if (!queued) return;
  if (presses_.size() >= kMostWaitingPresses) presses_.pop_front();
  presses_.push_back(e.key);
}

void Keyboard::LetGoOfAll(LetGo why) {
  held_.Clear();
  if (why == LetGo::kSuspended) arrived_.Clear();
}

unsigned Keyboard::Poll() {
  unsigned bits = exact_ ? held_.Bits() | arrived_.Bits() : arrived_.Bits();
  arrived_.Clear();
  return bits;
}

int Keyboard::TakePress() {
  int key = presses_.front();
  presses_.pop_front();
  return key;
}

}  // namespace flipline

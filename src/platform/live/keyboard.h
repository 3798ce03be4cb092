// What the game asks of the keyboard, from the key events of a terminal:
// which arrows are down at a tick's poll, and the queue of key presses.
#pragma once
#include <array>
#include <cstddef>
#include <deque>

#include "platform/terminal/key_decoder.h"

namespace flipline {

class Keyboard {
 public:
  // exact: the terminal reports releases (kitty protocol), so an arrow is
  // down from its press to its release. Otherwise an arrow counts as down at
  // a poll when a press or auto-repeat of it arrived since the previous poll.
  explicit Keyboard(bool exact) : exact_(exact) {}

  void Take(const KeyEvent& e);

  // The arrows down at this poll, as ArrowBits of the key script. A press
  // that came and went since the previous poll still counts, so that a quick
  // tap is never missed.
  unsigned Poll();

  bool HasPress() const { return !presses_.empty(); }
  int TakePress();

  // After a suspend: the keys may have gone up meanwhile without our seeing it.
  void ForgetHeld();

  bool exact() const { return exact_; }

 private:
  bool exact_;
  std::array<bool, 4> held_{};     // between press and release (exact only)
  std::array<bool, 4> arrived_{};  // a press or repeat since the last poll
  std::deque<int> presses_;
};

// Like a console's input buffer, the queue has a bound; past it the oldest
// presses go.
constexpr std::size_t kMostWaitingPresses = 1024;

}  // namespace flipline

// What the game asks of the keyboard, for every live front end (the
// terminal, the Windows console, the browser page): which arrows are down
// at a tick's poll, and the queue of key presses. Each front end only
// feeds it: the key events it reads, and "let go of every key" when the
// keys' releases can no longer be seen.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/live/key_event.h"

namespace flipline {

// A set of the four arrows (those held down, those that arrived since a
// poll), kept in the ArrowBits order of the key script: left, up, right,
// down.
class ArrowSet {
 public:
  // The place of an arrow's key code in that order; -1 for any other key.
  static int IndexOf(int key);

  bool Has(int key) const;
  // Puts an arrow in or takes it out; another key changes nothing.
  void Set(int key, bool in);
  // The arrows in the set, as ArrowBits.
  unsigned Bits() const;
  // Empties the set; the first form appends the release of each arrow that
  // was in it, in the ArrowBits order.
  void Clear(std::vector<KeyEvent>& releases);
  void Clear();

 private:
  std::array<bool, 4> in_{};
};

// The arrow a letter stands for, as the hands expect: w a s d, and h j k l
// as in vi (either case); any other key as it is.
int ArrowOfLetter(int key);

// Why every key is let go of at once.
enum class LetGo : std::uint8_t {
  // The window or the page lost the focus, or the tab was hidden: the
  // key-ups go elsewhere, so every arrow held counts as released now, as
  // if its release had come. A press since the previous poll still counts
  // at that poll, as a tap does.
  kFocusLost,
  // The game was suspended: the keys may have gone up meanwhile without our
  // seeing it, and what came before the suspend counts no more.
  kSuspended,
};

class Keyboard {
 public:
  // exact: the device reports releases (the console, the page, a terminal
  // with the kitty protocol), so an arrow is down from its press to its
  // release. Otherwise an arrow counts as down at a poll when a press or
  // auto-repeat of it arrived since the previous poll.
  // exact_letters: the releases of the letters that stand for the arrows
  // come too (the console, the page); a terminal with the kitty protocol
  // reports those of the arrows only, and a letter then counts as down
  // while its presses and repeats come, as an arrow does elsewhere.
  explicit Keyboard(bool exact, bool exact_letters = true) : exact_(exact), exact_letters_(exact && exact_letters) {}

  // A key event; the letters of ArrowOfLetter count as their arrows, held,
  // repeated, released and queued as the arrows are.
  void Take(const KeyEvent& e);
  void LetGoOfAll(LetGo why);

  // The arrows down at this poll, as ArrowBits of the key script. A press
  // that came and went since the previous poll still counts, so that a quick
  // tap is never missed.
  unsigned Poll();

  bool HasPress() const { return !presses_.empty(); }
  int TakePress();

  // After a suspend: the keys may have gone up meanwhile without our seeing it.
  void ForgetHeld() { LetGoOfAll(LetGo::kSuspended); }

  bool exact() const { return exact_; }

 private:
  bool exact_;
  bool exact_letters_;
  ArrowSet held_;     // between press and release (exact only)
  ArrowSet arrived_;  // a press or repeat since the last poll
  std::deque<int> presses_;
};

// Like a console's input buffer, the queue has a bound; past it the oldest
// presses go.
constexpr std::size_t kMostWaitingPresses = 1024;

}  // namespace flipline

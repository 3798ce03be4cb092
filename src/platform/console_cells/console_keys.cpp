#include "platform/console_cells/console_keys.h"

#include <algorithm>

#include "state/io.h"

namespace flipline {

namespace {

constexpr int kArrowKeys[4] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};

int ArrowOf(std::uint16_t code) {
  switch (code) {
    case vk::kLeft: return 0;
    case vk::kUp: return 1;
    case vk::kRight: return 2;
    case vk::kDown: return 3;
    default: return -1;
  }
}

// More folded presses than this in one record are the console catching up
// with a key held down: the game needs no more of them.
constexpr int kMostFoldedPresses = 16;

}  // namespace

void ConsoleKeys::Take(const ConsoleKeyRecord& r, std::vector<KeyEvent>& out) {
  const bool ctrl = (r.control & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
  const bool alt = (r.control & (kLeftAltPressed | kRightAltPressed)) != 0;
  int arrow = ArrowOf(r.vk);
  if (arrow >= 0) {
    if (!r.down) {
      held_[arrow] = false;
      out.push_back({KeyEvent::kRelease, kArrowKeys[arrow]});
      return;
    }
    int times = std::clamp<int>(r.repeat, 1, kMostFoldedPresses);
    for (int i = 0; i < times; ++i) {
      out.push_back({held_[arrow] ? KeyEvent::kRepeat : KeyEvent::kPress, kArrowKeys[arrow]});
      held_[arrow] = true;
    }
    return;
  }
  if (!r.down) {
    if (r.vk == last_char_vk_) last_char_vk_ = 0;
    return;
  }
  // Ctrl-C comes as its character 3 where the console leaves it to us (no
  // processed input); AltGr is Ctrl and Alt at once, and types characters.
  if (r.ch == 3 || (r.vk == vk::kC && ctrl && !alt) || r.vk == vk::kCancel) {
    out.push_back({KeyEvent::kInterrupt});
    return;
  }
  int key = 0;
  if (r.vk == vk::kEscape) {
    key = kKeyEscape;
  } else if (r.ch >= 0x20 && r.ch < 0x7F) {
    key = r.ch;
  } else {
    return;
  }
  int times = std::clamp<int>(r.repeat, 1, kMostFoldedPresses);
  for (int i = 0; i < times; ++i) {
    bool repeat = r.vk != 0 && r.vk == last_char_vk_;
    out.push_back({repeat ? KeyEvent::kRepeat : KeyEvent::kPress, key});
    last_char_vk_ = r.vk;
  }
}

void ConsoleKeys::FocusLost(std::vector<KeyEvent>& out) {
  for (int i = 0; i < 4; ++i) {
    if (!held_[i]) continue;
    held_[i] = false;
    out.push_back({KeyEvent::kRelease, kArrowKeys[i]});
  }
  last_char_vk_ = 0;
}

}  // namespace flipline

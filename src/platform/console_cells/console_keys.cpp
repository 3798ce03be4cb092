#include "platform/console_cells/console_keys.h"

#include <algorithm>

#include "state/io.h"

namespace flipline {

namespace {

// The arrow key of a virtual-key code, or 0.
int ArrowOf(std::uint16_t code) {
  switch (code) {
    case vk::kLeft: return kKeyLeft;
    case vk::kUp: return kKeyUp;
    case vk::kRight: return kKeyRight;
    case vk::kDown: return kKeyDown;
    default: return 0;
  }
}

// More folded presses than this in one record are the console catching up
// with a key held down: the game needs no more of them.
constexpr int kMostFoldedPresses = 16;

}  // namespace

void ConsoleKeys::Take(const ConsoleKeyRecord& r, std::vector<KeyEvent>& out) {
  const bool ctrl = (r.control & (kLeftCtrlPressed | kRightCtrlPressed)) != 0;
  const bool alt = (r.control & (kLeftAltPressed | kRightAltPressed)) != 0;
  if (int arrow = ArrowOf(r.vk); arrow != 0) {
    if (!r.down) {
      held_.Set(arrow, false);
      out.push_back({KeyEvent::kRelease, arrow});
      return;
    }
    int times = std::clamp<int>(r.repeat, 1, kMostFoldedPresses);
    for (int i = 0; i < times; ++i) {
      out.push_back({held_.Has(arrow) ? KeyEvent::kRepeat : KeyEvent::kPress, arrow});
      held_.Set(arrow, true);
    }
    return;
  }
  if (!r.down) {
    if (r.vk == last_char_vk_) last_char_vk_ = 0;
    // A letter's release, for the letters that stand for the arrows; the
    // console's key-up names the key, whatever Shift made of it.
    if (r.vk >= vk::kA && r.vk <= vk::kZ) out.push_back({KeyEvent::kRelease, 'a' + (r.vk - vk::kA)});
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
  } else if (r.vk == vk::kF1) {
    key = kKeyF1;
  } else if ((r.ch >= 0x20 && r.ch < 0x7F) || r.ch == '\r' || r.ch == '\t' || r.ch == '\b') {
    // Enter, Tab and Backspace as the terminal and the page give them.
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
  held_.Clear(out);
  last_char_vk_ = 0;
}

}  // namespace flipline

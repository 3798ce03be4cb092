// A console's key records (KEY_EVENT_RECORD's fields, as plain numbers) as
// the key events the Keyboard takes: the console reports every key's
// press, its auto-repeat and its release, so the arrows are exact while held.
// A key-down record does not say whether it is the key's first: that is
// told from the arrows whose key-down came and whose key-up has not.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/live/key_event.h"
#include "platform/live/keyboard.h"

namespace flipline {

// The virtual-key codes and control-key flags read here, as Windows numbers
// them.
namespace vk {
constexpr std::uint16_t kCancel = 0x03;  // Ctrl-Break
constexpr std::uint16_t kEscape = 0x1B;
constexpr std::uint16_t kLeft = 0x25;
constexpr std::uint16_t kUp = 0x26;
constexpr std::uint16_t kRight = 0x27;
constexpr std::uint16_t kDown = 0x28;
constexpr std::uint16_t kA = 0x41;
constexpr std::uint16_t kC = 0x43;
constexpr std::uint16_t kZ = 0x5A;
constexpr std::uint16_t kF1 = 0x70;
}  // namespace vk
constexpr std::uint32_t kRightAltPressed = 0x0001;
constexpr std::uint32_t kLeftAltPressed = 0x0002;
constexpr std::uint32_t kRightCtrlPressed = 0x0004;
constexpr std::uint32_t kLeftCtrlPressed = 0x0008;

struct ConsoleKeyRecord {
  bool down = false;
  std::uint16_t repeat = 1;  // presses folded into one record
  std::uint16_t vk = 0;      // virtual-key code
  char16_t ch = 0;           // the character typed, 0 for none
  std::uint32_t control = 0;
};

class ConsoleKeys {
 public:
  // Appends the events of one record: an arrow's first key-down is a press,
  // its further key-downs until its key-up repeats; Ctrl-C (or its
  // character 3) and Ctrl-Break are interrupts; Escape is kKeyEscape; an
  // ASCII character is a press of itself (a repeat while its key is held);
  // anything else, and the key-up of what is no arrow, gives nothing.
  void Take(const ConsoleKeyRecord& r, std::vector<KeyEvent>& out);
  // The window lost the focus: the key-ups will go elsewhere, so every
  // arrow counts as released, now.
  void FocusLost(std::vector<KeyEvent>& out);

 private:
  ArrowSet held_;                   // the arrows between their key-down and key-up
  std::uint16_t last_char_vk_ = 0;  // the key whose character was pressed last, until its key-up
};

}  // namespace flipline

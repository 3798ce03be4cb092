// One key event, as every live front end hands it to the keyboard: the
// terminal's key decoder, the console's key records and the page's key
// events all come to these.
#pragma once
#include <cstdint>

#include "state/io.h"

namespace flipline {

// F1 asks for the help pages. Like '?', the live front ends take it
// themselves: it never reaches the game, nor a recording.
constexpr int kKeyF1 = kSpecialKey + 0x10;

struct KeyEvent {
  enum Type : std::uint8_t {
    kPress,      // key: a character, or one of the kKey* codes of the Io port
    kRepeat,     // the auto-repeat of a held key
    kRelease,    // the key went up
    kInterrupt,  // Ctrl-C (or Ctrl-\, Ctrl-Break) that came as a key instead of a signal
    kSuspend,    // Ctrl-Z that came as a key instead of a signal
    // A terminal's answers to the start-up questions, which come in among
    // its keys; only the terminal's key decoder makes them, and the keyboard
    // takes no notice of them:
    kKeyboardFlags,     // CSI ? flags u: a = the kitty keyboard flags in force
    kDeviceAttributes,  // CSI ? ... c: the answer to the primary device attributes
    kCursorReport,      // CSI row ; col R: a = row, b = column, both from 1
    kModeReport,        // CSI ? mode ; value $ y: a = mode, b = value
  };
  Type type = kPress;
  int key = 0;
  int a = 0;
  int b = 0;
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace flipline

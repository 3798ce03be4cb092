// The game's colour codes, as `Color` takes them, and the console attribute
// each one gives (foreground in the low four bits, background in the high).
#pragma once
#include <cstdint>

namespace flipline {

namespace color_names {

enum ColorCode : int {
  kWhite = 0,            // 0x0F, bright white: text, the ground line
  kCyan = 1,             // 0x0B
  kGreen = 2,            // 0x0A
  kMagenta = 3,          // 0x0D
  kRed = 4,              // 0x0C
  kYellow = 5,           // 0x0E
  kBlue = 6,             // 0x09
  kGrey = 7,             // 0x07
  kDarkRed = 8,          // 0x04
  kBlackOnCyan = 9,      // 0xB0
  kBlackOnMagenta = 10,  // 0xD0
  kDarkMagenta = 11,     // 0x05
  kDarkYellow = 12,      // 0x06
  kDarkGrey = 13,        // 0x08
  kDarkCyan = 14,        // 0x03
};

}  // namespace color_names

using ColorCode = color_names::ColorCode;

// Console attribute of colour code 0..14; -1 for any other code.
inline int ColorAttr(int code) {
  static constexpr std::uint8_t kAttrs[15] = {0x0F, 0x0B, 0x0A, 0x0D, 0x0C, 0x0E, 0x09, 0x07,
                                              0x04, 0xB0, 0xD0, 0x05, 0x06, 0x08, 0x03};
  if (code < 0 || code > 14) return -1;
  return kAttrs[code];
}

}  // namespace flipline

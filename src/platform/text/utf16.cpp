/*
 * Converts a text buffer that starts with a UTF-16 byte-order mark into UTF-8 in place, or reports
 * in why where it is broken. text is replaced only when every unit converts.
 */
#include "platform/text/utf16.h"

#include <cstddef>

#include "screen/screen.h"

namespace flipline {

Utf16Text FromUtf16(std::string& text, std::string& why) {
  // Too short to hold the two mark bytes, so it cannot be UTF-16: text is left untouched.
  if (text.size() < 2) return Utf16Text::kNone;
  const auto first = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  bool little;
  if (first == 0xFF && second == 0xFE) {
    little = true;
  } else if (first == 0xFE && second == 0xFF) {
    little = false;
  } else {
    return Utf16Text::kNone;
  }
  const std::string order = little ? "UTF-16 (little-endian)" : "UTF-16 (big-endian)";
  if (text.size() % 2 != 0) {
    why = "it is saved as " + order + " but has an odd number of bytes";
    return Utf16Text::kBroken;
  }
  auto unit = [&](std::size_t at) -> char32_t {
    const auto a = static_cast<unsigned char>(text[at]);
    const auto b = static_cast<unsigned char>(text[at + 1]);
    return little ? (char32_t{b} << 8 | a) : (char32_t{a} << 8 | b);
  };
  auto lone = [&](std::size_t at) {
    why = "it is saved as " + order + " but the two bytes at offset " + std::to_string(at) +
          " are half a character without its other half";
    return Utf16Text::kBroken;
  };
  std::string out;
  out.reserve(text.size() / 2);
  // Starts at 2 so the mark itself is not copied into the UTF-8.
  for (std::size_t at = 2; at < text.size(); at += 2) {
    char32_t u = unit(at);
    // A low surrogate that does not follow a high one is half a pair.
    if (u >= 0xDC00 && u <= 0xDFFF) return lone(at);
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A high surrogate as the last unit has no low half after it.
      if (at + 2 >= text.size()) return lone(at);
      char32_t low = unit(at + 2);
      if (low < 0xDC00 || low > 0xDFFF) return lone(at);
      // Worked: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step past
      // the low unit skips it.
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      at += 2;
    }
    AppendUtf8(out, u);
  }
  // Only here is text replaced; on kBroken it still holds the original bytes.
  text = std::move(out);
  return Utf16Text::kConverted;
}

}  // namespace flipline

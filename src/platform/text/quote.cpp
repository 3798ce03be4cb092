#include "platform/text/quote.h"

namespace flipline {

namespace {

// The length of the UTF-8 sequence that starts s, or 0 when s does not start
// with a valid one (overlong forms, surrogates and values past U+10FFFF are
// not valid). code is the character.
std::size_t Utf8Length(std::string_view s, char32_t& code) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char lead = byte(0);
  std::size_t n;
  char32_t min;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    n = 2, min = 0x80, code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    n = 3, min = 0x800, code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, code = lead & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

std::string Printable(std::string_view s) {
  std::string out;
  std::size_t chars = 0;
  while (!s.empty()) {
    if (chars == kMostQuotedChars) return out + "...";
    char32_t code = 0;
    std::size_t n = Utf8Length(s, code);
    if (n == 0 || IsControl(code)) {
      out += '?';
      n = n == 0 ? 1 : n;
    } else {
      out.append(s.substr(0, n));
    }
    s.remove_prefix(n);
    ++chars;
  }
  return out;
}

std::string Quoted(std::string_view s) { return "'" + Printable(s) + "'"; }

}  // namespace flipline

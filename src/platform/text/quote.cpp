#include "platform/text/quote.h"

#include <vector>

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

// The first character of s as a message shows it, taken off s.
std::string_view TakePrintableChar(std::string_view& s) {
  char32_t code = 0;
  std::size_t n = Utf8Length(s, code);
  std::string_view shown = n == 0 || IsControl(code) ? std::string_view("?") : s.substr(0, n);
  s.remove_prefix(n == 0 ? 1 : n);
  return shown;
}

}  // namespace

std::string Printable(std::string_view s) {
  std::string out;
  std::size_t chars = 0;
  while (!s.empty()) {
    if (chars == kMostQuotedChars) return out + "...";
    out += TakePrintableChar(s);
    ++chars;
  }
  return out;
}

std::string PrintableShortened(std::string_view s, std::size_t most) {
  std::vector<std::string_view> chars;
  while (!s.empty()) chars.push_back(TakePrintableChar(s));
  std::string out;
  if (chars.size() <= most) {
    for (std::string_view c : chars) out += c;
    return out;
  }
  constexpr std::string_view kGap = "...";
  std::size_t keep = most > kGap.size() ? most - kGap.size() : 0;
  std::size_t head = keep / 3;
  for (std::size_t i = 0; i < head; ++i) out += chars[i];
  out += kGap;
  for (std::size_t i = chars.size() - (keep - head); i < chars.size(); ++i) out += chars[i];
  return out;
}

std::string Quoted(std::string_view s) { return "'" + Printable(s) + "'"; }

}  // namespace flipline

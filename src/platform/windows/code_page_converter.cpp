/*
 * Picks a charset from the console's output code page, and turns one code point into that code
 * page's bytes by building its UTF-16 units and passing them to WideCharToMultiByte.
 */
#include "platform/windows/code_page_converter.h"

namespace flipline {

TextEncoder::Charset CharsetOfCodePage(UINT code_page) {
  return code_page == 936 || code_page == 54936 ? TextEncoder::Charset::kGbk : TextEncoder::Charset::kUtf8;
}

TextEncoder::Charset ConsoleCharset() {
  UINT code_page = GetConsoleOutputCP();
  return code_page == 0 ? TextEncoder::Charset::kUtf8 : CharsetOfCodePage(code_page);
}

std::string CodePageConverter::Convert(char32_t ch) {
  wchar_t wide[2];
  int units = 0;
  // Values past U+10FFFF and lone surrogates have no UTF-16 form, so they give no bytes.
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
  if (ch >= 0x10000) {
    // For U+1F600 the subtraction leaves 0xF600, giving the units 0xD83D and then 0xDE00.
    wide[0] = static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    units = 2;
  } else {
    wide[0] = static_cast<wchar_t>(ch);
    units = 1;
  }
  char buf[8];
  BOOL defaulted = FALSE;
  // UTF-8 and GB18030 take no default-character flag and map every glyph.
  bool strict = code_page_ != CP_UTF8 && code_page_ != 54936;
  int n = WideCharToMultiByte(code_page_, strict ? WC_NO_BEST_FIT_CHARS : 0, wide, units, buf, sizeof buf, nullptr,
                              strict ? &defaulted : nullptr);
  // A failed conversion and a substituted default character both count as the glyph missing.
  if (n <= 0 || defaulted) return {};
  return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace flipline

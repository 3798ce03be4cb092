/*
 * Finds the locale's charset and turns one char32_t into that charset's bytes through iconv, with
 * an empty string for anything that cannot be converted.
 */
#include "platform/posix/iconv_converter.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>

namespace flipline {

TextEncoder::Charset LocaleCharset() {
  std::setlocale(LC_CTYPE, "");
  return CharsetOfCodeset(nl_langinfo(CODESET));
}

IconvConverter::IconvConverter(const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-32LE");
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_ = cd;
}

IconvConverter::~IconvConverter() {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

std::string IconvConverter::Convert(char32_t ch) {
  if (iconv_ == nullptr) return {};
  // The code point is laid out as UTF-32LE to match iconv_open: 0x4E2D becomes bytes 2D 4E 00 00.
  char in[4] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF), static_cast<char>((ch >> 16) & 0xFF),
                static_cast<char>((ch >> 24) & 0xFF)};
  char buf[8];
  char* inp = in;
  char* outp = buf;
  std::size_t in_left = sizeof in, out_left = sizeof buf;
  // Resets the converter's shift state so each glyph starts fresh.
  iconv(static_cast<iconv_t>(iconv_), nullptr, nullptr, nullptr, nullptr);
  if (iconv(static_cast<iconv_t>(iconv_), &inp, &in_left, &outp, &out_left) == static_cast<std::size_t>(-1)) {
    return {};
  }
  return std::string(buf, outp);
}

}  // namespace flipline

// The text of the console on Windows: its charset, from the console's
// output code page, and the bytes of a glyph in a code page other than
// UTF-8 through WideCharToMultiByte.
#pragma once
#include <windows.h>

#include "platform/live/glyphs.h"

namespace flipline {

// The charset of a console output code page: GBK for 936 (the code page of
// a Chinese Windows, the one the game's texts were made for) and 54936
// (GB18030), UTF-8 for every other, as on POSIX for every other codeset.
TextEncoder::Charset CharsetOfCodePage(UINT code_page);
// The charset of this process's console (GetConsoleOutputCP); UTF-8 when
// there is no console.
TextEncoder::Charset ConsoleCharset();

class CodePageConverter : public GlyphConverter {
 public:
  explicit CodePageConverter(UINT code_page) : code_page_(code_page) {}
  // The glyph's bytes in the code page; empty where it lacks the glyph (no
  // default character stands in for it).
  std::string Convert(char32_t ch) override;

 private:
  UINT code_page_;
};

}  // namespace flipline

// The text of the locale on a POSIX system: its charset, and the bytes of a
// glyph in a charset other than UTF-8 through iconv(3).
#pragma once
#include <string>

#include "platform/live/glyphs.h"

namespace flipline {

// The charset of the locale's codeset (LC_CTYPE, from the environment):
// all the game takes from the locale, as numbers are read and written alike
// in every locale.
TextEncoder::Charset LocaleCharset();

class IconvConverter : public GlyphConverter {
 public:
  // charset: its name as iconv knows it ("GBK"). One it does not know
  // lacks every glyph.
  explicit IconvConverter(const char* charset);
  ~IconvConverter() override;
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  std::string Convert(char32_t ch) override;

 private:
  void* iconv_ = nullptr;  // iconv_t from UTF-32 to the charset
};

}  // namespace flipline

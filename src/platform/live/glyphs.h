// How this terminal draws the glyphs that take two cells of the Screen, and
// the bytes it wants for them.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace flipline {

// Terminals disagree on the width of box drawing, geometric shapes, blocks,
// arrows and the like: one column in most, two where the font or a CJK
// setting says so. One glyph per family is measured at start-up; every
// glyph of a family is drawn as wide as the one measured.
struct GlyphFamily {
  char32_t first;
  char32_t last;
  char32_t probe;  // the glyph measured for the family
};
const std::vector<GlyphFamily>& GlyphFamilies();

class GlyphWidths {
 public:
  // Records the columns the terminal advanced for the family's probe glyph.
  void Set(char32_t probe, int columns);
  // 1 or 2 columns for a glyph of a measured family; 0 when unknown.
  int Of(char32_t ch) const;
  // Whether any family has been measured.
  bool Any() const { return !by_probe_.empty(); }

 private:
  std::unordered_map<char32_t, int> by_probe_;
};

// The bytes of a glyph in a charset other than UTF-8: the system's
// converter, which the front end gives.
class GlyphConverter {
 public:
  virtual ~GlyphConverter() = default;
  // The glyph's bytes; empty where the charset lacks it.
  virtual std::string Convert(char32_t ch) = 0;
};

// The bytes of a glyph in the terminal's encoding.
class TextEncoder {
 public:
  enum class Charset { kUtf8, kGbk };
  // UTF-8 is written here; GBK's bytes come from converter, which stays the
  // caller's (none: every glyph beyond ASCII is one GBK lacks).
  explicit TextEncoder(Charset charset = Charset::kUtf8, GlyphConverter* converter = nullptr);
  TextEncoder(const TextEncoder&) = delete;
  TextEncoder& operator=(const TextEncoder&) = delete;

  // Appends ch; a glyph that the charset lacks becomes '?'.
  void Append(std::string& out, char32_t ch);
  Charset charset() const { return charset_; }

 private:
  Charset charset_;
  GlyphConverter* converter_;
  std::unordered_map<char32_t, std::string> cache_;
};

// The charset of the locale's codeset: GBK for GBK, GB2312 and GB18030 (the
// code page the game's texts were made for), UTF-8 for everything else.
TextEncoder::Charset CharsetOfCodeset(const std::string& codeset);

}  // namespace flipline

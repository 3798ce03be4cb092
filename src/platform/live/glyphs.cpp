/*
 * Lists the Unicode ranges whose width differs between terminals, maps a character to the width
 * measured for its range's probe glyph, and encodes characters into the bytes the terminal
 * expects. In UTF-8 every character is written directly; in GBK, characters from 0x80 up go
 * through the converter, and each result is cached. CharsetOfCodeset chooses the charset from the
 * locale's codeset name.
 */
#include "platform/live/glyphs.h"

#include <cctype>
#include <utility>

#include "screen/screen.h"

namespace flipline {

const std::vector<GlyphFamily>& GlyphFamilies() {
  // Of scans these in order and stops at the first range that holds the character; the ranges do
  // not overlap, and a character outside all of them has width 0.
  static const std::vector<GlyphFamily> kFamilies = {
      {0x00A0, 0x00FF, U'×'},   // Latin-1 signs: × · ²
      {0x2000, 0x206F, U'…'},   // general punctuation: … — –
      {0x2150, 0x218F, U'⅔'},   // number forms
      {0x2190, 0x21FF, U'←'},   // arrows
      {0x2200, 0x22FF, U'≠'},   // mathematical operators: − ≤ ≥ ≠
      {0x2300, 0x23FF, U'⌋'},   // technical: ⌊ ⌋
      {0x2500, 0x257F, U'═'},   // box drawing
      {0x2580, 0x259F, U'█'},   // block elements: ▄ ▌ ▍
      {0x25A0, 0x25FF, U'●'},   // geometric shapes: ■ ◆ ▲ ◎
      {0x2600, 0x26FF, U'★'},   // miscellaneous symbols
      {0x3000, 0x303F, U'【'},  // CJK punctuation: 【】〔〕。
      {0x4E00, 0x9FFF, U'血'},  // CJK ideographs
      {0xFE30, 0xFE4F, U'︹'},  // vertical forms
      {0xFE50, 0xFE6F, U'﹝'},  // small forms
      {0xFF00, 0xFFEF, U'，'},  // fullwidth forms
  };
  return kFamilies;
}

// Measuring a probe again replaces its earlier width.
void GlyphWidths::Set(char32_t probe, int columns) { by_probe_[probe] = columns; }

int GlyphWidths::Of(char32_t ch) const {
  for (const GlyphFamily& f : GlyphFamilies()) {
    if (ch < f.first || ch > f.last) continue;
    auto it = by_probe_.find(f.probe);
    // U+2550 falls in 0x2500–0x257F, so its width is the one measured for '═'; a family never
    // measured gives 0.
    return it == by_probe_.end() ? 0 : it->second;
  }
  return 0;
}

TextEncoder::TextEncoder(Charset charset, GlyphConverter* converter) : charset_(charset), converter_(converter) {}

void TextEncoder::Append(std::string& out, char32_t ch) {
  // ASCII is written directly in either charset and never goes through the cache.
  if (ch < 0x80 || charset_ == Charset::kUtf8) {
    AppendUtf8(out, ch);
    return;
  }
  auto it = cache_.find(ch);
  if (it == cache_.end()) {
    std::string bytes = converter_ != nullptr ? converter_->Convert(ch) : std::string();
    // A missing converter or an empty conversion gives "?", and the cache keeps it, so the
    // converter is asked at most once for each character.
    if (bytes.empty()) bytes = "?";
    it = cache_.emplace(ch, std::move(bytes)).first;
  }
  out += it->second;
}

TextEncoder::Charset CharsetOfCodeset(const std::string& codeset) {
  std::string upper;
  // Dashes and underscores are dropped and letters uppercased, so "gb-2312" and "euc_cn" match the
  // names below.
  for (char c : codeset) {
    if (c != '-' && c != '_') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (upper == "GBK" || upper == "GB2312" || upper == "GB18030" || upper == "CP936" || upper == "EUCCN") {
    return TextEncoder::Charset::kGbk;
  }
  // Any other name, the empty one included, gives UTF-8.
  return TextEncoder::Charset::kUtf8;
}

}  // namespace flipline

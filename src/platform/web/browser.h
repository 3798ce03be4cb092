// The page around the game, through emscripten: its terminal, its input and
// its clock (BrowserPort), the widths its terminal draws the glyphs with,
// and the browser's local storage. Only the browser build has these; the
// page's side of them is glue.js.
#pragma once
#include <string>

#include "platform/terminal/glyphs.h"
#include "platform/web/web_io.h"

namespace flipline {

class BrowserPort : public WebPort {
 public:
  void Write(std::string_view bytes) override;
  void Read(int timeout_ms, std::vector<WebInput>& out) override;
  long long NowMs() override;
  void Ticked(long tick) override;
};

// Measures each glyph family in the page's terminal, as a terminal's
// start-up does: the columns its probe glyph advances the cursor.
GlyphWidths ProbeGlyphWidths(TextEncoder& encoder);

// The browser's local storage: the value of key, or empty; a store that
// cannot be used (private windows, a full quota) keeps nothing.
std::string StoredText(const std::string& key);
// False when the text could not be stored.
bool Store(const std::string& key, const std::string& text);

}  // namespace flipline

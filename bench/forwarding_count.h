// What a terminal adapter without a presenter would write: every cursor
// placement, colour and text of the game forwarded the moment the game does it.
#pragma once
#include <cstdio>
#include <string>

#include "bench/framing.h"
#include "platform/live/glyphs.h"
#include "platform/terminal/presenter.h"
#include "screen/screen.h"

namespace flipline {

class ForwardingCount : public ScreenObserver {
 public:
  explicit ForwardingCount(const Screen& screen) : screen_(screen) {}

  void OnMove(int row, int col) override {
    char buf[32];
    bytes_ += std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  }
  void OnAttr(std::uint8_t attr) override { bytes_ += static_cast<long long>(AttrSgr(attr).size()); }
  // Each glyph's bytes, and a blank after every glyph that takes two cells,
  // as a terminal drawing it one column wide needs to keep the row in place.
  void OnWrite(std::string_view text) override {
    for (std::string_view rest = text; !rest.empty();) {
      char32_t ch = NextCodePoint(rest);
      std::string bytes;
      AppendUtf8(bytes, ch);
      bytes_ += static_cast<long long>(bytes.size()) + (ch < 0x80 ? 0 : 1);
    }
  }
  // SGR, then ESC[2J ESC[H.
  void OnClear() override { bytes_ += static_cast<long long>(AttrSgr(screen_.Attr()).size() + 7); }
  // A whole-screen recolour cannot be forwarded as such: every cell is drawn
  // again in its new colour.
  void OnRecolor() override {
    GlyphWidths widths = AnsweredWidths(1);
    TextEncoder encoder;
    Presenter full(encoder, widths, false);
    bytes_ += static_cast<long long>(full.Frame(screen_).size());
  }

  long long bytes() const { return bytes_; }

 private:
  const Screen& screen_;
  long long bytes_ = 0;
};

}  // namespace flipline

// Brings a terminal up to date with the Screen in as few bytes as it can.
// It moves the cursor down with line feeds, so the terminal's output
// post-processing must be off (raw mode), or a line feed also returns.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/live/glyphs.h"
#include "screen/screen.h"

namespace flipline {

class Presenter {
 public:
  // sync_output: wrap every frame in synchronized-output mode (DEC 2026).
  Presenter(TextEncoder& encoder, const GlyphWidths& widths, bool sync_output);

  // The bytes that turn the last frame into `screen`: only the cells that
  // changed, reached by the shortest cursor move, with a colour change only
  // where the colour differs. Empty when nothing changed.
  std::string Frame(const Screen& screen);
  // The next frame clears the terminal and draws every cell (after a resize,
  // a resume, anything that may have touched the terminal behind our back).
  void Invalidate() { valid_ = false; }

 private:
  void MoveTo(std::string& out, const Screen& screen, int row, int col);
  void SetAttr(std::string& out, std::uint8_t attr);
  void Glyph(std::string& out, const Cell& cell, int col);

  TextEncoder& encoder_;
  const GlyphWidths& widths_;
  bool sync_;
  std::array<Cell, kScreenRows * kScreenCols> last_{};
  bool valid_ = false;
  // What the terminal is known to be in; -1: unknown. The cursor's column is
  // unknown after the last column (terminals differ in what a pending wrap
  // does to a relative move) and after a glyph of unknown width.
  int row_ = -1;
  int col_ = -1;
  int attr_ = -1;
};

// The SGR sequence for a console attribute: 16 colours, bright and dark.
std::string AttrSgr(std::uint8_t attr);

}  // namespace flipline

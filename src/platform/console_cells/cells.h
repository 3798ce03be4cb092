// The Screen as a console's character cells, and which of them changed
// between two frames. Plain structs, no system header: the Windows console
// front end copies these cells into its CHAR_INFO records.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/live/glyphs.h"
#include "screen/screen.h"

namespace flipline {

// The attribute bits that mark the two halves of a glyph the console draws
// two cells wide (COMMON_LVB_LEADING_BYTE and COMMON_LVB_TRAILING_BYTE).
constexpr std::uint16_t kLeadingHalf = 0x0100;
constexpr std::uint16_t kTrailingHalf = 0x0200;

struct ConsoleCell {
  char16_t ch = u' ';
  // The Screen's colours as they are (foreground and background nibbles),
  // and the half bits of a wide glyph.
  std::uint16_t attr = 0x07;
  bool operator==(const ConsoleCell&) const = default;
};

using ConsoleFrame = std::array<ConsoleCell, kScreenRows * kScreenCols>;

// The cells that show `screen` on a console that draws each glyph family as
// wide as `widths` says: a glyph the console draws two cells wide takes both
// of its cells (leading and trailing half), one it draws one cell wide is
// followed by a blank in its colours, so the columns after it stay where the
// game put them. A family not measured counts as two wide, as the game's own
// code page draws it. A glyph beyond the console's 16-bit cells shows as '?'.
ConsoleFrame ConsoleFrameOf(const Screen& screen, const GlyphWidths& widths);

// A span of changed cells on one row: columns left up to right, inclusive
// (the shape of a SMALL_RECT).
struct CellSpan {
  int row = 0;
  int left = 0;
  int right = 0;
  bool operator==(const CellSpan&) const = default;
};

// The spans to write to turn `before` into `after`: one per row that
// changed, from its first changed cell to its last, never splitting the two
// halves of a wide glyph. Every row whole when `full`.
std::vector<CellSpan> ChangedSpans(const ConsoleFrame& before, const ConsoleFrame& after, bool full);

}  // namespace flipline

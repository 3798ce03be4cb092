#include "platform/console_cells/cells.h"

namespace flipline {

namespace {

char16_t Utf16Cell(char32_t ch) { return ch > 0xFFFF ? u'?' : static_cast<char16_t>(ch); }

}  // namespace

ConsoleFrame ConsoleFrameOf(const Screen& screen, const GlyphWidths& widths) {
  ConsoleFrame out;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = screen.At(r, c);
      ConsoleCell& to = out[static_cast<std::size_t>(r) * kScreenCols + c];
      to.attr = cell.attr;
      to.ch = Utf16Cell(cell.ch);
      if (cell.part == Cell::kSingle) continue;
      if (widths.Of(cell.ch) == 1) {
        // The glyph in its left cell, a blank in the right one.
        if (cell.part == Cell::kRight) to.ch = u' ';
      } else {
        to.attr |= cell.part == Cell::kLeft ? kLeadingHalf : kTrailingHalf;
      }
    }
  }
  return out;
}

std::vector<CellSpan> ChangedSpans(const ConsoleFrame& before, const ConsoleFrame& after, bool full) {
  std::vector<CellSpan> spans;
  for (int r = 0; r < kScreenRows; ++r) {
    const std::size_t row = static_cast<std::size_t>(r) * kScreenCols;
    int left = -1, right = -1;
    for (int c = 0; c < kScreenCols; ++c) {
      if (!full && before[row + c] == after[row + c]) continue;
      if (left < 0) left = c;
      right = c;
    }
    if (left < 0) continue;
    // A half alone would leave the console with half a glyph: the span takes
    // in the other half, as the frame after the change has it, and as the one
    // before had it.
    auto half = [&](int c, std::uint16_t bit) { return ((after[row + c].attr | before[row + c].attr) & bit) != 0; };
    if (left > 0 && half(left, kTrailingHalf)) --left;
    if (right < kScreenCols - 1 && half(right, kLeadingHalf)) ++right;
    spans.push_back({r, left, right});
  }
  return spans;
}

}  // namespace flipline

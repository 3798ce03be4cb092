#include "platform/console_cells/cells.h"

#include <gtest/gtest.h>

namespace flipline {
namespace {

std::size_t At(int row, int col) { return static_cast<std::size_t>(row) * kScreenCols + col; }

// A box-drawing glyph (a family measured one column wide here) and a CJK
// one (measured two wide), in colours of their own.
struct PaddingCase {
  const char* text;
  int width;                       // what the console drew the family's probe as; 0: not measured
  std::vector<ConsoleCell> cells;  // from column 3
};

TEST(ConsoleFrameOf, PadsAOneColumnGlyphWithABlankAndMarksTheHalvesOfATwoColumnOne) {
  const std::vector<PaddingCase> cases = {
      {"a═b", 1, {{u'a', 0x1E}, {u'═', 0x1E}, {u' ', 0x1E}, {u'b', 0x1E}}},
      {"a═b", 2, {{u'a', 0x1E}, {u'═', 0x1E | kLeadingHalf}, {u'═', 0x1E | kTrailingHalf}, {u'b', 0x1E}}},
      {"a═b", 0, {{u'a', 0x1E}, {u'═', 0x1E | kLeadingHalf}, {u'═', 0x1E | kTrailingHalf}, {u'b', 0x1E}}},
      {"血", 1, {{u'血', 0x1E}, {u' ', 0x1E}, {u' ', 0x07}}},
  };
  for (const PaddingCase& c : cases) {
    Screen s;
    s.MoveCursor(2, 3);
    s.SetAttr(0x1E);
    s.Write(c.text);
    GlyphWidths widths;
    if (c.width != 0) {
      widths.Set(U'═', c.width);
      widths.Set(U'血', c.width);
    }
    ConsoleFrame f = ConsoleFrameOf(s, widths);
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      EXPECT_EQ(f[At(2, 3 + static_cast<int>(i))], c.cells[i]) << c.text << " width " << c.width << " cell " << i;
    }
  }
}

TEST(ConsoleFrameOf, TakesTheScreensColoursAsTheyAre) {
  Screen s;
  s.Recolor(0xC5);
  ConsoleFrame f = ConsoleFrameOf(s, GlyphWidths());
  EXPECT_EQ(f[At(36, 59)], (ConsoleCell{u' ', 0xC5}));
}

struct SpanCase {
  const char* name;
  std::vector<std::pair<int, int>> changed;  // cells that differ
  std::vector<CellSpan> spans;
};

TEST(ChangedSpans, OneSpanPerChangedRowFromItsFirstToItsLastChange) {
  const std::vector<SpanCase> cases = {
      {"nothing", {}, {}},
      {"one cell", {{4, 7}}, {{4, 7, 7}}},
      {"two on a row", {{4, 7}, {4, 30}}, {{4, 7, 30}}},
      {"two rows", {{0, 0}, {36, 59}}, {{0, 0, 0}, {36, 59, 59}}},
  };
  for (const SpanCase& c : cases) {
    ConsoleFrame before{}, after{};
    for (auto [r, col] : c.changed) after[At(r, col)].ch = u'x';
    EXPECT_EQ(ChangedSpans(before, after, false), c.spans) << c.name;
  }
}

TEST(ChangedSpans, NeverSplitsTheHalvesOfAWideGlyph) {
  ConsoleFrame before{};
  before[At(1, 10)] = {u'血', 0x07 | kLeadingHalf};
  before[At(1, 11)] = {u'血', 0x07 | kTrailingHalf};
  // Only the right half's colour changes: the left half goes too.
  ConsoleFrame after = before;
  after[At(1, 11)].attr = 0x0C | kTrailingHalf;
  EXPECT_EQ(ChangedSpans(before, after, false), (std::vector<CellSpan>{{1, 10, 11}}));
  // A blank over the left half of a wide glyph that was there: its right
  // half is rewritten with it.
  ConsoleFrame half_gone = before;
  half_gone[At(1, 10)] = {u' ', 0x07};
  EXPECT_EQ(ChangedSpans(before, half_gone, false), (std::vector<CellSpan>{{1, 10, 11}}));
}

TEST(ChangedSpans, FullWritesEveryRowWhole) {
  ConsoleFrame f{};
  std::vector<CellSpan> spans = ChangedSpans(f, f, true);
  ASSERT_EQ(spans.size(), static_cast<std::size_t>(kScreenRows));
  for (int r = 0; r < kScreenRows; ++r) EXPECT_EQ(spans[r], (CellSpan{r, 0, kScreenCols - 1}));
}

}  // namespace
}  // namespace flipline

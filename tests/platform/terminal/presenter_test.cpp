#include "platform/terminal/presenter.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "platform/live/glyphs.h"
#include "support/test_io.h"
#include "vt_model.h"

namespace flipline {
namespace {

using testing::CountOf;
using testing::VtModel;

int FgOf(std::uint8_t attr) {
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // console bits to ANSI order
  return ((attr & 8) ? 90 : 30) + kAnsi[attr & 7];
}
int BgOf(std::uint8_t attr) {
  static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ((attr & 0x80) ? 100 : 40) + kAnsi[(attr >> 4) & 7];
}

// How a terminal draws the non-ASCII glyphs: ambiguous ones (box drawing,
// shapes, blocks) `ambiguous` columns, CJK two.
int TerminalWidth(char32_t ch, int ambiguous) {
  if (ch >= 0x3000) return 2;
  return ambiguous;
}

// Every cell of the Screen shows on the terminal as the Screen says: each
// glyph in its cell and colour, two-cell glyphs over exactly two columns.
void ExpectTerminalShows(const VtModel& vt, const Screen& s, int ambiguous, const std::string& where) {
  ASSERT_TRUE(vt.problems().empty()) << where << ": " << vt.problems().front();
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = s.At(r, c);
      const VtModel::VCell& v = vt.At(r, c);
      std::string at = where + " at " + std::to_string(r) + "," + std::to_string(c);
      // A blank shows only its background.
      if (cell.part != Cell::kSingle || cell.ch != U' ') {
        ASSERT_EQ(v.fg, FgOf(cell.attr)) << at;
      }
      ASSERT_EQ(v.bg, BgOf(cell.attr)) << at;
      if (cell.part == Cell::kRight) {
        // The second column of the glyph, or the blank beside a glyph the
        // terminal drew one column wide.
        if (TerminalWidth(cell.ch, ambiguous) == 2) {
          ASSERT_TRUE(v.cont) << at;
        } else {
          ASSERT_FALSE(v.cont) << at;
          ASSERT_EQ(static_cast<std::uint32_t>(v.ch), static_cast<std::uint32_t>(U' ')) << at;
        }
      } else {
        ASSERT_EQ(static_cast<std::uint32_t>(v.ch), static_cast<std::uint32_t>(cell.ch)) << at;
        ASSERT_FALSE(v.cont) << at;
      }
    }
  }
}

struct WidthCase {
  const char* name;
  int ambiguous;      // how the terminal draws ambiguous glyphs
  bool measured;      // whether the presenter knows it
  int terminal_cols;  // 60: the cursor waits to wrap after the last column
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class PresenterOnTerminals : public ::testing::TestWithParam<WidthCase> {};

// Random drawing over many frames, as the game draws: moves, colours, text
// with one- and two-cell glyphs, clears and whole-screen recolours. After
// every frame the terminal must show the Screen exactly.
TEST_P(PresenterOnTerminals, TheTerminalShowsTheScreenAfterEveryFrame) {
  const WidthCase& wc = GetParam();
  GlyphWidths widths;
  if (wc.measured) {
    for (const GlyphFamily& f : GlyphFamilies()) widths.Set(f.probe, TerminalWidth(f.probe, wc.ambiguous));
  }
  TextEncoder encoder;
  Presenter presenter(encoder, widths, /*sync_output=*/true);
  VtModel vt(40, wc.terminal_cols, [&](char32_t ch) { return TerminalWidth(ch, wc.ambiguous); });
  Screen s;
  std::mt19937 rng(1234);
  const char* pieces[] = {"a", "=", "Zq", "●", "═", "血量", "，", "▄▄", " ", "◆x", "█", "12", "GAME OVER..."};
  const std::uint8_t attrs[] = {0x0F, 0x0B, 0x0A, 0x0C, 0x07, 0x04, 0xB0, 0xD0, 0x08, 0x6E, 0x4C};
  for (int frame = 0; frame < 300; ++frame) {
    int ops = frame % 50 == 0 ? 200 : static_cast<int>(rng() % 30);
    for (int i = 0; i < ops; ++i) {
      switch (rng() % 10) {
        case 0: s.SetAttr(attrs[rng() % std::size(attrs)]); break;
        case 1:
          if (rng() % 40 == 0) s.Clear();
          break;
        case 2:
          if (rng() % 60 == 0) s.Recolor(attrs[rng() % std::size(attrs)]);
          break;
        default:
          s.MoveCursor(static_cast<int>(rng() % kScreenRows), static_cast<int>(rng() % kScreenCols));
          s.Write(pieces[rng() % std::size(pieces)]);
      }
    }
    if (frame == 120) presenter.Invalidate();
    vt.Feed(presenter.Frame(s));
    ExpectTerminalShows(vt, s, wc.ambiguous, std::string(wc.name) + " frame " + std::to_string(frame));
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(vt.sync_depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Widths, PresenterOnTerminals,
                         ::testing::Values(WidthCase{"narrow", 1, true, 80}, WidthCase{"wide", 2, true, 80},
                                           WidthCase{"narrow_unmeasured", 1, false, 80},
                                           WidthCase{"wide_unmeasured", 2, false, 80},
                                           WidthCase{"narrow_exactly_60", 1, true, 60},
                                           WidthCase{"wide_unmeasured_exactly_60", 2, false, 60}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Fixture {
  Fixture() : presenter(encoder, widths, false) {
    for (const GlyphFamily& f : GlyphFamilies()) widths.Set(f.probe, TerminalWidth(f.probe, 1));
  }
  GlyphWidths widths;
  TextEncoder encoder;
  Presenter presenter;
  Screen s;
};

TEST(Presenter, AFrameWithoutChangesIsEmptyAndOneChangedCellCostsAMoveAColourAndTheGlyph) {
  Fixture f;
  f.presenter.Frame(f.s);
  EXPECT_EQ(f.presenter.Frame(f.s), "");
  f.s.MoveCursor(20, 5);
  f.s.SetAttr(0x0F);
  f.s.Write("=");
  EXPECT_EQ(f.presenter.Frame(f.s), "\x1b[21;6H\x1b[97m=");
  // Same colour, further along the row: a move within the row, no colour.
  f.s.MoveCursor(20, 30);
  f.s.Write("=");
  EXPECT_EQ(f.presenter.Frame(f.s), "\x1b[31G=");
}

TEST(Presenter, TakesTheShortestMove) {
  struct Case {
    const char* name;
    int row, col;          // the next changed cell, after one written at 5,10
    const char* expected;  // the move alone (of the shortest, the one taken)
  };
  const Case cases[] = {
      {"next cell: no move", 5, 11, ""},
      {"two on: the cells in between again", 5, 13, "  "},
      {"far on the row: by column", 5, 40, "\x1b[41G"},
      {"a few on: forward", 5, 16, "\x1b[5C"},
      {"row below, same column: line feed", 6, 11, "\n"},
      {"row below, first column", 6, 0, "\r\n"},
      {"row above: up", 2, 11, "\x1b[3A"},
      {"elsewhere: absolute", 30, 44, "\x1b[31;45H"},
      {"back on the row: backspaces", 5, 9, "\b\b"},
      {"start of the row", 5, 0, "\r"},
      {"two rows down, a little on: line feeds, forward", 7, 13, "\n\n\x1b[2C"},
      {"row above, a little back: up, backspaces", 4, 9, "\x1b[A\b\b"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.presenter.Frame(f.s);
    f.s.SetAttr(0x07);
    f.s.MoveCursor(5, 10);
    f.s.Write("x");
    f.presenter.Frame(f.s);
    f.s.MoveCursor(c.row, c.col);
    f.s.Write("y");
    EXPECT_EQ(f.presenter.Frame(f.s), std::string(c.expected) + "y") << c.name;
  }
}

// A blank shows only its background: one that differs from the terminal's
// in its foreground alone costs nothing, and a blank is written in the
// colour in force where the background is the same.
TEST(Presenter, ABlankIsDrawnByItsBackgroundAlone) {
  Fixture f;
  f.s.SetAttr(0x07);
  f.s.Clear();
  f.presenter.Frame(f.s);
  f.s.MoveCursor(3, 4);
  f.s.SetAttr(0x0E);
  f.s.Write("   ");
  EXPECT_EQ(f.presenter.Frame(f.s), "") << "blanks on the same black background";
  f.s.MoveCursor(3, 4);
  f.s.SetAttr(0x0C);
  f.s.Write("A ");
  f.s.SetAttr(0x0B);
  f.s.Write(" B");
  // Both blanks go out in red, the colour in force; only B needs cyan.
  EXPECT_EQ(f.presenter.Frame(f.s), "\x1b[4;5H\x1b[91mA  \x1b[96mB");
  // A blank on another background is a change, of the background alone.
  f.s.MoveCursor(3, 5);
  f.s.SetAttr(0x1C);
  f.s.Write(" ");
  EXPECT_EQ(f.presenter.Frame(f.s), "\b\b\b\x1b[44m ");
}

TEST(Presenter, MapsTheSixteenConsoleColoursToTheSixteenAnsiColours) {
  // Console bits: blue 1, green 2, red 4, intensity 8.
  const struct {
    std::uint8_t attr;
    const char* sgr;
  } cases[] = {
      {0x0F, "\x1b[0;97;40m"},  {0x0B, "\x1b[0;96;40m"},  {0x0A, "\x1b[0;92;40m"},  {0x0D, "\x1b[0;95;40m"},
      {0x0C, "\x1b[0;91;40m"},  {0x0E, "\x1b[0;93;40m"},  {0x09, "\x1b[0;94;40m"},  {0x07, "\x1b[0;37;40m"},
      {0x04, "\x1b[0;31;40m"},  {0xB0, "\x1b[0;30;106m"}, {0xD0, "\x1b[0;30;105m"}, {0x05, "\x1b[0;35;40m"},
      {0x06, "\x1b[0;33;40m"},  {0x08, "\x1b[0;90;40m"},  {0x03, "\x1b[0;36;40m"},  {0x4C, "\x1b[0;91;41m"},
      {0x6E, "\x1b[0;93;43m"},  {0x1F, "\x1b[0;97;44m"},  {0x7F, "\x1b[0;97;47m"},  {0x20, "\x1b[0;30;42m"},
      {0xF0, "\x1b[0;30;107m"},
  };
  for (const auto& c : cases) EXPECT_EQ(AttrSgr(c.attr), c.sgr) << int(c.attr);
}

TEST(Presenter, ChangesOnlyTheColourHalfThatDiffers) {
  Fixture f;
  f.presenter.Frame(f.s);
  f.s.MoveCursor(0, 0);
  f.s.SetAttr(0x0F);
  f.s.Write("a");
  f.s.SetAttr(0x0C);
  f.s.Write("b");
  f.s.SetAttr(0x4C);
  f.s.Write("c");
  f.s.SetAttr(0x0A);
  f.s.Write("d");
  EXPECT_EQ(f.presenter.Frame(f.s), "\x1b[H\x1b[97ma\x1b[91mb\x1b[41mc\x1b[92;40md");
}

TEST(Presenter, PadsAGlyphDrawnOneColumnWideAndNotOneDrawnTwo) {
  const struct {
    int measured;  // 0: not measured
    const char* expected;
  } cases[] = {
      {1, "\x1b[18;13H● >"},
      {2, "\x1b[18;13H●>"},
      // Unknown: the blank into the second cell first, back two, the glyph,
      // then the next cell by its column.
      {0, "\x1b[18;14H \b\b●\x1b[15G>"},
  };
  for (const auto& c : cases) {
    GlyphWidths widths;
    if (c.measured != 0) widths.Set(U'●', c.measured);
    TextEncoder encoder;
    Presenter p(encoder, widths, false);
    Screen s;
    p.Frame(s);
    s.MoveCursor(17, 12);
    s.Write("●>");
    EXPECT_EQ(p.Frame(s), c.expected) << c.measured;
  }
}

TEST(Presenter, WrapsEveryFrameInSynchronizedOutputWhereTheTerminalHasIt) {
  GlyphWidths widths;
  TextEncoder encoder;
  Presenter p(encoder, widths, true);
  Screen s;
  std::string first = p.Frame(s);
  EXPECT_EQ(first.rfind("\x1b[?2026h", 0), 0u);
  EXPECT_TRUE(first.ends_with("\x1b[?2026l"));
  EXPECT_EQ(p.Frame(s), "") << "no frame, no mode switch";
}

TEST(Presenter, AFullRedrawClearsAndDrawsEveryCell) {
  Fixture f;
  f.s.SetAttr(0x0F);
  f.s.Clear();
  std::string full = f.presenter.Frame(f.s);
  EXPECT_EQ(full.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  VtModel vt(40, 80, [](char32_t) { return 1; });
  vt.Feed(full);
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) ASSERT_EQ(vt.At(r, c).bg, 40) << r << "," << c;
  }
  // The cells follow each other: no cursor move but a new line per row.
  std::string body = full.substr(std::string("\x1b[0m\x1b[H\x1b[2J").size());
  EXPECT_FALSE(std::regex_search(body, std::regex("\x1b\\[[0-9;]*[ABCDGHd]")));
  EXPECT_EQ(CountOf(body, "\r\n"), kScreenRows - 1);
}

TEST(TextEncoder, KnowsTheGbkCodesets) {
  const struct {
    const char* codeset;
    TextEncoder::Charset charset;
  } cases[] = {
      {"UTF-8", TextEncoder::Charset::kUtf8},  {"GBK", TextEncoder::Charset::kGbk},
      {"GB2312", TextEncoder::Charset::kGbk},  {"GB18030", TextEncoder::Charset::kGbk},
      {"gb18030", TextEncoder::Charset::kGbk}, {"ANSI_X3.4-1968", TextEncoder::Charset::kUtf8},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetOfCodeset(c.codeset), c.charset) << c.codeset;
}

}  // namespace
}  // namespace flipline

namespace flipline {
namespace {

// After the last column the cursor waits to wrap; a move relative to where
// it would be after that column lands one cell off on a 60-column terminal.
TEST(Presenter, MovesByColumnNumberAfterTheLastColumn) {
  GlyphWidths widths;
  TextEncoder encoder;
  Presenter p(encoder, widths, false);
  VtModel vt(40, 60, [](char32_t) { return 1; });
  Screen s;
  vt.Feed(p.Frame(s));
  s.MoveCursor(3, 59);
  s.Write("a");
  vt.Feed(p.Frame(s));
  s.MoveCursor(3, 57);
  s.Write("b");
  vt.Feed(p.Frame(s));
  EXPECT_EQ(static_cast<char>(vt.At(3, 57).ch), 'b');
  EXPECT_EQ(static_cast<char>(vt.At(3, 59).ch), 'a');
  EXPECT_TRUE(vt.problems().empty());
}

}  // namespace
}  // namespace flipline

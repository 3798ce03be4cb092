/*
 * Drives Screen, a cell buffer that accepts rows 0 to 36 and columns 0 to 59, through cursor
 * moves, attributes, writes, wrapping, clearing and recoloring. It also drives the game-side
 * Setpos, Color and Out calls that reach the buffer through a GameFixture. ASCII takes one cell
 * and any other code point takes two, a left and a right half holding the same character. The
 * tests pin how wide glyphs wrap, split and get dropped at the edges, and that a ScreenLog
 * observer sees each change in order.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/screen_log.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;
using testing::ScreenLog;

TEST(Screen, AsciiTakesOneCellAndOtherGlyphsTwo) {
  Screen s;
  s.MoveCursor(3, 10);
  s.SetAttr(0x0C);
  s.Write("a●b");
  // a takes one cell, ● two and b one, so the cursor moves four cells, from 10 to 14.
  EXPECT_EQ(s.CursorCol(), 14);
  EXPECT_EQ(s.At(3, 10).ch, U'a');
  EXPECT_EQ(s.At(3, 11).part, Cell::kLeft);
  EXPECT_EQ(s.At(3, 12).part, Cell::kRight);
  EXPECT_EQ(s.At(3, 13).ch, U'b');
  EXPECT_EQ(s.At(3, 12).attr, 0x0C);
  EXPECT_EQ(s.RowText(3).substr(10, 5), "a●b");
  EXPECT_EQ(s.RowText(3).size(), 58u + 3u);  // 58 single cells, one wide glyph of 3 bytes
}

TEST(Screen, WritingPastTheLastColumnGoesOnOnTheNextLine) {
  Screen s;
  s.MoveCursor(5, 57);
  s.Write("abcde");
  // Columns 57 to 59 take abc, then d and e wrap to row 6, which leaves the cursor at column 2.
  EXPECT_EQ(s.RowText(5).substr(57), "abc");
  EXPECT_EQ(s.RowText(6).substr(0, 2), "de");
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorCol(), 2);
}

TEST(Screen, WideGlyphThatWouldStartInTheLastColumnGoesWholeToTheNextLine) {
  Screen s;
  s.MoveCursor(5, 58);
  s.Write("x■");
  // x fills column 58; ■ needs two cells, so column 59 stays blank and the glyph starts row 6.
  EXPECT_EQ(s.At(5, 59).ch, U' ');
  EXPECT_EQ(s.At(6, 0).ch, U'■');
  EXPECT_EQ(s.At(6, 0).part, Cell::kLeft);
  EXPECT_EQ(s.At(6, 1).part, Cell::kRight);
}

TEST(Screen, RefusesTargetsOutsideTheBuffer) {
  Screen s;
  s.MoveCursor(7, 7);
  for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {37, 0}, {0, 60}, {100, 100}}) {
    // A refused move returns false and leaves the cursor where it was.
    EXPECT_FALSE(s.MoveCursor(r, c));
    EXPECT_EQ(s.CursorRow(), 7);
    EXPECT_EQ(s.CursorCol(), 7);
  }
  // Row 36, column 59 is the last cell accepted.
  EXPECT_TRUE(s.MoveCursor(36, 59));
}

TEST(Screen, SetposOutsideTheBufferWritesAtTheCurrentCursor) {
  GameFixture f;
  Game& g = *f.g;
  Setpos(g, 10, 5);
  Out(g, "A");
  Setpos(g, 10, -0.75f);  // console column -1: refused
  Out(g, "B");
  Setpos(g, 12, -0.5f);  // still column 0
  Out(g, "C");
  // Column 5 doubles to cell 10 for A; the move to -1 is refused, so B lands right after A, at 11.
  EXPECT_EQ(g.scr.RowText(10).substr(10, 2), "AB");
  EXPECT_EQ(g.scr.At(12, 0).ch, U'C');
}

TEST(Screen, OverwritingHalfAWideGlyphBlanksTheOtherHalf) {
  Screen s;
  s.MoveCursor(2, 10);
  s.Write("●●");  // cells 10-11 and 12-13
  s.MoveCursor(2, 11);
  s.Write("x");  // right half of the first
  s.MoveCursor(2, 12);
  s.Write("y");  // left half of the second
  // Each write blanks the other half of the glyph it hits, and all four cells become single cells:
  // a blank, x, y, a blank.
  EXPECT_EQ(s.RowText(2).substr(10, 4), " xy ");
  for (int c = 10; c < 14; ++c) EXPECT_EQ(s.At(2, c).part, Cell::kSingle) << c;
  // A wide glyph written one cell to the right of another splits both.
  s.MoveCursor(4, 0);
  s.Write("■■");
  s.MoveCursor(4, 1);
  s.Write("◆");
  // ■■ fills cells 0 to 3, and ◆ on cells 1 and 2 blanks cells 0 and 3. That leaves five bytes: a
  // blank, ◆'s three and a blank.
  EXPECT_EQ(s.RowText(4).substr(0, 5), " ◆ ");
}

TEST(Screen, OutputPastTheLastCellIsDropped) {
  Screen s;
  s.MoveCursor(36, 58);
  s.Write("abcdef");
  // Only a and b fit at 58 and 59; the rest is dropped rather than wrapped to row 0, which stays
  // blank.
  EXPECT_EQ(s.RowText(36).substr(58), "ab");
  EXPECT_EQ(s.RowText(0).substr(0, 4), "    ");
  s.MoveCursor(36, 59);
  s.Write("●");  // cannot fit, cannot wrap
  EXPECT_EQ(s.At(36, 59).ch, U' ');
  EXPECT_TRUE(s.MoveCursor(0, 0));  // a later Setpos still works
  s.Write("z");
  EXPECT_EQ(s.At(0, 0).ch, U'z');
}

TEST(Screen, ClearBlanksInTheCurrentAttributeAndHomesTheCursor) {
  Screen s;
  s.MoveCursor(9, 9);
  s.Write("hello");
  s.SetAttr(0x4C);
  s.Clear();
  EXPECT_EQ(s.CursorRow(), 0);
  EXPECT_EQ(s.CursorCol(), 0);
  for (int r = 0; r < kScreenRows; ++r) {
    // RowColors shows each cell's attribute as two hex digits, so 60 cells give 120 characters of
    // 4C.
    EXPECT_EQ(s.RowText(r), std::string(60, ' '));
    EXPECT_EQ(s.RowColors(r), [] {
      std::string x;
      for (int i = 0; i < 60; ++i) x += "4C";
      return x;
    }());
  }
}

TEST(Screen, RecolorKeepsTheCharactersAndBecomesTheCurrentAttribute) {
  Screen s;
  s.MoveCursor(20, 0);
  s.SetAttr(0x0F);
  s.Write("=====");
  s.Recolor(0x7F);
  EXPECT_EQ(s.RowText(20).substr(0, 5), "=====");
  // Recolor changes every cell, including cell 0,0, which was never written.
  EXPECT_EQ(s.At(20, 0).attr, 0x7F);
  EXPECT_EQ(s.At(0, 0).attr, 0x7F);
  s.Write("x");
  // The next write takes the new attribute.
  EXPECT_EQ(s.At(20, 5).attr, 0x7F);
}

TEST(Screen, TextWidthIsHowFarAWriteMovesTheCursor) {
  for (std::string_view text : {"", "=", "GAME OVER...", "血量: ", "﹝Dt﹞", "↑/↓ jump", "\t"}) {
    Screen s;
    s.MoveCursor(5, 3);
    s.Write(text);
    // The empty text, a tab and wide glyphs are all included; the tab is a control character and
    // becomes one blank cell.
    EXPECT_EQ(s.CursorCol() - 3, TextWidth(text)) << text;
  }
}

TEST(Screen, ThePausePromptTakesNineteenColumns) {
  Screen s;
  s.MoveCursor(4, 2);
  s.Write(TextsIn(Language::kZh)[Text::kPausePrompt]);
  // The width is checked by the cursor, not by byte length, since wide glyphs take two cells and
  // several bytes each.
  EXPECT_EQ(s.CursorCol(), 2 + 19);
}

TEST(Screen, TheObserverSeesEveryChangeAsItHappens) {
  Screen s;
  ScreenLog log(s);
  s.MoveCursor(3, 4);
  s.MoveCursor(40, 4);  // refused: nothing to forward
  s.SetAttr(0x0C);
  s.Write("a●");
  s.Clear();
  s.Recolor(0x7F);
  // The refused move leaves no event. SetAttr is logged in decimal (0x0C as 12) and Recolor in
  // hex.
  EXPECT_EQ(log.events, (std::vector<std::string>{"move 3,4", "attr 12", "write a●", "cls", "color 7F"}));
}

// Every code point Write reads, in the cells it takes: the screen's own
// decoding of well-formed and broken UTF-8 against NextCodePoint's.
TEST(Screen, WriteTakesEachCodePointAsNextCodePointReadsIt) {
  const std::string texts[] = {
      "a=",
      "\x01\x1F\x7F~",  // control characters and DEL become blanks
      "\xC3\xA9",
      "●■",                // two and three bytes
      "\xF0\x9F\x98\x80",  // four bytes
      "\xE2\x97",
      "\xE2\x97x",  // a three-byte glyph cut short, at the end and before more
      "\xE2\x41\x42",
      "\xE2\x97\xC3",  // a lead byte without its continuation
      "\xE0\x80\x80",
      "\xC0\x80",  // overlong forms of NUL
      "\x80\xBF",
      "\xFF\xFEz",  // bytes that start nothing
  };
  for (const std::string& text : texts) {
    Screen s;
    s.MoveCursor(3, 0);
    s.Write(text);
    int col = 0;
    // NextCodePoint advances rest past what it reads, which is what ends this loop.
    for (std::string_view rest = text; !rest.empty();) {
      char32_t ch = NextCodePoint(rest);
      // This mirrors Write: control characters and DEL are shown as blanks.
      if (ch < 0x20 || ch == 0x7F) ch = U' ';
      EXPECT_EQ(s.At(3, col).ch, ch) << "column " << col << " of " << ::testing::PrintToString(text);
      // A code point below 0x80 takes one single cell. Any other, including whatever NextCodePoint
      // returns for broken bytes, fills a left and a right cell holding the same character.
      if (ch < 0x80) {
        EXPECT_EQ(s.At(3, col).part, Cell::kSingle) << ::testing::PrintToString(text);
        col += 1;
      } else {
        EXPECT_EQ(s.At(3, col).part, Cell::kLeft) << ::testing::PrintToString(text);
        EXPECT_EQ(s.At(3, col + 1).ch, ch) << ::testing::PrintToString(text);
        EXPECT_EQ(s.At(3, col + 1).part, Cell::kRight) << ::testing::PrintToString(text);
        col += 2;
      }
    }
    EXPECT_EQ(s.CursorCol(), col) << ::testing::PrintToString(text);
  }
}

// Two screens alike in every cell, attribute and cursor.
void ExpectSameScreen(const Screen& a, const Screen& b, const std::string& what) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      // ASSERT returns from this helper at the first differing cell, so a bad screen reports one
      // cell and skips the cursor checks.
      ASSERT_EQ(a.At(r, c), b.At(r, c)) << what << ": cell " << r << ", " << c;
    }
  }
  EXPECT_EQ(a.CursorRow(), b.CursorRow()) << what;
  EXPECT_EQ(a.CursorCol(), b.CursorCol()) << what;
}

TEST(Screen, WriteRepeatedIsThatManyWrites) {
  struct Case {
    const char* what;
    int row, col;
    std::string text;
    int times;
  } cases[] = {
      {"blanks over wide glyphs", 2, 9, " ", 6},
      {"the ground line across the row", 20, 0, "=", 60},
      {"past the row's end", 5, 57, "=", 7},
      {"past the last cell", 36, 57, " ", 9},
      {"none", 2, 9, " ", 0},
      {"fewer than none", 2, 9, "=", -3},
      {"a control character", 2, 9, "\x01", 3},
      {"a wide glyph into the last column", 5, 55, "●", 4},
      {"two characters", 2, 8, "ab", 3},
  };
  for (const Case& c : cases) {
    Screen once, each;
    // Both screens get the same wide glyphs on row 2 and attribute 0x0C before moving to the
    // case's start.
    for (Screen* s : {&once, &each}) {
      s->MoveCursor(2, 8);
      s->Write("●■◆●");  // wide glyphs on cells 8 to 15 for the blanks to split
      s->SetAttr(0x0C);
      s->MoveCursor(c.row, c.col);
    }
    once.WriteRepeated(c.text, c.times);
    // A count of 0 or -3 runs this loop no times, so WriteRepeated must then leave the screen
    // unchanged.
    for (int i = 0; i < c.times; ++i) each.Write(c.text);
    ExpectSameScreen(once, each, c.what);
  }
}

TEST(Screen, TheObserverSeesEachRepeatedWrite) {
  Screen s, plain;
  ScreenLog log(s);
  s.MoveCursor(20, 3);
  plain.MoveCursor(20, 3);
  s.WriteRepeated("=", 3);
  plain.WriteRepeated("=", 3);
  // Three repeats must log three write events, not one, and the observer must change nothing on
  // the screen.
  EXPECT_EQ(log.Only({"write"}), (std::vector<std::string>{"write =", "write =", "write ="}));
  ExpectSameScreen(s, plain, "with and without an observer");
}

TEST(Color, CodesOutsideTheTableLeaveTheAttribute) {
  GameFixture f;
  Game& g = *f.g;
  Color(g, ColorCode::kRed);
  Color(g, 15);
  // 15 and -1 have no attribute (ColorAttr gives -1 for them), so the red set before stays.
  EXPECT_EQ(g.scr.Attr(), 0x0C);
  Color(g, -1);
  EXPECT_EQ(g.scr.Attr(), 0x0C);
  Color(g, ColorCode::kBlackOnCyan);
  EXPECT_EQ(g.scr.Attr(), 0xB0);
}

TEST(Out, FormatsNumbersAsTheConsoleShowsThem) {
  GameFixture f;
  Game& g = *f.g;
  Setpos(g, 0, 0);
  OutInt(g, -42);
  Out(g, "|");
  OutFixed1(g, 57.9f);
  Out(g, "|");
  OutFixed1(g, 100.0f);
  // OutFixed1 keeps one decimal, even for 100.0; the blank after it shows that nothing more was
  // written.
  EXPECT_EQ(g.scr.RowText(0).substr(0, 15), "-42|57.9|100.0 ");
}

TEST(Out, WritesEveryIntAsPrintfDoes) {
  // The lowest int is spelled -2147483647 - 1 because 2147483648 alone does not fit in an int.
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {1000, "1000"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
  };
  for (auto [v, text] : cases) {
    GameFixture f;
    Game& g = *f.g;
    Setpos(g, 0, 0);
    OutInt(g, v);
    Out(g, "|");
    // Comparing up to the | catches a number written too long or too short.
    EXPECT_EQ(g.scr.RowText(0).substr(0, std::string(text).size() + 1), std::string(text) + "|") << v;
  }
}

}  // namespace
}  // namespace flipline

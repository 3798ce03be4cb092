#include "platform/text/quote.h"

#include <gtest/gtest.h>

namespace flipline {
namespace {

TEST(Quote, ShowsEveryPieceAsOneShortLineOfText) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain words", "plain words"},
      {"", ""},
      // Escape sequences lose their escape: no title change, no cleared screen.
      {"\x1b]0;pwned\x07", "?]0;pwned?"},
      {"\x1b[2J\r\n$ ", "?[2J??$ "},
      {"tab\there\x7f", "tab?here?"},
      // Valid UTF-8 stays; the C1 controls encoded in it do not (U+009B is CSI).
      {"关卡 ﹝风﹞", "关卡 ﹝风﹞"},
      {"a\xc2\x9b"
       "2J",
       "a?2J"},
      // Bytes that are no UTF-8: a lone 0x9b (CSI to an 8-bit terminal), a cut
      // sequence, an overlong form, a surrogate, past U+10FFFF.
      {"\x9b"
       "2J",
       "?2J"},
      {"\xe5\x85", "??"},
      {"\xc0\xaf", "??"},
      {"\xed\xa0\x80", "???"},
      {"\xf4\x90\x80\x80", "????"},
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
  EXPECT_EQ(Quoted("x\x1b"), "'x?'");
}

TEST(Quote, CutsALongPieceAtItsEightiethCharacter) {
  EXPECT_EQ(Printable(std::string(80, 'a')), std::string(80, 'a'));
  EXPECT_EQ(Printable(std::string(81, 'a')), std::string(80, 'a') + "...");
  EXPECT_EQ(Printable(std::string(10 << 20, 'b')), std::string(80, 'b') + "...");
  // Characters, not bytes: 81 three-byte glyphs are cut after the 80th whole one.
  std::string wide;
  for (int i = 0; i < 81; ++i) wide += "风";
  EXPECT_EQ(Printable(wide), wide.substr(0, 80 * 3) + "...");
}

// A path too long for its place loses its middle; its end, the file's own
// name, stays; every character is made printable as above.
TEST(Quote, ShortensAPathInItsMiddle) {
  const std::string dir(100, 'd');
  const std::string path = "/" + dir + "/flipline/scores.txt";
  std::string shown = PrintableShortened(path, 59);
  EXPECT_EQ(shown, "/" + std::string(17, 'd') + "..." + std::string(18, 'd') + "/flipline/scores.txt");
  EXPECT_EQ(shown.size(), 59u);
  EXPECT_EQ(PrintableShortened("/short/flipline/scores.txt", 59), "/short/flipline/scores.txt");
  EXPECT_EQ(PrintableShortened(std::string(59, 'x'), 59), std::string(59, 'x')) << "exactly as long as its place";
  EXPECT_EQ(PrintableShortened("/a\x1b[2J/" + dir + "/scores.txt", 30), "/a?[2J/dd...ddddddd/scores.txt");
  // Characters, not bytes: a glyph is never cut in two.
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += "风";
  EXPECT_EQ(PrintableShortened(wide, 12), "风风风...风风风风风风");
}

}  // namespace
}  // namespace flipline

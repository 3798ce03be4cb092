#include "state/texts.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "screen/screen.h"
#include "state/state.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

// The glyphs of a text by the console column each starts at.
std::map<int, char32_t> GlyphsByColumn(std::string_view text) {
  std::map<int, char32_t> out;
  for (int col = 0; !text.empty();) {
    char32_t ch = NextCodePoint(text);
    out[col] = ch;
    col += GlyphWidth(ch);
  }
  return out;
}

// Chinese characters and the full-width punctuation of the Chinese texts.
bool IsChinese(char32_t ch) {
  return (ch >= 0x3000 && ch <= 0x303F) || (ch >= 0x3400 && ch <= 0x9FFF) || (ch >= 0xFF00 && ch <= 0xFFEF);
}

bool IsTaunt(Text t) { return t >= Text::kTaunt1 && t <= Text::kTaunt5; }

TEST(Texts, EveryEnglishTextTakesTheCellsOfItsChineseOne) {
  const Texts& zh = TextsIn(Language::kZh);
  const Texts& en = TextsIn(Language::kEn);
  for (int i = 0; i < kTextCount; ++i) {
    Text t = static_cast<Text>(i);
    SCOPED_TRACE(std::string(zh[t]) + " / " + std::string(en[t]));
    ASSERT_FALSE(zh[t].empty());
    ASSERT_FALSE(en[t].empty());
    std::map<int, char32_t> chinese = GlyphsByColumn(zh[t]);
    std::map<int, char32_t> english = GlyphsByColumn(en[t]);
    for (auto [col, ch] : english) {
      EXPECT_FALSE(IsChinese(ch)) << "column " << col;
      // Glyph art (arrows, the items' brackets) stays where it stood.
      if (ch >= 0x80) {
        EXPECT_EQ(chinese[col], ch) << "column " << col;
      }
    }
    if (IsTaunt(t)) continue;  // the banner takes them a letter at a time
    EXPECT_EQ(TextWidth(en[t]), TextWidth(zh[t]));
    // The numbers of the help lines keep their cells.
    for (auto [col, ch] : chinese) {
      if (ch >= '0' && ch <= '9') {
        EXPECT_EQ(english[col], ch) << "column " << col;
      }
    }
  }
}

TEST(Texts, AGameShowsTheGamesOwnTextsUnlessToldOtherwise) {
  GameFixture f;
  EXPECT_EQ(f.g->texts, &TextsIn(Language::kZh));
  EXPECT_EQ((*f.g->texts)[Text::kPausePrompt], "请按任意键继续. . .");
}

}  // namespace
}  // namespace flipline

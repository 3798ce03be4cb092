#include "flow/status.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "flow/flow.h"
#include "state/state.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::CountOf;
using testing::GameFixture;
using testing::ScreenText;

TEST(StatusLines, MonsterWaveRows) {
  GameFixture f;
  Game& g = *f.g;
  g.Blo = 57.9f;
  g.D = 3;
  g.Lv = 4;
  g.Exp = 123;
  StatusLines(g);
  // "血量: " at column 2, "死亡次数: " at 18, each value followed by two blanks.
  EXPECT_EQ(g.scr.RowText(1), "  血量: 57" + std::string(8, ' ') + "死亡次数: 3" + std::string(31, ' '));
  EXPECT_EQ(g.scr.RowText(2), "  级别: 4" + std::string(9, ' ') + "经验: 123" + std::string(33, ' '));
  EXPECT_EQ(g.scr.At(1, 2).attr, ColorAttr(ColorCode::kWhite));
}

// A tick caps the hit points before the status rows show them. The poison
// keeps the regeneration's own cap out of the way.
TEST(StatusLines, CapsHitPointsBeforeShowingThem) {
  GameFixture f(1, testing::KindlessContent());
  Game& g = *f.g;
  g.Blo = 10000.0f;
  g.Drug = 5;
  Tick(g);
  EXPECT_EQ(g.Blo, 100.0f);
  EXPECT_NE(g.scr.RowText(1).find("血量: 100  "), std::string::npos);
}

// The rows change nothing of what they show: hit points over the maximum and
// a full bar of experience stay as they are.
TEST(StatusLines, OnlyShowTheState) {
  GameFixture f;
  Game& g = *f.g;
  g.Blo = 150.0f;
  g.Exp = 300;
  StatusLines(g);
  EXPECT_EQ(g.Blo, 150.0f);
  EXPECT_EQ(g.Exp, 300);
  EXPECT_EQ(g.Lv, 1);
  EXPECT_EQ(g.Blomax, 100);
  EXPECT_TRUE(g.scr.RowText(1).starts_with("  血量: 150  ")) << g.scr.RowText(1);
  EXPECT_TRUE(g.scr.RowText(2).starts_with("  级别: 1" + std::string(9, ' ') + "经验: 300  ")) << g.scr.RowText(2);
}

TEST(StatusLines, BossWaveShowsBothBarsAndLeavesRowOneAlone) {
  GameFixture f;
  Game& g = *f.g;
  Setpos(g, 1, 1);
  Out(g, "old text");
  g.Boss = 2;
  g.Bblomax = 1000;
  g.Bblo = 1000;
  StatusLines(g);
  EXPECT_EQ(g.scr.RowText(1).substr(2, 8), "old text");
  EXPECT_TRUE(g.scr.RowText(3).starts_with("  血量     : ▄"));
  EXPECT_TRUE(g.scr.RowText(4).starts_with("  怪物血量: ▄"));
  EXPECT_EQ(CountOf(g.scr.RowText(3), "▄"), 20);
  EXPECT_EQ(CountOf(g.scr.RowText(4), "▄"), 20);
  EXPECT_EQ(g.scr.At(3, 13).attr, ColorAttr(ColorCode::kCyan));  // the player bar
  EXPECT_EQ(g.scr.At(4, 12).attr, ColorAttr(ColorCode::kRed));   // the boss bar
}

// Glyphs of a bar drawn alone on a clear screen, and the text behind it.
struct BarCase {
  int max;
  float value;
  int glyphs;
  const char* text;
};

TEST(PlayerBar, OneGlyphPerTwentiethOfTheMaximumRoundedUp) {
  BarCase cases[] = {
      {100, 100.0f, 20, " 100.0 "}, {100, 5.0f, 1, " 5.0 "},      {100, 0.5f, 0, " 0.5 "},
      {100, 6.0f, 2, " 6.0 "},      {105, 105.0f, 20, " 105.0 "}, {100, -3.0f, 0, " -3.0 "},
  };
  for (const BarCase& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Blomax = c.max;
    g.Blo = c.value;
    Setpos(g, 10, 0);
    PlayerBar(g);
    std::string text = ScreenText(g);
    EXPECT_EQ(CountOf(text, "▄"), c.glyphs) << c.max << " " << c.value;
    EXPECT_NE(text.find(c.text), std::string::npos) << c.text;
  }
}

TEST(BossBar, OneGlyphPerTwentiethOfTheMaximumRoundedUp) {
  BarCase cases[] = {
      {1500, 1500, 20, " 1500 "}, {1500, 75, 1, " 75 "},   {1500, 76, 2, " 76 "},
      {1500, 0, 0, " 0 "},        {1500, -20, 0, " -20 "}, {500, 26, 2, " 26 "},
  };
  for (const BarCase& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Bblomax = c.max;
    g.Bblo = static_cast<int>(c.value);
    Setpos(g, 10, 0);
    BossBar(g);
    std::string text = ScreenText(g);
    EXPECT_EQ(CountOf(text, "▄"), c.glyphs) << c.max << " " << c.value;
    EXPECT_NE(text.find(c.text), std::string::npos) << c.text;
  }
}

TEST(PlayerBar, TrailingBlanksWipeALongerBarAcrossTheLineEnd) {
  GameFixture f;
  Game& g = *f.g;
  Setpos(g, 3, 6.5f);
  PlayerBar(g);  // full: columns 13 to 52, the value up to 58, blanks on into row 4
  g.Blo = 50.0f;
  Setpos(g, 3, 6.5f);
  PlayerBar(g);
  EXPECT_EQ(CountOf(ScreenText(g), "▄"), 10);
  EXPECT_EQ(CountOf(ScreenText(g), "100.0"), 0);
  EXPECT_EQ(
      g.scr.RowText(3), std::string(13, ' ') + [] {
        std::string bar;
        for (int i = 0; i < 10; ++i) bar += "▄";
        return bar;
      }() + " 50.0" + std::string(22, ' '));
}

TEST(PlayerBar, AMaximumOfZeroStillEnds) {
  GameFixture f;
  Game& g = *f.g;
  g.Blomax = 0;
  g.Blo = 50.0f;
  Setpos(g, 0, 0);
  PlayerBar(g);  // the step never grows: the glyphs fill the screen and stop
  EXPECT_GT(CountOf(ScreenText(g), "▄"), 20);
}

TEST(HelpTexts, FourLinesEachOnARowOfItsOwn) {
  GameFixture f;
  Game& g = *f.g;
  HelpTexts(g);
  EXPECT_EQ(g.scr.RowText(4).find("↑/↓ 跳跃/下翻"), 12u);
  EXPECT_EQ(g.scr.RowText(6).find("球可以开启特殊效果"), 12u);
  EXPECT_EQ(g.scr.RowText(8).find("打败 7 波即胜利"), 12u);
  EXPECT_EQ(g.scr.RowText(10).find("空格可以暂停。"), 30u);
}

}  // namespace
}  // namespace flipline

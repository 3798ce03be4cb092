#include "platform/terminal/title.h"

#include <gtest/gtest.h>

#include <string>

namespace flipline {
namespace {

// Wave Win + 1 of 7; the odd values of Win are the boss fights. A Win set
// from outside the seven waves reads as the nearest.
TEST(Title, SaysTheWaveAndWhetherItIsABossFight) {
  const std::string kTitles[] = {
      "flipline: wave 1 of 7", "flipline: wave 2 of 7, boss fight",
      "flipline: wave 3 of 7", "flipline: wave 4 of 7, boss fight",
      "flipline: wave 5 of 7", "flipline: wave 6 of 7, boss fight",
      "flipline: wave 7 of 7",
  };
  for (int win = 0; win < 7; ++win) EXPECT_EQ(TitleOfWave(win), kTitles[win]) << win;
  EXPECT_EQ(TitleOfWave(-1), kTitles[0]);
  EXPECT_EQ(TitleOfWave(7), kTitles[6]);
}

TEST(Title, OnlyTerminalsThatTakeATitleGetOne) {
  for (const char* term : {"xterm", "xterm-256color", "xterm-kitty", "tmux-256color", "screen", "screen.xterm-256color",
                           "foot", "alacritty", "rxvt-unicode-256color", "vte-256color"}) {
    EXPECT_TRUE(TakesTitle(term)) << term;
  }
  for (const char* term : {"", "linux", "dumb", "vt100", "ansi", "xtermish", "unknown", "con80x25"}) {
    EXPECT_FALSE(TakesTitle(term)) << term;
  }
}

// OSC 2, ended by BEL; no byte of the text can end it early or start
// another sequence.
TEST(Title, TheSequenceCarriesOnlyPrintableAscii) {
  EXPECT_EQ(SetTitleSequence("flipline: wave 1 of 7"), "\x1b]2;flipline: wave 1 of 7\x07");
  EXPECT_EQ(SetTitleSequence("a\x07"
                             "b\x1b\\c\x9c\xc3\xa9~"),
            "\x1b]2;a?b?\\c???~\x07");
}

}  // namespace
}  // namespace flipline

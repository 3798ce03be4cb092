/*
 * Builds the two tables TextsIn hands out. The Chinese table is made at compile time. The English
 * table is made on first use, with each entry padded with blanks to the width of the Chinese text
 * in its cell, or, for a taunt, to an even width, so the screen lays out the same in both. The
 * padded strings live in a function-local static array, and the English table holds only
 * string_views into it.
 */
#include "state/texts.h"

#include <string>

#include "screen/screen.h"

namespace flipline {

namespace {

constexpr Texts Chinese() {
  Texts t;
  t[Text::kPausePrompt] = "请按任意键继续. . .";
  t[Text::kHitPoints] = "血量: ";
  t[Text::kDeaths] = "死亡次数: ";
  t[Text::kLevel] = "级别: ";
  t[Text::kExperience] = "经验: ";
  t[Text::kPlayerBar] = "血量     : ";
  t[Text::kBossBar] = "怪物血量: ";
  t[Text::kHelpKeys] = "↑/↓ 跳跃/下翻，←→ 些微移动（松手即返回）";
  t[Text::kHelpBalls] = "球可以开启特殊效果，经验积满（300）可提升级别。";
  t[Text::kHelpWaves] = "打败 7 波即胜利，打败 BOSS 有新天赋。";
  t[Text::kHelpPause] = "空格可以暂停。";
  t[Text::kGameOver] = "GAME OVER...";
  t[Text::kYouWin] = "YOU WIN !";
  t[Text::kNewTalent] = "新天赋！";
  t[Text::kCurrentTalent] = "当前天赋：";
  t[Text::kSwapTalent] = "换否？（y/n）";
  t[Text::kTalent1] = "小无敌";
  t[Text::kTalent2] = "瞬跳";
  t[Text::kTalent3] = "空之舞";
  t[Text::kTalent4] = "三段跳";
  t[Text::kTalent5] = "反重力跳跃";
  t[Text::kTaunt1] = "我是最强的";
  t[Text::kTaunt2] = "神级怪物之光";
  t[Text::kTaunt3] = "颤抖吧无能的人类";
  t[Text::kTaunt4] = "还不快跪倒在朕前";
  t[Text::kTaunt5] = "看懂这句话的是猪";
  t[Text::kDartItem] = "﹝镖﹞";
  t[Text::kFireItem] = "﹝火﹞";
  t[Text::kWaterItem] = "﹝水﹞";
  t[Text::kWindItem] = "﹝风﹞";
  t[Text::kThunderItem] = "﹝雷﹞";
  t[Text::kMagnetItem] = "﹝磁﹞";
  t[Text::kBloodItem] = "﹝血﹞";
  t[Text::kExpItem] = "﹝忍﹞";
  return t;
}

// Besides being the Chinese table, this gives the widths English() pads each English text to.
constexpr Texts kChinese = Chinese();

// As written: English() pads each to the width of its Chinese text. The
// numbers of the help lines stand in the cells they have in Chinese.
constexpr Texts EnglishAsWritten() {
  Texts t;
  t[Text::kPausePrompt] = "Press any key . . .";
  t[Text::kHitPoints] = "HP: ";
  t[Text::kDeaths] = "Deaths: ";
  t[Text::kLevel] = "Lvl: ";
  t[Text::kExperience] = "XP: ";
  t[Text::kPlayerBar] = "Your HP: ";
  t[Text::kBossBar] = "Boss HP: ";
  t[Text::kHelpKeys] = "↑/↓ jump/flip, ←→ nudge (back if let go)";
  t[Text::kHelpBalls] = "Boxes unlock powers; full XP (300) levels up.";
  t[Text::kHelpWaves] = "Beat 7 waves to win. BOSS: new perk.";
  t[Text::kHelpPause] = "Space pauses.";
  t[Text::kGameOver] = "GAME OVER...";
  t[Text::kYouWin] = "YOU WIN !";
  t[Text::kNewTalent] = "New perk";
  t[Text::kCurrentTalent] = "Current:";
  t[Text::kSwapTalent] = "Swap? (y/n)";
  t[Text::kTalent1] = "Shield";
  t[Text::kTalent2] = "Warp";
  t[Text::kTalent3] = "Hover";
  t[Text::kTalent4] = "3-jump";
  t[Text::kTalent5] = "Anti-grav";
  // A letter of the banner takes two columns, as a Chinese character does:
  // two letters here. The banner starts a taunt over after its last letter.
  t[Text::kTaunt1] = "I am the strongest! ";
  t[Text::kTaunt2] = "Light of the god-tier monster ";
  t[Text::kTaunt3] = "Tremble, feeble humans! ";
  t[Text::kTaunt4] = "Kneel before Me, now! ";
  t[Text::kTaunt5] = "Whoever can read this is a pig! ";
  t[Text::kDartItem] = "﹝Dt﹞";
  t[Text::kFireItem] = "﹝Fi﹞";
  t[Text::kWaterItem] = "﹝Wa﹞";
  t[Text::kWindItem] = "﹝Wi﹞";
  t[Text::kThunderItem] = "﹝Th﹞";
  t[Text::kMagnetItem] = "﹝Mg﹞";
  t[Text::kBloodItem] = "﹝HP﹞";
  t[Text::kExpItem] = "﹝XP﹞";
  return t;
}

// Relies on the five taunts standing next to each other in Text, from kTaunt1 through kTaunt5.
bool IsTaunt(Text t) { return t >= Text::kTaunt1 && t <= Text::kTaunt5; }

const Texts& English() {
  // Static, so these strings live as long as the program and the string_views in table below never
  // dangle.
  static const std::array<std::string, kTextCount> padded = [] {
    constexpr Texts as_written = EnglishAsWritten();
    std::array<std::string, kTextCount> out;
    for (int i = 0; i < kTextCount; ++i) {
      Text t = static_cast<Text>(i);
      out[i] = as_written[t];
      // A taunt is as long as it is; its letters are what take the cells.
      int width = IsTaunt(t) ? TextWidth(out[i]) + TextWidth(out[i]) % 2 : TextWidth(kChinese[t]);
      // Only ever adds blanks: a text already as wide as the target or wider is kept as written.
      for (int w = TextWidth(out[i]); w < width; ++w) out[i] += ' ';
    }
    return out;
  }();
  // Initialised after padded, on the first call only, so every view points at a string that
  // already exists.
  static const Texts table = [] {
    Texts t;
    for (int i = 0; i < kTextCount; ++i) t.text[i] = padded[i];
    return t;
  }();
  return table;
}

}  // namespace

// Any language but kEn gets the Chinese table.
const Texts& TextsIn(Language language) { return language == Language::kEn ? English() : kChinese; }

}  // namespace flipline

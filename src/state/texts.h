// Every text the game shows a player, in one table per language. The game's
// own Chinese texts are the default; the English ones stand in the same cells
// (each is at most as wide as the Chinese text it replaces and padded with
// blanks to its width), so a game plays and lays out the same in either.
// Glyph art (the sprites, bars, arrows of the shots, the ground line) is no
// text and stays out of here.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace flipline {

enum class Text : int {
  kPausePrompt,  // "pause": the press-any-key prompt, at the cursor

  // The status rows.
  kHitPoints,   // row 1, before the hit points (monster waves)
  kDeaths,      // row 1, before the deaths of the wave
  kLevel,       // row 2, before the level
  kExperience,  // row 2, before the experience
  kPlayerBar,   // row 3 of a boss wave, before the player's bar
  kBossBar,     // row 4 of a boss wave, before the boss's bar

  // The help lines of the first wave.
  kHelpKeys,
  kHelpBalls,
  kHelpWaves,
  kHelpPause,

  kGameOver,
  kYouWin,

  // The talent offer, and the talents by number (Ren) 1 to 5.
  kNewTalent,
  kCurrentTalent,
  kSwapTalent,
  kTalent1,
  kTalent2,
  kTalent3,
  kTalent4,
  kTalent5,

  // Boss 3's five taunts, whole sentences that the banner spells two console
  // columns a letter, starting over after the last one.
  kTaunt1,
  kTaunt2,
  kTaunt3,
  kTaunt4,
  kTaunt5,

  // The labelled boxes of the items, kinds -2 down to -9.
  kDartItem,
  kFireItem,
  kWaterItem,
  kWindItem,
  kThunderItem,
  kMagnetItem,
  kBloodItem,
  kExpItem,

  kCount
};

constexpr int kTextCount = static_cast<int>(Text::kCount);

// The text `offset` places after `first` (a talent's name, a taunt, an item).
constexpr Text TextAfter(Text first, int offset) { return static_cast<Text>(static_cast<int>(first) + offset); }

struct Texts {
  std::array<std::string_view, kTextCount> text{};

  constexpr std::string_view operator[](Text t) const { return text[static_cast<std::size_t>(t)]; }
  constexpr std::string_view& operator[](Text t) { return text[static_cast<std::size_t>(t)]; }
};

enum class Language { kZh, kEn };

// The table of a language; the game starts with Chinese.
const Texts& TextsIn(Language language);

}  // namespace flipline

// The rules of every kind of positive number: the monsters of the waves and
// the shots of the bosses. Each family has its file.
#pragma once
#include <string_view>

#include "state/texts.h"
#include "world/rules_table.h"

namespace flipline {

extern const KindRules kChargerRules;        // 1, charger.cpp
extern const KindRules kSpinnerRules;        // 2, spinner.cpp
extern const KindRules kTurretRules;         // 3 and 5, the tracking turret, turrets.cpp
extern const KindRules kBeamRules;           // 4, turrets.cpp
extern const KindRules kFloaterRules;        // 6, floaters.cpp
extern const KindRules kHomingShotRules;     // 8, floaters.cpp
extern const KindRules kSplittingShotRules;  // 9, floaters.cpp
extern const KindRules kBombRules;           // 10, bombs.cpp
extern const KindRules kBouncingBombRules;   // 11, bombs.cpp
extern const KindRules kReturningBombRules;  // 12, bombs.cpp
extern const KindRules kPlainShotRules;      // 13, shots.cpp
extern const KindRules kFrostShotRules;      // 14, shots.cpp
extern const KindRules kHeavyShotRules;      // 15, shots.cpp
extern const KindRules kSeekingShotRules;    // 16, shots.cpp
extern const KindRules kPoisonShotRules;     // 17, shots.cpp
extern const KindRules kEraserRules;         // 98, banner.cpp
extern const KindRules kBannerRules;         // 99 the bar, 100 to 599 the letters, banner.cpp

// The glyph of a banner record: the bar "█" for kind 99, else a letter (two
// console columns) of one of the five taunts.
std::string_view BannerGlyph(const Texts& texts, int kind);

}  // namespace flipline

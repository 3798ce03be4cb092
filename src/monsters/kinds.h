// The rules of every kind of positive number: the monsters of the waves and
// the shots of the bosses. Each family has its file.
#pragma once
#include <string_view>

#include "state/texts.h"
#include "world/content.h"

namespace flipline {

extern const KindRules kCharger;        // 1, charger.cpp
extern const KindRules kSpinner;        // 2, spinner.cpp
extern const KindRules kTurret;         // 3 and 5, the tracking turret, turrets.cpp
extern const KindRules kBeam;           // 4, turrets.cpp
extern const KindRules kFloater;        // 6, floaters.cpp
extern const KindRules kHomingShot;     // 8, floaters.cpp
extern const KindRules kSplittingShot;  // 9, floaters.cpp
extern const KindRules kBomb;           // 10, bombs.cpp
extern const KindRules kBouncingBomb;   // 11, bombs.cpp
extern const KindRules kReturningBomb;  // 12, bombs.cpp
extern const KindRules kPlainShot;      // 13, shots.cpp
extern const KindRules kFrostShot;      // 14, shots.cpp
extern const KindRules kHeavyShot;      // 15, shots.cpp
extern const KindRules kSeekingShot;    // 16, shots.cpp
extern const KindRules kPoisonShot;     // 17, shots.cpp
extern const KindRules kEraser;         // 98, banner.cpp
extern const KindRules kBanner;         // 99 the bar, 100 to 599 the letters, banner.cpp

// The glyph of a banner record: the bar "█" for kind 99, else a letter (two
// console columns) of one of the five taunts.
std::string_view BannerGlyph(const Texts& texts, int kind);

}  // namespace flipline

// The rules of every kind of negative number: the items, the gems, the dart
// shots and the fire orbs.
#pragma once

#include "world/rules_table.h"

namespace flipline {

extern const KindRules kDartShotRules;     // -1, darts.cpp
extern const KindRules kDartItemRules;     // -2, items.cpp
extern const KindRules kFireItemRules;     // -3
extern const KindRules kWaterItemRules;    // -4
extern const KindRules kWindItemRules;     // -5
extern const KindRules kThunderItemRules;  // -6
extern const KindRules kMagnetItemRules;   // -7
extern const KindRules kBloodItemRules;    // -8
extern const KindRules kExpItemRules;      // -9
extern const KindRules kBigGemRules;       // -10, gems.cpp
extern const KindRules kSmallGemRules;     // -11
extern const KindRules kFireOrbRules;      // -13, fire_orbs.cpp

}  // namespace flipline

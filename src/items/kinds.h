// The rules of every kind of negative number: the items, the gems, the dart
// shots and the fire orbs.
#pragma once

#include "world/content.h"

namespace flipline {

extern const KindRules kDartShot;     // -1, darts.cpp
extern const KindRules kDartItem;     // -2, items.cpp
extern const KindRules kFireItem;     // -3
extern const KindRules kWaterItem;    // -4
extern const KindRules kWindItem;     // -5
extern const KindRules kThunderItem;  // -6
extern const KindRules kMagnetItem;   // -7
extern const KindRules kBloodItem;    // -8
extern const KindRules kExpItem;      // -9
extern const KindRules kBigGem;       // -10, gems.cpp
extern const KindRules kSmallGem;     // -11
extern const KindRules kFireOrb;      // -13, fire_orbs.cpp

}  // namespace flipline

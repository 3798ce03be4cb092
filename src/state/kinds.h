// The kinds of record in the entity table, by the numbers the game has always
// given them. Negative kinds are what the player gains (items, gems, darts,
// fire orbs); positive ones are what hurts (monsters, shots, boss 3's banner).
// The values are the game's own: a record stores its kind as a plain int,
// the banner's letters are counted from kFirstBannerLetter, and traces and
// `--print state` show the number.
#pragma once

namespace flipline {

namespace kind_names {

enum Kind : int {
  kNone = 0,  // a zeroed record

  kFireOrb = -13,
  kSmallGem = -11,
  kBigGem = -10,
  kExpItem = -9,
  kBloodItem = -8,
  kMagnetItem = -7,
  kThunderItem = -6,
  kWindItem = -5,
  kWaterItem = -4,
  kFireItem = -3,
  kDartItem = -2,
  kDartShot = -1,

  kCharger = 1,
  kSpinner = 2,
  kTurret = 3,
  kBeam = 4,
  kTrackingTurret = 5,
  kFloater = 6,
  kHomingShot = 8,
  kSplittingShot = 9,
  kBomb = 10,
  kBouncingBomb = 11,
  kReturningBomb = 12,
  kPlainShot = 13,
  kFrostShot = 14,
  kHeavyShot = 15,
  kSeekingShot = 16,
  kPoisonShot = 17,
  kEraser = 98,              // boss 3's invisible eraser that wipes a banner
  kBannerBar = 99,           // the bars above and below a banner's letters
  kFirstBannerLetter = 100,  // 100 * taunt + 80 + 4 * tick + lane: one letter
  kLastBannerLetter = 599,

  kLowestKind = kFireOrb,
  kHighestKind = kLastBannerLetter,
};

}  // namespace kind_names

// `Kind::kFrostShot` reads as what it is and converts to the int a record
// holds; the names stay out of the enclosing namespace.
using Kind = kind_names::Kind;

}  // namespace flipline

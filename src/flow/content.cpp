/*
 * Builds the one table that links each entity kind to its rules and each sprite to its erase and
 * draw routines.
 */
#include "flow/content.h"

#include "bosses/bosses.h"
#include "items/kinds.h"
#include "monsters/kinds.h"
#include "player/sprites.h"
#include "world/content.h"

namespace flipline {

namespace {

Content Build() {
  Content c;
  // Kinds are stored from the lowest kind on, so kind k sits at index k minus kLowestKind.
  auto set = [&c](int kind, const KindRules& rules) { c.kinds[kind - Content::kLowestKind] = &rules; };
  set(-13, kFireOrb);
  set(-11, kSmallGem);
  set(-10, kBigGem);
  set(-9, kExpItem);
  set(-8, kBloodItem);
  set(-7, kMagnetItem);
  set(-6, kThunderItem);
  set(-5, kWindItem);
  set(-4, kWaterItem);
  set(-3, kFireItem);
  set(-2, kDartItem);
  set(-1, kDartShot);
  set(1, kCharger);
  set(2, kSpinner);
  set(3, kTurret);
  set(4, kBeam);
  set(5, kTurret);
  set(6, kFloater);
  set(8, kHomingShot);
  set(9, kSplittingShot);
  set(10, kBomb);
  set(11, kBouncingBomb);
  set(12, kReturningBomb);
  set(13, kPlainShot);
  set(14, kFrostShot);
  set(15, kHeavyShot);
  set(16, kSeekingShot);
  set(17, kPoisonShot);
  set(98, kEraser);
  // Every kind from 99 to the highest uses the banner rules.
  for (int kind = 99; kind <= Content::kHighestKind; ++kind) set(kind, kBanner);

  c.player = {ErasePlayer, DrawPlayer};
  c.bosses[1] = kBoss1Sprite;
  c.bosses[2] = kBoss2Sprite;
  c.bosses[3] = kBoss3Sprite;
  return c;
}

}  // namespace

const Content& GameContent() {
  // A function-local static builds the table on the first call only, and later calls return the
  // same object.
  static const Content content = Build();
  return content;
}

}  // namespace flipline

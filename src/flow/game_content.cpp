/*
 * Builds, once, the table in which the engine looks up each record kind's rules, along with the
 * player's erase and draw functions and the three boss sprites, and hands out that single
 * instance. The table is indexed by kind minus the lowest kind, so each slot set here points at
 * one of the static rule objects defined with the kinds.
 */
#include "flow/game_content.h"

#include "bosses/bosses.h"
#include "items/item_rules.h"
#include "monsters/monster_rules.h"
#include "player/sprites.h"
#include "state/kinds.h"
#include "world/rules_table.h"

namespace flipline {

namespace {

Content Build() {
  Content c;
  auto set = [&c](int kind, const KindRules& rules) { c.kinds[kind - Kind::kLowestKind] = &rules; };
  set(Kind::kFireOrb, kFireOrbRules);
  set(Kind::kSmallGem, kSmallGemRules);
  set(Kind::kBigGem, kBigGemRules);
  set(Kind::kExpItem, kExpItemRules);
  set(Kind::kBloodItem, kBloodItemRules);
  set(Kind::kMagnetItem, kMagnetItemRules);
  set(Kind::kThunderItem, kThunderItemRules);
  set(Kind::kWindItem, kWindItemRules);
  set(Kind::kWaterItem, kWaterItemRules);
  set(Kind::kFireItem, kFireItemRules);
  set(Kind::kDartItem, kDartItemRules);
  set(Kind::kDartShot, kDartShotRules);
  set(Kind::kCharger, kChargerRules);
  set(Kind::kSpinner, kSpinnerRules);
  set(Kind::kTurret, kTurretRules);
  set(Kind::kBeam, kBeamRules);
  set(Kind::kTrackingTurret, kTurretRules);
  set(Kind::kFloater, kFloaterRules);
  set(Kind::kHomingShot, kHomingShotRules);
  set(Kind::kSplittingShot, kSplittingShotRules);
  set(Kind::kBomb, kBombRules);
  set(Kind::kBouncingBomb, kBouncingBombRules);
  set(Kind::kReturningBomb, kReturningBombRules);
  set(Kind::kPlainShot, kPlainShotRules);
  set(Kind::kFrostShot, kFrostShotRules);
  set(Kind::kHeavyShot, kHeavyShotRules);
  set(Kind::kSeekingShot, kSeekingShotRules);
  set(Kind::kPoisonShot, kPoisonShotRules);
  set(Kind::kEraser, kEraserRules);
  // Every kind from the banner bar to its last letter shares one rule set.
  for (int kind = Kind::kBannerBar; kind <= Kind::kLastBannerLetter; ++kind) set(kind, kBannerRules);

  c.player = {ErasePlayer, DrawPlayer};
  c.bosses[1] = kBoss1Sprite;
  c.bosses[2] = kBoss2Sprite;
  c.bosses[3] = kBoss3Sprite;
  return c;
}

}  // namespace

const Content& GameContent() {
  // A function-local static: Build runs on the first call only, and later calls return the same
  // object.
  static const Content content = Build();
  return content;
}

}  // namespace flipline

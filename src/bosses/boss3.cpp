// Boss 3, the turret boss.
//
// NOT BUILT YET: its actions and its sprite. Until then the boss does
// nothing and is not drawn; its wave ends only by hit points set from outside.
#include "bosses/bosses.h"

#include "state/state.h"

namespace flipline {

void Boss3(Game& g) { (void)g; }

void Boss3DeathBurst(Game& g) { (void)g; }

const SpriteRules kBoss3Sprite{};

}  // namespace flipline

// Boss 1, the roaming boss.
//
// NOT BUILT YET: its actions and its sprite. Until then the boss does
// nothing and is not drawn; its wave ends only by hit points set from outside.
#include "bosses/bosses.h"

#include "state/state.h"

namespace flipline {

void Boss1(Game& g) { (void)g; }

const SpriteRules kBoss1Sprite{};

}  // namespace flipline

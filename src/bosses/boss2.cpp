// Boss 2, the artillery boss.
//
// NOT BUILT YET: its actions and its sprite. Until then the boss does
// nothing and is not drawn; its wave ends only by hit points set from outside.
#include "bosses/bosses.h"

#include "state/state.h"

namespace flipline {

void Boss2(Game& g) { (void)g; }

const SpriteRules kBoss2Sprite{};

}  // namespace flipline

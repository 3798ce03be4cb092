/*
 * RandGood takes the game state and leaves it unchanged.
 */
#include "game/state.h"
#include "monsters/monsters.h"

namespace flipline {

void RandGood(Game& g) { (void)g; }

}  // namespace flipline

/*
 * Move hands each tick only to MovePlayer, the player's physics.
 */
#include "game/state.h"
#include "player/player.h"
#include "world/world.h"

namespace flipline {

void Move(Game& g) { MovePlayer(g); }

}  // namespace flipline

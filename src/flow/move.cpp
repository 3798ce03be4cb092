/*
 * Moves the player first, then steps every record of the entity table.
 */
#include "flow/flow.h"
#include "player/player.h"
#include "world/entity_pass.h"

namespace flipline {

void Move(Game& g) {
  MovePlayer(g);
  EntityPass(g);
}

}  // namespace flipline

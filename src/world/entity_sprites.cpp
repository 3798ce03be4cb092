/*
 * EntityStep takes a record index and collide flag and does nothing.
 */
#include "game/state.h"
#include "world/sprites.h"

namespace flipline {

void EntityStep(Game& g, int i, bool collide) {
  (void)g;
  (void)i;
  (void)collide;
}

}  // namespace flipline

/*
 * Both boss sprite hooks take their arguments and draw nothing.
 */
#include "game/state.h"
#include "world/sprites.h"

namespace flipline {

void EraseBosses(Game& g) { (void)g; }

void DrawBosses(Game& g, int hurt) {
  (void)g;
  (void)hurt;
}

}  // namespace flipline

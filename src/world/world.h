// Motion, collision and drawing: the renderer and the per-tick move.
#pragma once

namespace flipline {

struct Game;

// The renderer. mode -1 erases the bosses, the player and the effects; 0 draws
// them (arg 1: in the hurt colour); 1 erases, steps, draws and collision-tests
// record arg of B; 3 does the same without the collision test.
void Map(Game& g, int mode, int arg);

// The player's physics, then the pass over the entity table.
void Move(Game& g);

}  // namespace flipline

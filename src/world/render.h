// The renderer: every drawing of the game goes through Map.
#pragma once

namespace flipline {

struct Game;

// mode -1 erases the boss, the player and the effects around it; 0 draws them
// (arg 1: in the hurt colour); 1 erases, steps, draws and collision-tests
// record arg of B; 3 does the same without the collision test. Any other mode
// does only the frame: colour 0, and the table reset once its window is empty.
void Map(Game& g, int mode, int arg);

}  // namespace flipline

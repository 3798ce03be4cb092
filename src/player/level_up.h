// When the player levels up, and the caps on hit points and experience.
#pragma once

namespace flipline {

struct Game;

// Once a tick, after the scene is drawn and before the status rows show the
// result: hit points are cut to Blomax, experience to Expmax, and a full
// Expmax of experience is a level (experience back to 0, Lv, the level line's
// highlight Lvl, the regeneration Hui and Blomax up). The hit points are cut
// before the level raises Blomax: a level-up refills none.
void CapAndLevelUp(Game& g);

}  // namespace flipline

// The second half of Move: one pass over the window of the entity table.
#pragma once

namespace flipline {

struct Game;

// For every record from bl up to br (br read afresh, so records appended on
// the way are visited too): the field's border, the water drops, old age, the
// window's low end, the renderer's step, the kind's steering and the fire
// orbs' target registers.
void EntityPass(Game& g);

}  // namespace flipline

// RandGood: the random drops, once a tick in every wave.
#pragma once

namespace flipline {

struct Game;

// Dart shots, the item and gem drops, the water drops.
void RandGood(Game& g);

}  // namespace flipline

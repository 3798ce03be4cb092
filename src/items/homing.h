// How darts and fire orbs fly: they home on a target within a set number of
// steps, each covering 1 / (steps - age) of the way left, so that the last
// one lands on it.
#pragma once

namespace flipline {

struct Entity;
struct Game;

// Within 1.5 of (x, y), rows and columns added, or at its last step.
bool Reaches(const Entity& e, float x, float y, int steps);
// One step toward (x, y).
void HomeOn(Entity& e, float x, float y, int steps);
// At the boss of the wave: with no boss the shot is gone; one that reaches
// it takes its light damage off the boss and is spent; else a step on.
void HomeOnTheBoss(Game& g, Entity& e, int steps);

}  // namespace flipline

/*
 * Moves darts and fire orbs toward a point, and takes the boss's light damage off it when one
 * arrives there.
 */
#include "items/homing.h"

#include <cmath>

#include "bosses/framework.h"
#include "state/state.h"

namespace flipline {

bool Reaches(const Entity& e, float x, float y, int steps) {
  return std::fabs(e.x - x) + std::fabs(e.y - y) < 1.5f || e.count == steps;
}

void HomeOn(Entity& e, float x, float y, int steps) {
  // With steps 5 and age 3 the shot covers half the gap left; at age 4 it covers all of it.
  e.x += (x - e.x) / static_cast<float>(steps - e.count);
  e.y += (y - e.y) / static_cast<float>(steps - e.count);
}

void HomeOnTheBoss(Game& g, Entity& e, int steps) {
  float bx = 0, by = 0;
  if (!BossPosition(g, bx, by)) {
    e.live = 0;
    return;
  }
  if (Reaches(e, bx, by, steps) && e.live == 1) {
    g.Bblo -= LightDamage(g);
    e.live = 0;
  }
  if (e.live != 0) HomeOn(e, bx, by, steps);
}

}  // namespace flipline

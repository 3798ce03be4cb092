/*
 * Each of the four power-up entry points takes the game and changes nothing in it.
 */
#include "game/state.h"
#include "monsters/monsters.h"

namespace flipline {

void FirePowerUp(Game& g) { (void)g; }
void WaterPowerUp(Game& g) { (void)g; }
void WindPowerUp(Game& g) { (void)g; }
void ThunderPowerUp(Game& g) { (void)g; }

}  // namespace flipline

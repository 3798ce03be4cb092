// NOT BUILT YET: the fire orbs' launch, the water drops, the wind's ride and
// blast, the thunder strike. Until then a running timer only counts down and
// its effect is drawn around the figure.
#include "items/powerups.h"

#include "state/state.h"

namespace flipline {

void FirePowerUp(Game& g) { (void)g; }
void WaterPowerUp(Game& g) { (void)g; }
void WindPowerUp(Game& g) { (void)g; }
void ThunderPowerUp(Game& g) { (void)g; }

}  // namespace flipline

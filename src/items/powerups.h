// Ball(1) to Ball(4): what fire, water, wind and thunder do once a tick while
// their timers run.
#pragma once

namespace flipline {

struct Game;

void FirePowerUp(Game& g);
void WaterPowerUp(Game& g);
void WindPowerUp(Game& g);
void ThunderPowerUp(Game& g);

}  // namespace flipline

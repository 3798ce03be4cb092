// Monsters and items: the wave timetables, the random drops, the power-ups.
#pragma once

namespace flipline {

struct Game;

// The timetable of monster pattern `pattern` at wave tick t.
void NorGuai(Game& g, int pattern, int t);
// Dart shots, the item and gem drops, the water drops.
void RandGood(Game& g);

// Ball(1) to Ball(4): fire, water, wind and thunder, once per tick while running.
void FirePowerUp(Game& g);
void WaterPowerUp(Game& g);
void WindPowerUp(Game& g);
void ThunderPowerUp(Game& g);

}  // namespace flipline

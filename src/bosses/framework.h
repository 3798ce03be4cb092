// What the three bosses share: where the boss of the wave stands, the damage
// it takes, and the reset that ends its action.
#pragma once

namespace flipline {

struct Game;

// The position of the wave's boss (Boss 1 to 3); false when there is none.
bool BossPosition(const Game& g, float& row, float& column);

// What a dart, a fire orb or a water drop takes off the boss: 2 Lv + 8.
int LightDamage(const Game& g);
// What the wind blast and the thunder strike take off it: 4 Lv + 16.
int HeavyDamage(const Game& g);

// Ends the current boss's action: no action, no speed, its counters cleared.
// The boss then chooses a new action on its next tick.
void ResetBossAction(Game& g);

}  // namespace flipline

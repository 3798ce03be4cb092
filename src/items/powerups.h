// Ball(1) to Ball(4): what fire, water, wind and thunder do once a tick while
// their timers run, each in its own file.
#pragma once

namespace flipline {

struct Game;

// Fire: the orbs ready to launch grow back, and one leaves at the best target.
void FirePowerUp(Game& g);
// Water: a stream of drops along the player's rows, a fan on the last tick.
void WaterPowerUp(Game& g);
// Wind: out to the far home column, the blast on its 66th tick, back home.
void WindPowerUp(Game& g);
// Thunder: the strike on its last tick.
void ThunderPowerUp(Game& g);

// The wind's push while it carries the player out: right until within a
// column of the home column, and kept on the line. The wind item gives it too.
void BlowOut(Game& g);

// The water drops' flight: one column right a tick, spent after column 28.
void MoveWaterDrops(Game& g);

// The screen flashed: "color XY" with `attr` for 20 ms, "color 6F" for 10,
// then "color 0F". The thunder item's pickup, the wind blast and the thunder
// strike.
void Flash(Game& g, int attr);

// The wind blast and the thunder strike: the boss hit hard and its action
// ended, the screen flashed in `attr` and cleared, every monster and shot gone.
void ClearingBlast(Game& g, int attr);

}  // namespace flipline

// The attempt, wave and tick loops of the game.
#pragma once

namespace flipline {

struct Game;

// Plays from the program-start values until the victory; returns 0 then.
// An Io adapter may end the run earlier by throwing RunStopped.
int RunGame(Game& g);

// Parts of the flow, for tests.
void AttemptStart(Game& g);
void WaveStart(Game& g);
void Tick(Game& g);
bool TickLoopGoesOn(const Game& g);
// After the tick loop: death, victory or the next wave.
enum class WaveEnd { kDeath, kNextWave, kVictory };
WaveEnd EndWave(Game& g);

// Milliseconds slept per tick in wave `win`.
int TickPause(int win);

// Ball(n): 1 to 4 the power-ups, 5 the talent offer, 6 the boss bar, 7 the player bar.
void Ball(Game& g, int n);

// The player's physics, then the pass over the entity table.
void Move(Game& g);

}  // namespace flipline

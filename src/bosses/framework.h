// What the three bosses share: where the boss of the wave stands, the damage
// it takes, the water drops that reach it, the hit test of its attacks, the
// queue that erases the cells it paints, and the reset that ends its action.
#pragma once

#include "bosses/actions.h"
#include "state/state.h"

namespace flipline {

struct Game;

// The position of the wave's boss (Boss 1 to 3); false when there is none.
bool BossPosition(const Game& g, float& row, float& column);

// What a dart, a fire orb or a water drop takes off the boss: 2 Lv + 8.
int LightDamage(const Game& g);
// What the wind blast and the thunder strike take off it: 4 Lv + 16.
int HeavyDamage(const Game& g);

// A boss wave's first try: every boss at its start place, about to choose
// its first action.
void PlaceBosses(Game& g);

// Ends the current boss's action: no action, no speed, its counters cleared.
// The boss then chooses a new action on its next tick.
void ResetBossAction(Game& g);

// Every water drop less than two rows from the boss at (row, column) and at
// most two columns left of it (however far right) hits it: the drop is
// erased and spent, the boss takes light damage, the player 2 experience.
void DrenchBoss(Game& g, float row, float column);

// One cell of a boss attack against the player's test points: within one row
// and one column of a point it costs 20 hit points, once per action (the
// boss's hurt flag), and nothing while wind or thunder runs.
void Panboss(Game& g, int row, int column);

// The trail-erase queue of bosses 1 and 2: every cell they paint with a block
// waits here to be blanked, oldest first. A cell beyond the queue's
// kTrailCells is painted but never erased by it.
void QueueTrail(Game& g, float row, float column);
// At the start of a boss's tick: at least three cells and a fifth of the
// backlog more are blanked ("==" on the ground row).
void EraseTrail(Game& g);

// One cell of a beam, a cross or a strike: tested against the player
// (Panboss), painted with a block in the colour in force, and queued to be
// erased.
void AttackCell(Game& g, int row, int column);

// A shot, banner record or eraser a boss appends: a zeroed record of `kind`
// at (row, column) with column speed vy, live; nullptr when the table is full.
Entity* AddShot(Game& g, int kind, float row, float column, float vy);

// Whether a boss at (row, column) is inside the box that bosses 1 and 2 keep
// to when they roam.
bool InBossBox(float row, float column);
// Whether the boss's next step keeps it inside that box.
inline bool NextInBox(const BossState& b) { return InBossBox(b.x - b.vx, b.y - b.vy); }

// One tick of a wander or a dash of bosses 1 and 2. A speed holds 1 to 4
// ticks (new_speed draws the next), the action 1 to `longest`, and a step
// that would leave the box ends it.
template <typename NewSpeed>
void Roam(Game& g, BossState& b, int longest, NewSpeed new_speed) {
  b.go[kSpeedTick] += 1;
  b.go[kRoamTick] += 1;
  int d = R(g, 5 - b.go[kSpeedTick]);
  int e = R(g, longest + 1 - b.go[kRoamTick]);
  if (!NextInBox(b)) d = 0;
  if (d == 0) {
    b.go[kSpeedTick] = 0;
    new_speed();
    if (!NextInBox(b)) e = 0;
  }
  if (e == 0) ResetBossAction(g);
}

// A wander's speed: -0.4 to 1.6 rows down and columns left, toward the player.
void WanderSpeed(Game& g, float& vx, float& vy);

}  // namespace flipline

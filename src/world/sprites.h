// The renderer's parts: what Map calls for the bosses, the player and the
// effects around it, and for one record of the entity table.
#pragma once

namespace flipline {

struct Game;

// The player's pose, picked from its row.
enum class Pose { kNone, kStanding, kHanging, kDeep, kHovering, kFlying };
Pose PlayerPose(const Game& g);
// The colour code the figure is drawn in; hurt is Map's argument.
int PlayerColor(const Game& g, int hurt);

void ErasePlayer(Game& g);
void DrawPlayer(Game& g, int hurt);

void EraseBosses(Game& g);
void DrawBosses(Game& g, int hurt);

// Blanks, moves, draws and (with collide) collision-tests record i of B.
void EntityStep(Game& g, int i, bool collide);

}  // namespace flipline

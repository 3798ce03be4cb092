// The player figure in its five poses and the power-up effects around it.
#pragma once

#include "screen/colors.h"

namespace flipline {

struct Game;

// The player's pose, picked from its row.
enum class Pose { kNone, kStanding, kHanging, kDeep, kHovering, kFlying };
Pose PlayerPose(const Game& g);
// The colour the figure is drawn in; hurt is the FigureLook Map was given.
ColorCode PlayerColor(const Game& g, int hurt);

void ErasePlayer(Game& g);
void DrawPlayer(Game& g, int hurt);

}  // namespace flipline

// The status rows, the hit-point bars and the help texts of the first wave.
#pragma once

namespace flipline {

struct Game;

// Rows 1 to 4: hit points (not in a boss wave) and deaths, level and
// experience, and in a boss wave the two hit-point bars. They only show the
// state: the caps and the level-up come just before (player/level_up.h).
void StatusLines(Game& g);
// Ball(7) and Ball(6): the player's and the boss's hit-point bar at the cursor.
void PlayerBar(Game& g);
void BossBar(Game& g);
// The four help lines of wave 0.
void HelpTexts(Game& g);

}  // namespace flipline

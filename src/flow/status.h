// The status rows, the hit-point bars and the help texts of the first wave.
#pragma once

namespace flipline {

struct Game;

// Rows 1 to 4, with the hit-point cap and the level-up between them.
void StatusLines(Game& g);
// Ball(7) and Ball(6): the player's and the boss's hit-point bar at the cursor.
void PlayerBar(Game& g);
void BossBar(Game& g);
// The four help lines of wave 0.
void HelpTexts(Game& g);

}  // namespace flipline

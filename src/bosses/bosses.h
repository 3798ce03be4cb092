// The three bosses.
#pragma once

namespace flipline {

struct Game;

void Boss1(Game& g);
void Boss2(Game& g);
void Boss3(Game& g);
// Boss 3's last burst of erasers, in the tick its hit points run out.
void Boss3DeathBurst(Game& g);

}  // namespace flipline

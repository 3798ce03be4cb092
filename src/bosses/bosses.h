// The three bosses: each one's behaviour, run once a tick in its wave, and
// its sprite, which the renderer draws around the boss's position.
#pragma once

#include "world/rules_table.h"

namespace flipline {

struct Game;

void Boss1(Game& g);
void Boss2(Game& g);
void Boss3(Game& g);
// Boss 3's last burst of erasers, in the tick its hit points run out.
void Boss3DeathBurst(Game& g);

extern const SpriteRules kBoss1Sprite;
extern const SpriteRules kBoss2Sprite;
extern const SpriteRules kBoss3Sprite;

}  // namespace flipline

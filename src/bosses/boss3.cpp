#include "bosses/bosses.h"
#include "game/state.h"

namespace flipline {

void Boss3(Game& g) { (void)g; }

void Boss3DeathBurst(Game& g) { (void)g; }

}  // namespace flipline

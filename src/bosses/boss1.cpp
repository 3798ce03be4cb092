#include "bosses/bosses.h"
#include "game/state.h"

namespace flipline {

void Boss1(Game& g) { (void)g; }

}  // namespace flipline

#include "bosses/bosses.h"
#include "game/state.h"

namespace flipline {

void Boss2(Game& g) { (void)g; }

}  // namespace flipline

#include "game/state.h"
#include "player/player.h"

namespace flipline {

void MovePlayer(Game& g) { (void)g; }

}  // namespace flipline

#include "flow/flow.h"
#include "player/player.h"
#include "state/state.h"

namespace flipline {

void Move(Game& g) { MovePlayer(g); }

}  // namespace flipline

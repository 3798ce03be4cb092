#include "game/state.h"
#include "player/player.h"

namespace flipline {

void TalentOffer(Game& g) { (void)g; }

}  // namespace flipline

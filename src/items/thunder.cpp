// Thunder: while it runs, touching anything smashes it; on its last tick the
// strike clears the screen.
#include "items/powerups.h"
#include "state/state.h"

namespace flipline {

void ThunderPowerUp(Game& g) {
  if (g.Thun == 1) ClearingBlast(g, 0x9F);
}

}  // namespace flipline

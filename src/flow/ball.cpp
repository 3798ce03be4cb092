/*
 * Sends a numbered choice from 1 to 7 to the power-up, talent offer or status bar it stands for;
 * any other number does nothing.
 */
#include "flow/flow.h"
#include "flow/status.h"
#include "items/powerups.h"
#include "player/player.h"

namespace flipline {

void Ball(Game& g, int n) {
  switch (n) {
    case 1: FirePowerUp(g); break;
    case 2: WaterPowerUp(g); break;
    case 3: WindPowerUp(g); break;
    case 4: ThunderPowerUp(g); break;
    case 5: TalentOffer(g); break;
    case 6: BossBar(g); break;
    case 7: PlayerBar(g); break;
    default: break;
  }
}

}  // namespace flipline

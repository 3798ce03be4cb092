// Fire: three orbs ready at the pickup, one more every eighth tick up to
// three; each tick one leaves for the best target the entity pass has seen
// since the last launch.
#include "items/powerups.h"
#include "state/kinds.h"
#include "state/state.h"

namespace flipline {

namespace {

// The orb aims at record `target`, which no other orb may then claim. A
// record above br has not been made yet (the table was reset since the pass
// saw it): it keeps its zeros.
void Claim(Game& g, Entity& orb, int target) {
  orb.tag = target;
  if (target <= g.br) g.B[target].tag = 1;
  g.Fir -= 1;
}

}  // namespace

void FirePowerUp(Game& g) {
  if (g.Fir <= 2 && g.T % 8 == 0) g.Fir += 1;
  if (g.Fir <= 0) return;
  Entity* made = NewRecord(g, Kind::kFireOrb, g.X, 0);
  if (!made) return;  // a full table: the orb waits
  Entity& orb = *made;
  orb.y = g.Y + R(g, 3) - 1;
  // A near monster ahead comes before the boss; without a boss, the nearest
  // one ahead, then the nearest of the rest.
  if (g.Dis <= 30) {
    Claim(g, orb, g.Disb);
  } else if (g.Boss != 0) {
    orb.tag = kBossTag;
    g.Fir -= 1;
  } else if (g.Dis != kNoTarget) {
    Claim(g, orb, g.Disb);
  } else if (g.Dis1 != kNoTarget) {
    Claim(g, orb, g.Disb1);
  } else {
    orb.live = 0;  // nothing to aim at: the orb is spent, the ball is not
  }
  g.Dis = kNoTarget;
  g.Dis1 = kNoTarget;
}

}  // namespace flipline

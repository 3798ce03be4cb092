#include "bosses/framework.h"
#include "console/console.h"
#include "items/powerups.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

void Flash(Game& g, int attr) {
  ConsoleColor(g, attr);
  Wait(g, 20);
  ConsoleColor(g, 0x6F);
  Wait(g, 10);
  ConsoleColor(g, 0x0F);
}

void ClearingBlast(Game& g, int attr) {
  if (g.Boss != 0) {
    g.Bblo -= HeavyDamage(g);
    ResetBossAction(g);
  }
  Flash(g, attr);
  Cls(g);
  // Monsters, shots and the banner die; items, gems, orbs and darts stay. No
  // experience for these.
  for (int i = g.bl; i <= g.br; ++i) {
    if (g.B[i].kind > Kind::kNone) g.B[i].live = 0;
  }
  GroundLine(g);
}

}  // namespace flipline

// Water: every fourth tick a drop leaves two columns behind the player, on a
// row that takes turns about the player's; on the last tick a fan of drops
// shaped like an arrowhead. The drops fly right until column 28; a monster or
// the boss they reach is hit, the drop spent.
#include <cmath>

#include "console/console.h"
#include "items/powerups.h"
#include "screen/coords.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void NextSlot(Game& g) { g.ib = (g.ib + 1) % 20; }

// Thirteen rows at most (twelve when X is below 6 and not whole); the count
// also ends the fan of a figure whose row is past every int.
constexpr int kFanDrops = 13;

void Fan(Game& g) {
  int i = ToInt(g.X - 6);
  for (int n = 0; n < kFanDrops && static_cast<float>(i) <= g.X + 6; ++n, ++i) {
    NextSlot(g);
    g.I[g.ib][0] = i;
    g.I[g.ib][1] = ToInt(g.Y - 2 - std::fabs(static_cast<float>(i) - g.X) * 0.5f);
  }
}

}  // namespace

void WaterPowerUp(Game& g) {
  if (g.T % 4 == 0) {
    NextSlot(g);
    g.I[g.ib][1] = ToInt(g.Y - 2);
  }
  switch (g.T % 16) {
    case 0: g.I[g.ib][0] = ToInt(g.X); break;
    case 4: g.I[g.ib][0] = ToInt(g.X - 1); break;
    case 8: g.I[g.ib][0] = ToInt(g.X + 1); break;
    case 12: g.I[g.ib][0] = ToInt(g.X - 2); break;
    default: break;
  }
  // Aimed again a tick after it left; its first "■" stays where it was drawn.
  if (g.T % 12 == 9) g.I[g.ib][0] = ToInt(g.X + 2);
  if (g.Water == 1) Fan(g);
}

void MoveWaterDrops(Game& g) {
  for (auto& drop : g.I) {
    if (drop[0] == -1) continue;
    Color(g, ColorCode::kWhite);
    EraseWaterDrop(g, drop);
    drop[1] += 1;
    if (drop[0] > 27 || drop[0] <= 0 || drop[1] > 28) {
      drop[0] = drop[1] = -1;
    } else {
      Color(g, ColorCode::kCyan);
      OutAt(g, static_cast<float>(drop[0]), static_cast<float>(drop[1]), "■");
    }
  }
  Color(g, ColorCode::kWhite);
}

}  // namespace flipline

// Wind: for 65 ticks the player is blown out to the far home column, on the
// 66th the blast clears the screen, for the last 4 it is blown back home.
#include "items/powerups.h"
#include "state/state.h"

namespace flipline {

namespace {

// Whatever the jump, the wind keeps the figure on the line.
void KeepOnTheLine(Game& g) {
  if (g.Up > 0) g.Vx = -5;
  if (g.Down == 2) g.Vx = 5;
}

}  // namespace

void BlowOut(Game& g) {
  g.Vy = g.Y < g.Ding - 1 ? 5.0f : 0.0f;
  KeepOnTheLine(g);
}

void WindPowerUp(Game& g) {
  if (g.Wind > 5) {
    BlowOut(g);
  } else if (g.Wind == 5) {
    g.Ding = g.Boss == 2 ? 12.25f : 6.25f;
    ClearingBlast(g, 0x3F);
  } else {
    g.Vy = g.Y > g.Ding - 1 ? -5.0f : 0.0f;
    KeepOnTheLine(g);
  }
}

}  // namespace flipline

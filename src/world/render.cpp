#include "console/console.h"
#include "game/state.h"
#include "world/sprites.h"
#include "world/world.h"

namespace flipline {

void Map(Game& g, int mode, int arg) {
  Color(g, 0);
  if (mode == -1 || mode == 0) {
    if (mode == -1) {
      EraseBosses(g);
    } else {
      DrawBosses(g, arg);
    }
    // A figure above the screen has nothing to draw, and the call ends here.
    if (g.X < 0) return;
    if (mode == -1) {
      ErasePlayer(g);
    } else {
      DrawPlayer(g, arg);
    }
  } else if (mode == 1 || mode == 3) {
    EntityStep(g, arg, mode == 1);
  }
  // Once every record of the window is dead the table starts over.
  if (g.br < g.bl) ClearTable(g);
  Color(g, 0);
}

}  // namespace flipline

#include "console/console.h"
#include "game/state.h"
#include "platform/io.h"
#include "player/player.h"

namespace flipline {

void HandleKeys(Game& g) { (void)g; }

void PauseKey(Game& g) {
  if (g.io->KeyWaiting()) {
    int key = g.io->ReadKey();
    if (key == ' ') {
      Wait(g, 100);
      Setpos(g, 4, 1);
      g.Sy += 1;
      PauseCommand(g);
    }
  }
  if (g.Sy == 1) {
    Setpos(g, 4, 1);
    Out(g, "                           ");
    g.Sy -= 1;
  }
}

}  // namespace flipline

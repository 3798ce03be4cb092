#include "game/state.h"
#include "world/world.h"

namespace flipline {

void Map(Game& g, int mode, int arg) {
  (void)g;
  (void)mode;
  (void)arg;
}

}  // namespace flipline

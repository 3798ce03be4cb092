#include "game/state.h"
#include "monsters/monsters.h"

namespace flipline {

void NorGuai(Game& g, int pattern, int t) {
  (void)g;
  (void)pattern;
  (void)t;
}

}  // namespace flipline

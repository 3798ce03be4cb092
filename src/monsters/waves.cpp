#include "monsters/waves.h"
#include "state/state.h"

namespace flipline {

void NorGuai(Game& g, int pattern, int t) {
  (void)g;
  (void)pattern;
  (void)t;
}

}  // namespace flipline

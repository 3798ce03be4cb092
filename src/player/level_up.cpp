#include "player/level_up.h"

#include <algorithm>

#include "state/state.h"

namespace flipline {

namespace {

void LevelUp(Game& g) {
  g.Exp = 0;
  g.Lv += 1;
  g.Lvl += 1;
  g.Hui += 1.0f;
  g.Blomax += 5;
}

}  // namespace

void CapAndLevelUp(Game& g) {
  g.Blo = std::min(g.Blo, static_cast<float>(g.Blomax));
  g.Exp = std::min(g.Exp, g.Expmax);
  if (g.Exp >= g.Expmax) LevelUp(g);
}

}  // namespace flipline

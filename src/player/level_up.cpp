#include "player/level_up.h"

#include <algorithm>
#include <limits>

#include "state/state.h"

namespace flipline {

namespace {

// n more, stopping at the largest int. The counts grow by a level-up only,
// but --set can start them anywhere: a maximum of hit points that wrapped to
// a negative number would kill the figure at every tick.
int Grown(int value, int n) {
  return value > std::numeric_limits<int>::max() - n ? std::numeric_limits<int>::max() : value + n;
}

void LevelUp(Game& g) {
  g.Exp = 0;
  g.Lv = Grown(g.Lv, 1);
  g.Lvl = Grown(g.Lvl, 1);
  g.Hui += 1.0f;
  g.Blomax = Grown(g.Blomax, 5);
}

}  // namespace

void CapAndLevelUp(Game& g) {
  g.Blo = std::min(g.Blo, static_cast<float>(g.Blomax));
  g.Exp = std::min(g.Exp, g.Expmax);
  if (g.Exp >= g.Expmax) LevelUp(g);
}

}  // namespace flipline

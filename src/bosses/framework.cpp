#include "bosses/framework.h"

#include <algorithm>
#include <iterator>

#include "state/state.h"

namespace flipline {

namespace {

void Reset(int& what, float& vx, float& vy, int (&go)[10]) {
  what = 0;
  vx = 0;
  vy = 0;
  std::fill(std::begin(go), std::end(go), 0);
}

}  // namespace

bool BossPosition(const Game& g, float& row, float& column) {
  switch (g.Boss) {
    case 1: row = g.Bx1, column = g.By1; return true;
    case 2: row = g.Bx2, column = g.By2; return true;
    case 3: row = g.Bx3, column = g.By3; return true;
    default: return false;
  }
}

int LightDamage(const Game& g) { return 2 * g.Lv + 8; }

int HeavyDamage(const Game& g) { return 4 * g.Lv + 16; }

void ResetBossAction(Game& g) {
  switch (g.Boss) {
    case 1: Reset(g.Bwhat1, g.Bvx1, g.Bvy1, g.Bgo1); break;
    case 2: Reset(g.Bwhat2, g.Bvx2, g.Bvy2, g.Bgo2); break;
    case 3: Reset(g.Bwhat3, g.Bvx3, g.Bvy3, g.Bgo3); break;
    default: break;
  }
}

}  // namespace flipline

// Kind -1, the dart shot: it homes on the boss within ten steps and strikes
// it. Without a boss it vanishes at once.
#include <cmath>

#include "bosses/framework.h"
#include "console/console.h"
#include "items/item_rules.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

constexpr int kSteps = 10;

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y, 2);
  float bx = 0, by = 0;
  if (!BossPosition(g, bx, by)) {
    e.live = 0;
    return;
  }
  if ((std::fabs(e.x - bx) + std::fabs(e.y - by) < 1.5f || e.count == kSteps) && e.live == 1) {
    g.Bblo -= LightDamage(g);
    e.live = 0;
  }
  if (e.live == 0) return;
  // count is the dart's age: the step at age 9 lands on the boss.
  e.x += (bx - e.x) / static_cast<float>(kSteps - e.count);
  e.y += (by - e.y) / static_cast<float>(kSteps - e.count);
  Color(g, ColorCode::kGrey);
  OutAt(g, e.x, e.y, e.count % 2 == 0 ? "＋" : "×");  // it spins
}

}  // namespace

const KindRules kDartShotRules{.step = Step};

}  // namespace flipline

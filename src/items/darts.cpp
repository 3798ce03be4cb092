// Kind -1, the dart shot: it homes on the boss within ten steps and strikes
// it. Without a boss it vanishes at once.
#include "console/console.h"
#include "items/homing.h"
#include "items/item_rules.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

constexpr int kSteps = 10;

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y, 2);
  // count is the dart's age: the step at age 9 lands on the boss.
  HomeOnTheBoss(g, e, kSteps);
  if (e.live == 0) return;
  Color(g, ColorCode::kGrey);
  OutAt(g, e.x, e.y, e.count % 2 == 0 ? "＋" : "×");  // it spins
}

}  // namespace

const KindRules kDartShotRules{.step = Step};

}  // namespace flipline

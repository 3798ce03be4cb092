// Kind 1, the charger: walks in, halts at column 25, steps back and charges.
#include "console/console.h"
#include "monsters/monster_rules.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y - 1, 6);
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, e.var > 1 ? ColorCode::kRed : ColorCode::kDarkGrey);  // red once it has stepped back to charge
  OutAt(g, e.x, e.y, "●");
}

// var: 0 walking in, 1 halted, 2 stepped back, 3 charging.
bool Steer(Game& g, int i) {
  Entity& e = g.B[i];
  if (e.y <= 25 && e.var == 0) {
    e.vy = 0;
    e.var = 1;
  }
  if (e.count == 30) {
    e.y += 1.5f;
    e.var = 2;
  }
  if (e.count == 35) {
    e.vy = 1.5f;
    e.var = 3;
  }
  return false;
}

AfterHit Hurt(Game& g) {
  g.Blo -= 15;
  return AfterHit::kStays;
}

}  // namespace

const KindRules kChargerRules{.step = Step, .pan_class = PanClass::kThin, .steer = Steer, .hurt = Hurt};

}  // namespace flipline

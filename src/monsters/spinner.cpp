// Kind 2, the spinner: a three-row cross that walks in and turns every
// three ticks.
#include "console/console.h"
#include "monsters/monster_rules.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  // All three rows of the cross are blanked, six columns from y - 1, before the live check, so a
  // dead spinner's last image is still erased.
  GroundBlank(g, e.x - 1, e.y - 1, 6);
  GroundBlank(g, e.x, e.y - 1, 6);
  GroundBlank(g, e.x + 1, e.y - 1, 6);
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, ColorCode::kYellow);
  // var 0 draws the upright cross, var 1 the diagonal one.
  if (e.var == 0) {
    OutAt(g, e.x - 1, e.y, "↑");
    OutAt(g, e.x, e.y - 1, "←┼ →");
    OutAt(g, e.x + 1, e.y, "↓");
  }
  if (e.var == 1) {
    OutAt(g, e.x - 1, e.y - 1, "↖  ↗");
    OutAt(g, e.x, e.y, "╳");
    OutAt(g, e.x + 1, e.y - 1, "↙  ↘");
  }
}

bool Steer(Game& g, int i) {
  Entity& e = g.B[i];
  // var flips at ages 0, 3, 6 and so on, so each pose shows for three ticks.
  if (e.count % 3 == 0) e.var = 1 - e.var;
  return false;
}

AfterHit Hurt(Game& g) {
  g.Blo -= 20;
  return AfterHit::kStays;
}

}  // namespace

const KindRules kSpinnerRules{.step = Step, .pan_class = PanClass::kSpinnerTouch, .steer = Steer, .hurt = Hurt};

}  // namespace flipline

// Kinds 10, 11 and 12, boss 2's bombs: thrown, they fall and bounce on row
// 25. The bouncing bomb also bounces off column 1; the returning bomb turns
// there and slides back to the right, faster every tick.
#include "console/console.h"
#include "monsters/monster_rules.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

ColorCode BombColor(int kind) {
  switch (kind) {
    case Kind::kBomb: return ColorCode::kWhite;
    case Kind::kBouncingBomb: return ColorCode::kCyan;
    default: return ColorCode::kYellow;
  }
}

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y, 2);
  if (e.live == 0) return;
  e.x -= e.vx;
  e.y -= e.vy;
  // var 1: sliding along its row after a returning bomb turned.
  if (e.var == 1) {
    e.vy = static_cast<float>(e.vy - 0.2);
  } else {
    e.vx = static_cast<float>(e.vx - 0.35);
  }
  if (e.x >= 25) {
    e.x = 25;
    e.vx = e.vx * -0.8f;
  }
  if (e.kind == Kind::kBouncingBomb && e.y <= 1) {
    e.y = 1;
    e.vy = -e.vy;
  }
  if (e.kind == Kind::kReturningBomb && e.y <= 1) {
    e.y = 1;
    e.vx = 0;
    e.vy = -0.5f;
    e.var = 1;
  }
  Color(g, BombColor(e.kind));
  OutAt(g, e.x, e.y, e.count % 4 <= 1 ? "▃" : "▍");  // it tumbles
}

AfterHit Hurt(Game& g) {
  g.Blo -= 15;
  return AfterHit::kDies;
}

}  // namespace

const KindRules kBombRules{.step = Step, .pan_class = PanClass::kBombTouch, .hurt = Hurt};
const KindRules kBouncingBombRules{.step = Step, .pan_class = PanClass::kBouncingBombTouch, .hurt = Hurt};
const KindRules kReturningBombRules{.step = Step, .pan_class = PanClass::kReturningBombTouch, .hurt = Hurt};

}  // namespace flipline

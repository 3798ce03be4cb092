// Kinds 6, 8 and 9, the boxed floaters: the floater of the waves and of
// boss 1, boss 1's homing shot, and its splitting shot, which at age 7 breaks
// into four diagonal fragments. All three die of slowness after age 49.
#include <algorithm>

#include "console/console.h"
#include "monsters/monster_rules.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {

namespace {

ColorCode BoxColor(const Entity& e) {
  switch (e.kind) {
    case Kind::kFloater: return e.var > 1 ? ColorCode::kBlue : ColorCode::kCyan;
    case Kind::kHomingShot: return ColorCode::kYellow;
    default: return e.var > 1 ? ColorCode::kDarkRed : ColorCode::kRed;
  }
}

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  BlankBox(g, e.x, e.y);
  if (e.live == 0) return;
  e.y -= e.vy;
  e.x -= e.vx;
  Color(g, BoxColor(e));
  DrawBox(g, e.x, e.y, e.var % 2 != 0 ? "〔●〕" : "﹝○﹞");
}

// Four fragments of age 11 (so they never split again) fly off diagonally;
// at least one of t and o is above one half.
void Split(Game& g, int i) {
  float t = 0, o = 0;
  do {
    t = static_cast<float>(R(g, 41)) / 40.0f;
    o = static_cast<float>(R(g, 41)) / 40.0f;
  } while (t <= 0.5f && o <= 0.5f);
  const float speeds[4][2] = {{-t, -o}, {-o, t}, {t, o}, {o, -t}};
  for (const auto& v : speeds) {
    const Entity& parent = g.B[i];
    Entity* f = NewRecord(g, Kind::kSplittingShot, parent.x, parent.y);
    if (!f) break;
    f->count = 11;
    f->vx = v[0];
    f->vy = v[1];
  }
  g.B[i].live = 0;
}

// The homing shot steers toward the player during its first 25 ticks.
void Home(Game& g, Entity& e) {
  float a = static_cast<float>(std::max(0.0, 0.2 - e.count / 25));
  if (e.x > g.X && e.vx < 1.2f) e.vx += a;
  if (e.x < g.X && e.vx > -1.2f) e.vx -= a;
  if (e.y > g.Y && e.vy < 1.2f) e.vy += a;
  if (e.y < g.Y && e.vy > -1.2f) e.vy -= a;
}

bool Steer(Game& g, int i) {
  Entity& e = g.B[i];
  if (e.vx < 0.25f && e.vy < 0.25f && e.count > 49) {
    // Dead of slowness: blanked at once, and the rest of the table waits
    // for the next tick.
    e.live = 0;
    if (i == g.bl) g.bl += 1;
    Map(g, MapMode::kStepAndTest, i);
    return true;
  }
  if (e.count % 5 == 0) e.var = R(g, 4);
  if (e.kind == Kind::kSplittingShot && e.count == 7) Split(g, i);
  if (e.kind == Kind::kHomingShot) Home(g, e);
  return false;
}

AfterHit Hurt15(Game& g) {
  g.Blo -= 15;
  return AfterHit::kDies;
}

AfterHit Hurt10(Game& g) {
  g.Blo -= 10;
  return AfterHit::kDies;
}

}  // namespace

const KindRules kFloaterRules{.step = Step, .pan_class = PanClass::kFloaterTouch, .steer = Steer, .hurt = Hurt15};
const KindRules kHomingShotRules{.step = Step, .pan_class = PanClass::kHomingShotTouch, .steer = Steer, .hurt = Hurt10};
const KindRules kSplittingShotRules{
    .step = Step, .pan_class = PanClass::kSplittingShotTouch, .steer = Steer, .hurt = Hurt15};

}  // namespace flipline

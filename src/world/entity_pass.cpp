#include "world/entity_pass.h"

#include <cmath>

#include "screen/coords.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"
#include "world/render.h"
#include "world/rules_table.h"

namespace flipline {

namespace {

// Whether the next step would take the record out of the field.
bool LeavesField(const Entity& e) {
  float x = e.x - e.vx;
  float y = e.y - e.vy;
  return x <= 5 || x >= 30 || y <= 0 || y >= 30;
}

// A live monster or shot within two rows of a drop and at most two columns
// right of it (however far left) dies, for 2 experience; the drop is spent.
// Items, gems and dead records are passed over whole, and the first drop
// that kills a record is the only one it spends.
void Drench(Game& g, Entity& e) {
  if (e.kind <= Kind::kNone || e.live == 0) return;
  for (auto& drop : g.I) {
    if (std::fabs(e.x - static_cast<float>(drop[0])) < 2 && e.y - static_cast<float>(drop[1]) <= 2) {
      EraseWaterDrop(g, drop);
      drop[0] = drop[1] = -1;
      e.live = 0;
      g.Exp += 2;
      return;
    }
  }
}

// The nearest unclaimed monster or shot ahead of the player within three
// rows, and the nearest of the rest, for the next fire orb.
void MarkTarget(Game& g, const Entity& e, int i) {
  if (e.live != 1 || e.tag != 0 || e.kind <= Kind::kNone) return;
  float dx = e.x - g.X;
  float dy = e.y - g.Y;
  float d = dx * dx + dy * dy;
  if (e.y > g.Y && std::fabs(dx) <= 3 && static_cast<float>(g.Dis) > d) {
    g.Dis = ToInt(d);
    g.Disb = i;
  } else if (static_cast<float>(g.Dis1) > d) {
    g.Dis1 = ToInt(d);
    g.Disb1 = i;
  }
}

}  // namespace

void EntityPass(Game& g) {
  for (int i = g.bl; i <= g.br; ++i) {
    Entity& e = g.B[i];
    if (e.kind < Kind::kEraser && LeavesField(e)) {  // the banner and its erasers run to column 3
      e.live = 0;
      Map(g, MapMode::kStepAndTest, i);
    }
    Drench(g, e);
    if (e.count > 99) e.live = 0;
    if (e.live == 0 && i == g.bl) g.bl += 1;
    // The step may empty the window and reset the table; e is then all zero.
    Map(g, MapMode::kStepAndTest, i);
    if (e.live != 0) {
      e.count += 1;
      const KindRules* rules = g.content->Rules(e.kind);
      if (rules && rules->steer && rules->steer(g, i)) return;
    }
    MarkTarget(g, e, i);
  }
}

}  // namespace flipline

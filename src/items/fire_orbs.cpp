// Kind -13, the fire orb: it homes on the monster it was launched at, or on
// the boss, reaches it within five steps and strikes. An orb whose monster
// died first vanishes.
#include "console/console.h"
#include "items/homing.h"
#include "items/item_rules.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

constexpr int kSteps = 5;

void AtAMonster(Game& g, Entity& e) {
  // A target index outside the table can only come from a corrupt tag.
  bool known = e.tag >= 0 && e.tag < kEntityCapacity;
  if (!known || g.B[e.tag].live == 0) {
    e.live = 0;
    return;
  }
  Entity& target = g.B[e.tag];
  if (Reaches(e, target.x, target.y, kSteps) && e.live == 1) {
    g.Exp += 2;
    e.live = 0;
    target.live = 0;  // blanked by its own next visit
  }
  if (e.live != 0) HomeOn(e, target.x, target.y, kSteps);
}

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y - 0.5f, 3);
  if (e.live == 0) return;
  if (e.tag == kBossTag) {
    HomeOnTheBoss(g, e, kSteps);
  } else {
    AtAMonster(g, e);
  }
  // Drawn once more where it struck, and blanked by its next visit.
  Color(g, g.T % 6 <= 2 ? ColorCode::kYellow : ColorCode::kRed);
  OutAt(g, e.x, e.y - 0.5f, "●");
}

}  // namespace

const KindRules kFireOrbRules{.step = Step};

}  // namespace flipline

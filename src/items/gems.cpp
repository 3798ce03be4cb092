// Kinds -10 and -11, the big and the small experience gem: they drift in from
// the right, blink, and while the magnet runs are pulled to the player.
#include "console/console.h"
#include "items/item_rules.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y, 2);
  if (e.live == 0) return;
  // Each pulled step covers a larger share of the way; the ninth ends on the
  // player, where the gem is taken.
  if (g.Magne > 0) {
    e.var += 1;
    e.x += (g.X - e.x) / static_cast<float>(10 - e.var);
    e.y += (g.Y - e.y) / static_cast<float>(10 - e.var);
  }
  e.y -= e.vy;
  ColorCode color = e.kind == Kind::kBigGem ? ColorCode::kYellow : ColorCode::kGrey;
  Color(g, g.T % 7 <= 1 ? ColorCode::kWhite : color);
  OutAt(g, e.x, e.y, "◆");
}

void Big(Game& g) { g.Exp += 2; }
void Small(Game& g) { g.Exp += 1; }

}  // namespace

const KindRules kBigGemRules{.step = Step, .pan_class = PanClass::kGemPickup, .pickup = Big};
const KindRules kSmallGemRules{.step = Step, .pan_class = PanClass::kGemPickup, .pickup = Small};

}  // namespace flipline

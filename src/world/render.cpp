#include "world/render.h"

#include "console/console.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/collision.h"
#include "world/rules_table.h"

namespace flipline {

namespace {

void DrawScene(Game& g, int mode, int arg) {
  const Content& c = *g.content;
  const SpriteRules* boss = g.Boss >= 1 && g.Boss <= 3 ? &c.bosses[g.Boss] : nullptr;
  if (mode == MapMode::kEraseScene) {
    if (boss && boss->erase) boss->erase(g);
  } else if (boss && boss->draw) {
    boss->draw(g, arg);
  }
}

void StepRecord(Game& g, int i, bool collide) {
  Entity& e = g.B[i];
  const KindRules* rules = g.content->Rules(e.kind);
  if (!rules) return;
  // Nothing below row 5 but the banner and its eraser.
  if (e.kind < Kind::kEraser && e.x < 5) e.x = 5;
  if (rules->step) rules->step(g, i);
  if (collide && e.live != 0 && rules->pan_class != PanClass::kNeverTested) Pan(g, rules->pan_class, e.x, e.y, i);
}

}  // namespace

void Map(Game& g, int mode, int arg) {
  Color(g, ColorCode::kWhite);
  if (mode == MapMode::kEraseScene || mode == MapMode::kDrawScene) {
    DrawScene(g, mode, arg);
    // A figure above the screen has nothing to draw, and the call ends here.
    if (g.X < 0) return;
    const SpriteRules& player = g.content->player;
    if (mode == MapMode::kEraseScene) {
      if (player.erase) player.erase(g);
    } else if (player.draw) {
      player.draw(g, arg);
    }
  } else if (mode == MapMode::kStepAndTest || mode == MapMode::kStep) {
    StepRecord(g, arg, mode == MapMode::kStepAndTest);
  }
  // Once every record of the window is dead the table starts over.
  if (g.br < g.bl) ClearTable(g);
  Color(g, ColorCode::kWhite);
}

}  // namespace flipline

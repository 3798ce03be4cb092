// Kinds -2 to -9, the items: a labelled box that drifts in from the right;
// taking it starts a power-up or gives hit points, experience or darts. The
// power-up boxes (-3 to -7) bob around the row they came in on.
#include <algorithm>

#include "console/console.h"
#include "items/item_rules.h"
#include "items/powerups.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

struct Box {
  ColorCode color;
  Text label;
};

Box BoxOf(int kind) {
  switch (kind) {
    case Kind::kDartItem: return {ColorCode::kMagenta, Text::kDartItem};
    case Kind::kFireItem: return {ColorCode::kRed, Text::kFireItem};
    case Kind::kWaterItem: return {ColorCode::kCyan, Text::kWaterItem};
    case Kind::kWindItem: return {ColorCode::kWhite, Text::kWindItem};
    case Kind::kThunderItem: return {ColorCode::kBlue, Text::kThunderItem};
    case Kind::kMagnetItem: return {ColorCode::kYellow, Text::kMagnetItem};
    case Kind::kBloodItem: return {ColorCode::kGreen, Text::kBloodItem};
    default: return {ColorCode::kDarkCyan, Text::kExpItem};
  }
}

// The box's speed turns each time it gets a row beyond the row it came in on
// (tag), so it swings up and down around it and never leaves rows 7 to 28.
void Bob(Entity& e) {
  if (e.x <= 7) e.x = 7;
  if (e.x >= 28) {
    e.x = 28;
  } else if (e.x >= static_cast<float>(e.tag + 1) && e.var == 1) {
    e.var = 0;
  } else if (e.x <= static_cast<float>(e.tag - 1) && e.var == 0) {
    e.var = 1;
  }
  if (e.var == 1 && e.vx >= -1) e.vx = static_cast<float>(e.vx - 0.2);
  if (e.var == 0 && e.vx <= 1) e.vx = static_cast<float>(e.vx + 0.2);
}

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  BlankBox(g, e.x, e.y);
  if (e.live == 0) return;
  e.y -= e.vy;
  e.x -= e.vx;
  if (e.kind >= Kind::kMagnetItem && e.kind <= Kind::kFireItem) Bob(e);
  Box box = BoxOf(e.kind);
  // Two ticks in seven the box blinks white, the wind box cyan.
  ColorCode blink = e.kind == Kind::kWindItem ? ColorCode::kCyan : ColorCode::kWhite;
  Color(g, g.T % 7 <= 1 ? blink : box.color);
  DrawBox(g, e.x, e.y, (*g.texts)[box.label]);
}

void Darts(Game& g) {
  g.Exp += 5;
  g.Biao += 5;
}

void Fire(Game& g) {
  g.Fire = 300;
  g.Ice = 0;
  g.Fir = 3;
}

void Water(Game& g) { g.Water = 200; }

// The wind carries the player to the far side, and keeps it on the line.
void Wind(Game& g) {
  g.Wind = 70;
  g.Ding = 28.25f;
  g.Ice = 0;
  BlowOut(g);
}

void Thunder(Game& g) {
  g.Thun = 200;
  Flash(g, 0x1F);
}

void Magnet(Game& g) { g.Magne = 300; }

void Blood(Game& g) {
  g.Ice = 0;
  g.Drug = 0;
  g.Blo = std::min(static_cast<float>(g.Blomax), g.Blo + 20);
}

void Experience(Game& g) { g.Exp = std::min(g.Expmax, g.Exp + 20); }

}  // namespace

const KindRules kDartItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Darts};
const KindRules kFireItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Fire};
const KindRules kWaterItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Water};
const KindRules kWindItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Wind};
const KindRules kThunderItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Thunder};
const KindRules kMagnetItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Magnet};
const KindRules kBloodItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Blood};
const KindRules kExpItemRules{.step = Step, .pan_class = PanClass::kItemPickup, .pickup = Experience};

}  // namespace flipline

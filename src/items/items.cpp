// Kinds -2 to -9, the items: a labelled box that drifts in from the right;
// taking it starts a power-up or gives hit points, experience or darts.
//
// NOT BUILT YET: their drawing, drift and bobbing. Until then an item stands
// where it was made and is not drawn; it is picked up all the same.
#include <algorithm>

#include "console/console.h"
#include "items/kinds.h"
#include "state/state.h"

namespace flipline {

namespace {

constexpr int kItemClass = -2;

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
  g.Vy = g.Y < g.Ding - 1 ? 5.0f : 0.0f;
  if (g.Up > 0) g.Vx = -5;
  if (g.Down == 2) g.Vx = 5;
}

void Thunder(Game& g) {
  g.Thun = 200;
  ConsoleColor(g, 0x1F);
  Wait(g, 20);
  ConsoleColor(g, 0x6F);
  Wait(g, 10);
  ConsoleColor(g, 0x0F);
}

void Magnet(Game& g) { g.Magne = 300; }

void Blood(Game& g) {
  g.Ice = 0;
  g.Drug = 0;
  g.Blo = std::min(static_cast<float>(g.Blomax), g.Blo + 20);
}

void Experience(Game& g) { g.Exp = std::min(g.Expmax, g.Exp + 20); }

}  // namespace

const KindRules kDartItem{.pan_class = kItemClass, .pickup = Darts};
const KindRules kFireItem{.pan_class = kItemClass, .pickup = Fire};
const KindRules kWaterItem{.pan_class = kItemClass, .pickup = Water};
const KindRules kWindItem{.pan_class = kItemClass, .pickup = Wind};
const KindRules kThunderItem{.pan_class = kItemClass, .pickup = Thunder};
const KindRules kMagnetItem{.pan_class = kItemClass, .pickup = Magnet};
const KindRules kBloodItem{.pan_class = kItemClass, .pickup = Blood};
const KindRules kExpItem{.pan_class = kItemClass, .pickup = Experience};

}  // namespace flipline

// RandGood, once a tick in every wave: a dart shot while darts are in stock,
// the roll-and-drop machine that now and then sends in an item or a run of
// gems from the right, and the water drops' flight.
#include "items/drops.h"

#include <algorithm>
#include <iterator>

#include "items/powerups.h"
#include "monsters/spawner.h"
#include "state/kinds.h"
#include "state/state.h"

namespace flipline {

namespace {

// Gd[1] is the pending roll (0: none), Gd[2] a gem run's counter, Gd[3] the
// row of the next drop.
int& Roll(Game& g) { return g.Gd[1]; }
int& Run(Game& g) { return g.Gd[2]; }
int& Row(Game& g) { return g.Gd[3]; }

void ClearDrops(Game& g) { std::fill(std::begin(g.Gd), std::end(g.Gd), 0); }

// Nine ticks, and a gem on each odd one: five in a row.
void GemRun(Game& g, int family) {
  Run(g) += 1;
  if (Run(g) % 2 != 0) Guai(g, family, Row(g));
  if (Run(g) > 8) ClearDrops(g);
}

void DropMachine(Game& g) {
  int roll = Roll(g);
  if (roll == 0) {
    Roll(g) = R(g, 1000) + 1;
    Row(g) = R(g, 16) + 8;
    return;
  }
  if (roll >= 1 && roll <= 5) {  // fire, water, wind, thunder, magnet
    Guai(g, Kind::kDartItem - roll, Row(g));
    ClearDrops(g);
  } else if (roll >= 20 && roll <= 26) {
    Guai(g, Kind::kBloodItem, Row(g));
    ClearDrops(g);
  } else if (roll >= 30 && roll <= 36) {
    Guai(g, Kind::kExpItem, Row(g));
    ClearDrops(g);
  } else if (roll >= 40 && roll <= 69) {
    GemRun(g, Kind::kBigGem);
  } else if (roll >= 70 && roll <= 99) {
    GemRun(g, Kind::kSmallGem);
  } else if (roll >= 450 && roll <= 500 && g.Boss != 0) {
    Guai(g, Kind::kDartItem, Row(g));  // against a boss only
    ClearDrops(g);
  } else {
    Roll(g) = 0;
  }
}

}  // namespace

void RandGood(Game& g) {
  if (g.Biao > 0) {
    g.Biao -= 1;
    Guai(g, Kind::kDartShot, 0);
  }
  DropMachine(g);
  MoveWaterDrops(g);
}

}  // namespace flipline

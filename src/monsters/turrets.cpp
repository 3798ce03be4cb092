// Kinds 3 and 5, the turret and the tracking turret, and kind 4, the beam
// they fire at age 45. The turret halts at column 20; the tracking turret at
// column 21, drifting toward the player's row.
#include <algorithm>
#include <string_view>

#include "console/console.h"
#include "monsters/monster_rules.h"
#include "screen/coords.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void TurretStep(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y, 2);
  if (e.live == 0) return;
  e.y -= e.vy;
  e.x -= e.vx;
  Color(g, e.var == 1 ? ColorCode::kYellow : ColorCode::kRed);  // blinks once it is old enough to fire
  OutAt(g, e.x, e.y, "◎");
}

// The beam enters at column 32 and is visited later in the same pass.
void FireBeam(Game& g, float row) {
  if (Entity* beam = NewRecord(g, Kind::kBeam, row, 32)) beam->vy = 3;
}

bool TurretSteer(Game& g, int i) {
  Entity& e = g.B[i];
  bool tracking = e.kind == Kind::kTrackingTurret;
  if (!tracking && e.y <= 20) e.vy = 0;
  if (tracking && e.y <= 21) e.vy = 0;
  if (e.count > 30 && e.count % 2 == 0) e.var = 1 - e.var;
  // A tracking turret above the player drifts down only while young; one
  // below drifts up for longer.
  if (tracking && e.count <= 30 && e.x < g.X) {
    e.vx = -0.2f;
  } else if (tracking && e.count <= 70 && e.x > g.X) {
    e.vx = 0.2f;
  } else {
    e.vx = 0;
  }
  if (e.count == 45) {
    e.live = 0;
    FireBeam(g, e.x);
  }
  return false;
}

// The beam's cells run from column max(0, trunc(y) - 8) to its head at y,
// nine at most (the count also ends a beam whose column is past every int);
// the cursor starts at console column max(0, y - 8).
constexpr int kBeamCells = 9;

void BeamCells(Game& g, const Entity& e, std::string_view cell) {
  Setpos(g, e.x, std::max(0.0f, e.y - 8));
  int k = std::max(0, ToInt(e.y) - 8);
  for (int n = 0; n < kBeamCells && e.y >= static_cast<float>(k); ++n, ++k) Out(g, cell);
}

void BeamStep(Game& g, int i) {
  Entity& e = g.B[i];
  BeamCells(g, e, ti(e.x) == kGroundRow ? "==" : "  ");
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, ColorCode::kBlue);
  BeamCells(g, e, "═");
}

// The beam pushes the player a step to the left.
AfterHit BeamHurt(Game& g) {
  g.Blo -= 25;
  g.Vy = -1;
  g.Y -= 0.5f;
  return AfterHit::kStays;
}

}  // namespace

const KindRules kTurretRules{.step = TurretStep, .steer = TurretSteer};
const KindRules kBeamRules{.step = BeamStep, .pan_class = PanClass::kBeamLine, .hurt = BeamHurt};

}  // namespace flipline

#include "monsters/spawner.h"

#include <algorithm>

#include "state/kinds.h"
#include "state/state.h"

namespace flipline {

namespace {

// Items, gems, chargers, spinners and turrets come in at the right edge and
// drift left a column a tick.
void FromTheRight(Game& g, int kind, int row, bool tagged, float vx) {
  if (Entity* e = NewRecord(g, kind, static_cast<float>(row), 29)) {
    e->vx = vx;
    e->vy = 1;
    if (tagged) e->tag = row;  // items remember the row they came in on
  }
}

// The floater's row is clamped to 5..30; on rows 11 and 25 it may start
// anywhere from column 10; it drifts by at most a third of a row a tick, and
// one in fifty flies level.
void Floater(Game& g, int n) {
  int row = std::clamp(n, 5, 30);
  Entity* e = NewRecord(g, Kind::kFloater, static_cast<float>(row), 29);
  if (!e) return;
  if (row == 11 || row == 25) e->y = static_cast<float>(29 - R(g, 20));
  e->vx = static_cast<float>((R(g, 21) - 10) / 30.0);
  if (R(g, 50) == 0) e->vx = 0;
  e->vy = 0.8f;
}

}  // namespace

void Guai(Game& g, int family, int n) {
  switch (family) {
    case Kind::kDartShot:  // next to the player; the row is drawn before the column
      if (Entity* e = NewRecord(g, Kind::kDartShot, 0, 0)) {
        e->x = g.X + R(g, 3) - 1;
        e->y = g.Y + R(g, 3) - 1;
      }
      break;
    case Kind::kDartItem:
    case Kind::kBloodItem:
    case Kind::kExpItem:
    case Kind::kBigGem:
    case Kind::kSmallGem: FromTheRight(g, family, n, true, 0); break;
    case Kind::kFireItem:
    case Kind::kWaterItem:
    case Kind::kWindItem:
    case Kind::kThunderItem:
    case Kind::kMagnetItem:  // the power-up boxes start rising
      FromTheRight(g, family, n, true, -1);
      break;
    case Family::kChargers: FromTheRight(g, Kind::kCharger, n, false, 0); break;
    case Family::kSpinners: FromTheRight(g, Kind::kSpinner, n, false, 0); break;
    case Family::kTurrets: FromTheRight(g, Kind::kTurret, n, false, 0); break;
    case Family::kTrackingTurrets: FromTheRight(g, Kind::kTrackingTurret, n, false, 0); break;
    case Family::kFloaters: Floater(g, n); break;
    default: break;
  }
}

void CpGuai(Game& g, int type, float x, float y, float vx, float vy) {
  int kind = Kind::kNone;
  switch (type) {
    case Family::kFloaters: kind = Kind::kFloater; break;
    case Family::kBombs: kind = Kind::kBomb; break;
    case Family::kBouncingBombs: kind = Kind::kBouncingBomb; break;
    case Family::kReturningBombs: kind = Kind::kReturningBomb; break;
    default: return;
  }
  if (Entity* e = NewRecord(g, kind, x, y)) {
    e->vx = vx;
    e->vy = vy;
  }
}

void MesGuai(Game& g, int type, int d) {
  // The timetables never ask for less than 1 in 4; anything below 1 in 1
  // would divide by zero.
  if (d < 1) return;
  if (R(g, d) != 0) return;
  if (type == Family::kSpinners) {
    Guai(g, type, 10 + 2 * R(g, 8));
  } else if (type <= Family::kTrackingTurrets) {  // the turrets and the charger, and below them the items
    Guai(g, type, 10 + R(g, 16));
  } else if (type == Family::kFloaters) {
    Guai(g, type, R(g, 75) - 20);
  }
}

}  // namespace flipline

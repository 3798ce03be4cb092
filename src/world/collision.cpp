#include "world/collision.h"

#include <cmath>

#include "screen/coords.h"
#include "state/kinds.h"
#include "state/state.h"
#include "state/talents.h"
#include "world/render.h"
#include "world/rules_table.h"

namespace flipline {

namespace {

constexpr TestPoint kAbsent{-10, -10};

float Reach(float x, float y, const TestPoint& p) { return std::fabs(x - p.x) + std::fabs(y - p.y); }

// A dead record that was at the low end of the window moves the window on.
void KillAndAdvance(Game& g, int index) {
  g.B[index].live = 0;
  if (index == g.bl) g.bl += 1;
}

// Gems within 1.5 and items within 2.5 of a point are taken. True once taken.
bool PickUp(Game& g, int cls, float x, float y, int index, const std::array<TestPoint, 3>& points) {
  float reach = cls == PanClass::kGemPickup ? 1.5f : 2.5f;
  for (const TestPoint& p : points) {
    if (Reach(x, y, p) < reach) {
      const KindRules* rules = g.content->Rules(g.B[index].kind);
      if (rules && rules->pickup) rules->pickup(g);
      KillAndAdvance(g, index);
      Map(g, MapMode::kStep, index);
      return true;
    }
  }
  return false;
}

AfterHit HitPlayer(Game& g, int index) {
  Entity& e = g.B[index];
  const KindRules* rules = g.content->Rules(e.kind);
  AfterHit after = rules && rules->hurt ? rules->hurt(g) : AfterHit::kStays;
  e.hit = 1;
  g.Killb = 20;
  g.Kill = 1;
  return after;
}

// Wind and thunder turn every touch into a smash.
void Smash(Game& g, int index) {
  if (g.B[index].kind < Kind::kEraser) g.Exp += 2;
  g.B[index].live = 0;
  Map(g, MapMode::kStep, index);
}

// The classes that hurt within 1.5 of a test point.
bool HurtsByTouch(int cls) {
  switch (cls) {
    case PanClass::kSpinnerTouch:
    case PanClass::kFloaterTouch:
    case PanClass::kHomingShotTouch:
    case PanClass::kSplittingShotTouch:
    case PanClass::kBombTouch:
    case PanClass::kBouncingBombTouch:
    case PanClass::kReturningBombTouch: return true;
    default: return false;
  }
}

bool Guarded(const Game& g, const Entity& e) {
  if (g.Wind != 0 || g.Thun != 0) return false;
  return e.hit != 0 || g.Killb > 14 || (g.Ren == Talent::kShield && g.Killb > 0);
}

}  // namespace

std::array<TestPoint, 3> TestPoints(const Game& g) {
  TestPoint p0{g.X, g.Y};
  TestPoint below{g.X + 1, g.Y - 0.5f};
  TestPoint above{g.X - 1, g.Y - 0.5f};
  if (g.Down == 1 && g.X == kHangingRow) return {p0, below, above};    // hanging under the line
  if (g.Down == 2) return {p0, below, kAbsent};                        // jumping down, away from it
  if (g.Down == 1 || g.X < kStandingRow) return {p0, above, kAbsent};  // flipping, or in the air
  return {p0, below, above};                                           // standing on the line
}

void Pan(Game& g, int cls, float x, float y, int index) {
  auto points = TestPoints(g);
  if (cls == PanClass::kGemPickup || cls == PanClass::kItemPickup) PickUp(g, cls, x, y, index, points);

  if (Guarded(g, g.B[index])) return;
  bool storm = g.Wind > 0 || g.Thun > 0;
  for (const TestPoint& p : points) {
    float d = Reach(x, y, p);
    float dx = std::fabs(x - p.x);
    float dc = p.y - y;
    if (storm && d < 2.5f) {
      Smash(g, index);
      return;
    }
    if (cls == PanClass::kThin) {
      if (dx < 0.5f && std::fabs(y - p.y) < 1) {
        if (HitPlayer(g, index) == AfterHit::kDies) g.B[index].live = 0;
        Map(g, MapMode::kStep, index);
        return;
      }
    } else if (HurtsByTouch(cls)) {
      if (d < 1.5f) {
        AfterHit after = HitPlayer(g, index);
        if (cls == PanClass::kSpinnerTouch) return;  // the spinner stays where it is
        if (after == AfterHit::kDies) KillAndAdvance(g, index);
        Map(g, MapMode::kStep, index);
        return;
      }
    } else if (cls == PanClass::kBeamLine) {
      // The beam covers nine columns to the left of its head.
      bool along = dc >= -8 && dc <= 0;
      if (storm && dx < 1.5f && along) {
        Smash(g, index);
        return;
      }
      if (dx < 1 && along) {
        HitPlayer(g, index);
        return;
      }
    }
  }
}

}  // namespace flipline

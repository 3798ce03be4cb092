// The player half of Move: limits, step, fading, the pull home, the line.
#include <algorithm>

#include "console/console.h"
#include "player/player.h"
#include "screen/coords.h"
#include "state/state.h"
#include "world/render.h"

namespace flipline {

namespace {

// Everything moves at half speed in slow motion.
struct Regime {
  double fade, gravity, braking, spring;
  float nudge;
};
constexpr Regime kNormal{0.05, 0.35, 0.25, 0.5, 0.5f};
constexpr Regime kSlow{0.025, 0.175, 0.125, 0.25, 0.25f};

constexpr double kSpringBand = 1.25;

// Caught at the line: the figure stops there and the line under it is whole again.
void Catch(Game& g, float row) {
  g.Vx = 0;
  g.Vy = 0;
  g.X = row;
  Setpos(g, kGroundRow, g.Y - 2.5f);
  Out(g, "==========");
}

void PullHome(Game& g, bool slow, const Regime& r) {
  if (slow || g.Wind == 0) {
    if (g.T % 6 == 0 && g.Ding > g.Y) g.Y += r.nudge;
    if (g.T % 6 == 3 && g.Y >= g.Ding) g.Y -= r.nudge;
  } else {  // the wind carries the figure along every tick
    if (g.T % 2 == 0 && g.Ding > g.Y) g.Y += 0.5f;
    if (g.T % 2 != 0 && g.Y >= g.Ding) g.Y -= 0.5f;
  }
  double home = g.Ding;
  if (home - kSpringBand >= g.Y) g.Vy = static_cast<float>(r.spring);
  if (g.Y >= home + kSpringBand && g.Wind == 0) g.Vy = static_cast<float>(-r.spring);
}

void Vertical(Game& g, bool slow, const Regime& r) {
  if (g.Up == 0 && g.Down == 0 && g.Vx > 0 && g.X <= kStandingRow) {
    Catch(g, kStandingRow);  // back on top of the line
  } else if (g.Down == 2 && g.X <= kHangingRow) {
    g.Up = 0;
    g.Down = 1;
    Catch(g, kHangingRow);  // the anti-gravity jump comes back under the line
  } else if (g.Up == 0 && g.Down == 1 && g.Vx < 0 && g.X >= kHangingRow) {
    Catch(g, kHangingRow);  // arrived under the line
  } else if (g.Up > 0 && g.Down == 0 && g.X > kStandingRow) {
    g.Up = 0;
    Catch(g, kStandingRow);  // landing from a jump
  } else if (g.Down == 2) {
    g.Vx = static_cast<float>(g.Vx + r.gravity);  // gravity turns round below the line
  } else if (g.Up > 0 && g.Upt == 0) {
    g.Vx = static_cast<float>(g.Vx - r.gravity);
  } else if (g.Up > 0 && g.Upt > 0) {
    g.Vx = static_cast<float>(std::max(g.Vx - r.braking, 0.0));
    if (!slow || g.T % 2 == 0) {
      if (g.Upt == 1) Map(g, MapMode::kEraseScene, 0);
      g.Upt -= 1;
    }
  }
}

}  // namespace

void MovePlayer(Game& g) {
  bool slow = g.Ice > 0;
  const Regime& r = slow ? kSlow : kNormal;

  if (g.X < 3) g.X = 3;
  if (g.Y < 1) {
    g.Y = 1;
    g.Vy = 0;
  }
  if (g.Y > 29) {
    g.Y = 29;
    g.Vy = 0;
  }

  if (slow) {
    g.X = static_cast<float>(g.X - g.Vx / 2.0);
    g.Y = static_cast<float>(g.Y + g.Vy / 2.0);
  } else {
    g.X -= g.Vx;
    g.Y += g.Vy;
  }

  g.Vy = static_cast<float>(std::max(g.Vy - r.fade, 0.0));

  if (g.Up == 0) PullHome(g, slow, r);
  Vertical(g, slow, r);
}

}  // namespace flipline

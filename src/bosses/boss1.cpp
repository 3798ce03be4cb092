// Boss 1, the roaming boss. It drifts about its box, dashes in zig-zags that
// leave a yellow streak, sprays floaters, launches homing and splitting shots,
// and fires a beam from a raised arm through the point where the player stood.
//
// Bgo1 by action: [1] the action's tick (wander and dash: ticks since the last
// speed change), [2] wander and dash: the action's tick; beam: the arm tip's
// row, [3] dash: its quadrant 1..4; beam: the arm tip's column, [4] the hurt
// flag, [5] and [6] the beam's aim point.
#include <cmath>

#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "monsters/spawner.h"
#include "screen/coords.h"
#include "state/state.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {

namespace {

enum Action { kIdle, kWander, kSpray, kHoming, kBeam, kDash, kSplit };

// Draws of a dash's first speed that may fail before the boss gives up and
// dashes nowhere: only a boss set far outside its box ever gets there.
constexpr int kMostDashDraws = 100000;

Roamer Me(Game& g) { return {g.Bx1, g.By1, g.Bvx1, g.Bvy1, g.Bgo1}; }

// The quadrant (Bgo1[3]) turns a speed: 1 and 2 head down, odd ones right.
void InQuadrant(Game& g) {
  if (g.Bgo1[3] <= 2) g.Bvx1 = -g.Bvx1;
  if (g.Bgo1[3] % 2 != 0) g.Bvy1 = -g.Bvy1;
}

void StartDash(Game& g) {
  for (int tries = 0; tries < kMostDashDraws; ++tries) {
    g.Bgo1[3] = R(g, 4) + 1;
    g.Bvx1 = static_cast<float>(R(g, 101)) / 20.0f;
    g.Bvy1 = static_cast<float>(R(g, 101)) / 20.0f;
    InQuadrant(g);
    if (std::fabs(g.Bvx1) + std::fabs(g.Bvy1) > 3 && Me(g).NextInBox()) return;
  }
  g.Bvx1 = g.Bvy1 = 0;
}

// Every draw is uniform over the seven actions, less those whose place rule
// fails: the shots need the boss in the right part of the field.
void Choose(Game& g) {
  for (;;) {
    g.Bwhat1 = R(g, 7);
    switch (g.Bwhat1) {
      case kSpray:
      case kHoming:
        if (g.By1 > 10 && g.By1 <= 25) return;
        break;
      case kBeam:
        if (g.By1 > 15 && g.Bx1 >= 20) {
          g.Bgo1[2] = ToInt(g.Bx1);
          g.Bgo1[3] = ToInt(g.By1 - 1);
          return;
        }
        break;
      case kDash:
        StartDash(g);
        return;
      case kSplit:
        if (g.By1 > 17 && g.By1 <= 25) return;
        break;
      default:
        return;
    }
  }
}

void Wander(Game& g) {
  Roam(g, Me(g), 9, [&] { WanderSpeed(g, g.Bvx1, g.Bvy1); });
}

// Fast, in the dash's quadrant, and clearly unlike the last speed: a zig-zag.
void Dash(Game& g) {
  Roam(g, Me(g), 9, [&] {
    int a = ToInt(g.Bvx1);
    int b = ToInt(g.Bvy1);
    do {
      g.Bvx1 = static_cast<float>(R(g, 101) - 20) / 20.0f;
      g.Bvy1 = static_cast<float>(R(g, 101) - 20) / 20.0f;
      InQuadrant(g);
    } while (!(std::fabs(g.Bvx1) + std::fabs(g.Bvy1) > 3 && std::fabs(g.Bvx1 - static_cast<float>(a)) > 1 &&
               std::fabs(g.Bvy1 - static_cast<float>(b)) > 1));
  });
}

// The ten cells the dashing boss is about to cross this tick.
void DashStreak(Game& g) {
  Color(g, 5);
  for (int i = 0; i < 10; ++i) {
    int row = ToInt(g.Bx1 - static_cast<float>(i) * g.Bvx1 / 10.0);
    int column = ToInt(g.By1 - static_cast<float>(i) * g.Bvy1 / 10.0);
    OutAt(g, static_cast<float>(row), static_cast<float>(column), "█");
    QueueTrail(g, static_cast<float>(row), static_cast<float>(column));
  }
  Color(g, 0);
}

// Three slow floaters on ticks 7 to 9, backing off to the right meanwhile.
void Spray(Game& g) {
  g.Bgo1[1] += 1;
  if (g.Bgo1[1] > 6) {
    g.Bvy1 = -0.3f;
    float vx = 0, vy = 0;
    do {
      vx = static_cast<float>(R(g, 21) - 10) / 40.0f;
      vy = static_cast<float>(R(g, 25)) / 30.0f;
    } while (static_cast<double>(vx) <= 0.8 && static_cast<double>(vy) <= 0.8);
    if (R(g, 50) == 0) vx = 0;
    CpGuai(g, 4, g.Bx1, g.By1 - 1, vx, vy);
  }
  if (g.Bgo1[1] > 8) ResetBossAction(g);
}

// Homing shots on ticks 9, 12 and 15.
void Homing(Game& g) {
  g.Bgo1[1] += 1;
  if (g.Bgo1[1] > 6 && g.Bgo1[1] % 3 == 0) {
    g.Bvy1 = -0.3f;
    AddShot(g, 8, g.Bx1, g.By1 - 1, 0);
  }
  if (g.Bgo1[1] > 15) ResetBossAction(g);
}

// The beam leaves the arm tip, passes through the aim point after 30 steps
// and runs on to the edge of the field, all in one tick.
void FireBeam(Game& g) {
  int tip_row = g.Bgo1[2], tip_column = g.Bgo1[3];
  int aim_row = g.Bgo1[5], aim_column = g.Bgo1[6];
  Map(g, 0, g.Kill != 0 ? 1 : 0);
  OutAt(g, static_cast<float>(aim_row), static_cast<float>(aim_column + 1), "  ");
  OutAt(g, static_cast<float>(aim_row), static_cast<float>(aim_column - 1), "  ");
  OutAt(g, static_cast<float>(aim_row + 1), static_cast<float>(aim_column), "  ");
  OutAt(g, static_cast<float>(aim_row - 1), static_cast<float>(aim_column), "  ");
  int dr = tip_row - aim_row;
  int dc = tip_column - aim_column;
  Color(g, 6);
  for (int t = 0;; ++t) {
    int row = ToInt(tip_row - (t * dr) / 30.0);
    int column = ToInt(tip_column - (t * dc) / 30.0);
    if (row <= 5 || row > 29 || column < 0 || column > 28) break;
    Panboss(g, row, column);
    OutAt(g, static_cast<float>(row), static_cast<float>(column), "█");
    QueueTrail(g, static_cast<float>(row), static_cast<float>(column));
    if (dr == 0 && dc == 0) break;  // aimed at its own tip: that one cell
  }
  Color(g, 0);
  Map(g, -1, 0);
  ResetBossAction(g);
}

// The arm rises a row a tick for eight ticks, the aim is taken on tick 6
// (the renderer shows a crosshair on ticks 7 to 10), the beam fires on 11.
void Beam(Game& g) {
  int tick = g.Bgo1[1] += 1;
  if (tick <= 8) {
    const char* behind = tick == 1 ? " " : g.Bgo1[2] == 20 ? "==" : "  ";
    OutAt(g, static_cast<float>(g.Bgo1[2]), static_cast<float>(g.Bgo1[3]), behind);
    g.Bgo1[2] -= 1;
    Setpos(g, static_cast<float>(g.Bgo1[2]), static_cast<float>(g.Bgo1[3]));
    int r = R(g, 4);
    Color(g, r % 2 == 0 ? 6 : 9);
    Out(g, r <= 1 ? ") " : "】");
    Color(g, 0);
  }
  if (tick == 6) {
    g.Bgo1[5] = ToInt(g.X);
    g.Bgo1[6] = ToInt(g.Y);
  }
  if (tick == 11) FireBeam(g);
}

// A splitting shot on ticks 10, 20 and 30, the boss a column further left each time.
void Split(Game& g) {
  g.Bgo1[1] += 1;
  if (g.Bgo1[1] > 6 && g.Bgo1[1] % 10 == 0) {
    g.By1 -= 1;
    AddShot(g, 9, g.Bx1, g.By1 - 1, 1);
  }
  if (g.Bgo1[1] > 31) ResetBossAction(g);
}

void Erase(Game& g) {
  if (g.Bwhat1 == kDash) {
    GroundBlank(g, g.Bx1, g.By1, 2);
    return;
  }
  Blank(g, g.Bx1 - 1, g.By1 - 0.5f, 4, false);
  Blank(g, g.Bx1, g.By1 - 1, 6, false);
  Blank(g, g.Bx1 + 1, g.By1 - 0.5f, 4, false);
  if (std::abs(ti(g.Bx1) - 20) <= 1) Blank(g, 20, g.By1 - 1, 6, true);
}

int BodyColor(const Game& g) {
  // The first five ticks of an attack announce it by colour.
  bool early = g.Bgo1[1] <= 5;
  if (g.Bwhat1 == kSpray && early) return 1;
  if (g.Bwhat1 == kHoming && early) return 5;
  if (g.Bwhat1 == kSplit && early) return 8;
  return 4;
}

void Draw(Game& g, int) {
  if (g.Bwhat1 == kDash) {
    Color(g, 5);
    OutAt(g, g.Bx1, g.By1, "█");
    Color(g, 0);
    return;
  }
  if (g.Bwhat1 == kBeam && g.Bgo1[1] >= 7 && g.Bgo1[1] <= 10) {
    // The body gives way to a crosshair on the aim point, which the beam blanks.
    float r = static_cast<float>(g.Bgo1[5]), q = static_cast<float>(g.Bgo1[6]);
    Color(g, 4);
    OutAt(g, r - 1, q, "︻");
    OutAt(g, r, q - 1, "【");
    OutAt(g, r, q + 1, "】");
    OutAt(g, r + 1, q, "︼");
    Color(g, 0);
    return;
  }
  Color(g, 0);
  OutAt(g, g.Bx1 - 1, g.By1 - 0.5f, "●●");
  int body = BodyColor(g);
  Color(g, body);
  // During the beam the left cell is the arm's.
  if (g.Bwhat1 == kBeam) {
    OutAt(g, g.Bx1, g.By1 - 0.5f, "██(");
  } else {
    OutAt(g, g.Bx1, g.By1 - 1, ")██(");
  }
  OutAt(g, g.Bx1 + 1, g.By1 - 0.5f, "……");
  Color(g, 0);
}

}  // namespace

void Boss1(Game& g) {
  DrenchBoss(g, g.Bx1, g.By1);
  EraseTrail(g);
  if (g.Bwhat1 == kDash) DashStreak(g);
  g.Bx1 -= g.Bvx1;
  g.By1 -= g.Bvy1;
  if (g.Bwhat1 == kIdle) Choose(g);
  switch (g.Bwhat1) {
    case kWander: Wander(g); break;
    case kSpray: Spray(g); break;
    case kHoming: Homing(g); break;
    case kBeam: Beam(g); break;
    case kDash: Dash(g); break;
    case kSplit: Split(g); break;
    default: break;
  }
}

const SpriteRules kBoss1Sprite{Erase, Draw};

}  // namespace flipline

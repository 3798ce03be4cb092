// Boss 1, the roaming boss. It drifts about its box, dashes in zig-zags that
// leave a yellow streak, sprays floaters, launches homing and splitting shots,
// and fires a beam from a raised arm through the point where the player stood.
// Its actions and the slots of its counters: bosses/actions.h.
#include <cmath>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "monsters/spawner.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {

namespace {

using namespace boss1;

// Draws of a dash's first speed that may fail before the boss gives up and
// dashes nowhere: only a boss set far outside its box ever gets there.
constexpr int kMostDashDraws = 100000;

BossState& Me(Game& g) { return BossNo(g, 1); }

// The dash's quadrant turns a speed: 1 and 2 head down, odd ones right.
void InQuadrant(BossState& b) {
  if (b.go[kQuadrant] <= 2) b.vx = -b.vx;
  if (b.go[kQuadrant] % 2 != 0) b.vy = -b.vy;
}

void StartDash(Game& g) {
  BossState& b = Me(g);
  for (int tries = 0; tries < kMostDashDraws; ++tries) {
    b.go[kQuadrant] = R(g, 4) + 1;
    b.vx = static_cast<float>(R(g, 101)) / 20.0f;
    b.vy = static_cast<float>(R(g, 101)) / 20.0f;
    InQuadrant(b);
    if (std::fabs(b.vx) + std::fabs(b.vy) > 3 && NextInBox(b)) return;
  }
  b.vx = b.vy = 0;
}

// Every draw is uniform over the seven actions, less those whose place rule
// fails: the shots need the boss in the right part of the field.
void Choose(Game& g) {
  BossState& b = Me(g);
  for (;;) {
    b.what = R(g, 7);
    switch (b.what) {
      case kSpray:
      case kHoming:
        if (b.y > 10 && b.y <= 25) return;
        break;
      case kBeam:  // from the ground line or below it
        if (b.y > 15 && b.x >= kGroundRow) {
          b.go[kArmRow] = ToInt(b.x);
          b.go[kArmColumn] = ToInt(b.y - 1);
          return;
        }
        break;
      case kDash: StartDash(g); return;
      case kSplit:
        if (b.y > 17 && b.y <= 25) return;
        break;
      default: return;
    }
  }
}

void Wander(Game& g) {
  BossState& b = Me(g);
  Roam(g, b, 9, [&] { WanderSpeed(g, b.vx, b.vy); });
}

// Fast, in the dash's quadrant, and clearly unlike the last speed: a zig-zag.
void Dash(Game& g) {
  BossState& b = Me(g);
  Roam(g, b, 9, [&] {
    int old_vx = ToInt(b.vx);
    int old_vy = ToInt(b.vy);
    do {
      b.vx = static_cast<float>(R(g, 101) - 20) / 20.0f;
      b.vy = static_cast<float>(R(g, 101) - 20) / 20.0f;
      InQuadrant(b);
    } while (!(std::fabs(b.vx) + std::fabs(b.vy) > 3 && std::fabs(b.vx - static_cast<float>(old_vx)) > 1 &&
               std::fabs(b.vy - static_cast<float>(old_vy)) > 1));
  });
}

// The ten cells the dashing boss is about to cross this tick.
void DashStreak(Game& g) {
  const BossState& b = Me(g);
  Color(g, ColorCode::kYellow);
  for (int i = 0; i < 10; ++i) {
    int row = ToInt(b.x - static_cast<float>(i) * b.vx / 10.0);
    int column = ToInt(b.y - static_cast<float>(i) * b.vy / 10.0);
    OutAt(g, static_cast<float>(row), static_cast<float>(column), "█");
    QueueTrail(g, static_cast<float>(row), static_cast<float>(column));
  }
  Color(g, ColorCode::kWhite);
}

// Three slow floaters on ticks 7 to 9, backing off to the right meanwhile.
void Spray(Game& g) {
  BossState& b = Me(g);
  b.go[kActionTick] += 1;
  if (b.go[kActionTick] > 6) {
    b.vy = -0.3f;
    float vx = 0, vy = 0;
    do {
      vx = static_cast<float>(R(g, 21) - 10) / 40.0f;
      vy = static_cast<float>(R(g, 25)) / 30.0f;
    } while (static_cast<double>(vx) <= 0.8 && static_cast<double>(vy) <= 0.8);
    if (R(g, 50) == 0) vx = 0;
    CpGuai(g, Family::kFloaters, b.x, b.y - 1, vx, vy);
  }
  if (b.go[kActionTick] > 8) ResetBossAction(g);
}

// Homing shots on ticks 9, 12 and 15.
void Homing(Game& g) {
  BossState& b = Me(g);
  b.go[kActionTick] += 1;
  if (b.go[kActionTick] > 6 && b.go[kActionTick] % 3 == 0) {
    b.vy = -0.3f;
    AddShot(g, Kind::kHomingShot, b.x, b.y - 1, 0);
  }
  if (b.go[kActionTick] > 15) ResetBossAction(g);
}

// The beam leaves the arm tip, passes through the aim point after 30 steps
// and runs on to the edge of the field, all in one tick.
void FireBeam(Game& g) {
  const BossState& b = Me(g);
  int tip_row = b.go[kArmRow], tip_column = b.go[kArmColumn];
  int aim_row = b.go[kAimRow], aim_column = b.go[kAimColumn];
  Map(g, MapMode::kDrawScene, g.Kill != 0 ? 1 : 0);
  OutAt(g, static_cast<float>(aim_row), static_cast<float>(aim_column + 1), "  ");
  OutAt(g, static_cast<float>(aim_row), static_cast<float>(aim_column - 1), "  ");
  OutAt(g, static_cast<float>(aim_row + 1), static_cast<float>(aim_column), "  ");
  OutAt(g, static_cast<float>(aim_row - 1), static_cast<float>(aim_column), "  ");
  int dr = tip_row - aim_row;
  int dc = tip_column - aim_column;
  Color(g, ColorCode::kBlue);
  for (int t = 0;; ++t) {
    int row = ToInt(tip_row - (t * dr) / 30.0);
    int column = ToInt(tip_column - (t * dc) / 30.0);
    if (row <= 5 || row > 29 || column < 0 || column > 28) break;
    AttackCell(g, row, column);
    if (dr == 0 && dc == 0) break;  // aimed at its own tip: that one cell
  }
  Color(g, ColorCode::kWhite);
  Map(g, MapMode::kEraseScene, 0);
  ResetBossAction(g);
}

// The arm rises a row a tick for eight ticks, the aim is taken on tick 6
// (the renderer shows a crosshair on ticks 7 to 10), the beam fires on 11.
void Beam(Game& g) {
  BossState& b = Me(g);
  int tick = b.go[kActionTick] += 1;
  if (tick <= 8) {
    const char* behind = tick == 1 ? " " : b.go[kArmRow] == kGroundRow ? "==" : "  ";
    OutAt(g, static_cast<float>(b.go[kArmRow]), static_cast<float>(b.go[kArmColumn]), behind);
    b.go[kArmRow] -= 1;
    Setpos(g, static_cast<float>(b.go[kArmRow]), static_cast<float>(b.go[kArmColumn]));
    int r = R(g, 4);
    Color(g, r % 2 == 0 ? ColorCode::kBlue : ColorCode::kBlackOnCyan);
    Out(g, r <= 1 ? ") " : "】");
    Color(g, ColorCode::kWhite);
  }
  if (tick == 6) {
    b.go[kAimRow] = ToInt(g.X);
    b.go[kAimColumn] = ToInt(g.Y);
  }
  if (tick == 11) FireBeam(g);
}

// A splitting shot on ticks 10, 20 and 30, the boss a column further left each time.
void Split(Game& g) {
  BossState& b = Me(g);
  b.go[kActionTick] += 1;
  if (b.go[kActionTick] > 6 && b.go[kActionTick] % 10 == 0) {
    b.y -= 1;
    AddShot(g, Kind::kSplittingShot, b.x, b.y - 1, 1);
  }
  if (b.go[kActionTick] > 31) ResetBossAction(g);
}

void Erase(Game& g) {
  const BossState& b = Me(g);
  if (b.what == kDash) {
    GroundBlank(g, b.x, b.y, 2);
    return;
  }
  Blank(g, b.x - 1, b.y - 0.5f, 4, false);
  Blank(g, b.x, b.y - 1, 6, false);
  Blank(g, b.x + 1, b.y - 0.5f, 4, false);
  if (std::abs(ti(b.x) - kGroundRow) <= 1) Blank(g, kGroundRow, b.y - 1, 6, true);
}

ColorCode BodyColor(const BossState& b) {
  // The first five ticks of an attack announce it by colour.
  bool early = b.go[kActionTick] <= 5;
  if (b.what == kSpray && early) return ColorCode::kCyan;
  if (b.what == kHoming && early) return ColorCode::kYellow;
  if (b.what == kSplit && early) return ColorCode::kDarkRed;
  return ColorCode::kRed;
}

void Draw(Game& g, int) {
  const BossState& b = Me(g);
  if (b.what == kDash) {
    Color(g, ColorCode::kYellow);
    OutAt(g, b.x, b.y, "█");
    Color(g, ColorCode::kWhite);
    return;
  }
  if (b.what == kBeam && b.go[kActionTick] >= 7 && b.go[kActionTick] <= 10) {
    // The body gives way to a crosshair on the aim point, which the beam blanks.
    float r = static_cast<float>(b.go[kAimRow]), q = static_cast<float>(b.go[kAimColumn]);
    Color(g, ColorCode::kRed);
    OutAt(g, r - 1, q, "︻");
    OutAt(g, r, q - 1, "【");
    OutAt(g, r, q + 1, "】");
    OutAt(g, r + 1, q, "︼");
    Color(g, ColorCode::kWhite);
    return;
  }
  Color(g, ColorCode::kWhite);
  OutAt(g, b.x - 1, b.y - 0.5f, "●●");
  Color(g, BodyColor(b));
  // During the beam the left cell is the arm's.
  if (b.what == kBeam) {
    OutAt(g, b.x, b.y - 0.5f, "██(");
  } else {
    OutAt(g, b.x, b.y - 1, ")██(");
  }
  OutAt(g, b.x + 1, b.y - 0.5f, "……");
  Color(g, ColorCode::kWhite);
}

}  // namespace

void Boss1(Game& g) {
  BossState& b = Me(g);
  DrenchBoss(g, b.x, b.y);
  EraseTrail(g);
  if (b.what == kDash) DashStreak(g);
  b.x -= b.vx;
  b.y -= b.vy;
  if (b.what == kIdle) Choose(g);
  switch (b.what) {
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

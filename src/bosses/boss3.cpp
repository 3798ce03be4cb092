// Boss 3, the turret boss. It never leaves column 20 and follows the
// player's row with inertia, firing single shots of five kinds, fans of
// three, short bursts, and a banner three rows tall that races across the
// field with a taunt, wiped away after it by invisible erasers. When it falls,
// a last burst of erasers wipes any banner still flying.
// Its actions and the slots of its counters: bosses/actions.h.
#include <cmath>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

using namespace boss3;

BossState& Me(Game& g) { return BossNo(g, 3); }

// A speed that grows by 0.3 a tick toward the player's row, up to 1.5 either
// way: the boss overshoots and swings back.
void Track(Game& g) {
  BossState& b = Me(g);
  if (b.x > g.X && b.vx < 1.5f) b.vx += 0.3f;
  if (b.x < g.X && b.vx > -1.5f) b.vx -= 0.3f;
}

// Twelve actions alike, but no banner within a row of the ground line.
void Choose(Game& g) {
  BossState& b = Me(g);
  do {
    b.what = R(g, 12);
  } while (b.what == kBanner && std::fabs(b.x - kGroundRow) <= 1);
  if (b.what == kBanner) b.go[kTaunt] = R(g, 5);
}

// The shot each shooting action fires.
Kind ShotOf(int action) {
  switch (action) {
    case kFrostFan:
    case kFrostShot: return Kind::kFrostShot;
    case kHeavyFan:
    case kHeavyShot: return Kind::kHeavyShot;
    case kSeekingShot: return Kind::kSeekingShot;
    case kPoisonShot: return Kind::kPoisonShot;
    default: return Kind::kPlainShot;  // the plain fan and the plain shot
  }
}

// The letter a banner shows in `lane` on `tick`: each taunt has a hundred
// kinds from the first letter's on, and in them its letters come four a
// tick, one a lane.
int BannerLetter(int taunt, int tick, int lane) {
  return Kind::kFirstBannerLetter + 100 * taunt + (4 * tick + lane - 20);
}

// Three shots a row above the boss: one climbs three rows and one sinks
// three before they level off, so they fly on three rows apart.
void Fan(Game& g, Kind kind) {
  const BossState& b = Me(g);
  int r0 = ToInt(b.x);
  float c0 = b.y - 1;
  const int speeds[3][2] = {{1, r0 - 4}, {-1, r0 + 2}, {0, 0}};  // vx, the row it levels off on
  for (const auto& s : speeds) {
    if (Entity* e = AddShot(g, kind, static_cast<float>(r0 - 1), c0, 1)) {
      e->vx = static_cast<float>(s[0]);
      e->var = s[1];
    }
  }
}

// Actions 2 to 6: one shot of their kind, from 0.5 to 1.74 columns a tick;
// the seeking shot three quarters of that.
void Single(Game& g) {
  const BossState& b = Me(g);
  int r0 = ToInt(b.x);
  float vy = static_cast<float>(R(g, 100) / 80.0 + 0.5);
  if (b.what == kSeekingShot) vy = vy * 3.0f / 4.0f;
  AddShot(g, ShotOf(b.what), static_cast<float>(r0 - 1), b.y - 1, vy);
}

// The erasers that follow a banner, after its last letters or when the boss
// falls: one for each of its rows in its four lanes.
void Erasers(Game& g) {
  const BossState& b = Me(g);
  float c0 = b.y - 1;
  for (int lane = 1; lane <= 4; ++lane) {
    for (float row : {b.x - 1, b.x, b.x - 2}) AddShot(g, Kind::kEraser, row, c0 + static_cast<float>(lane), 4);
  }
}

// From tick 8 to 20, four lanes a tick of a band three rows tall racing
// left: the taunt's letters in the middle, bars above and below.
void Banner(Game& g) {
  BossState& b = Me(g);
  b.vx = 0;
  int tick = b.go[kActionTick] += 1;
  float c0 = b.y - 1;
  if (tick > 7) {
    for (int lane = 1; lane <= 4; ++lane) {
      float column = c0 + static_cast<float>(lane);
      AddShot(g, BannerLetter(b.go[kTaunt], tick, lane), b.x - 1, column, 4);
      AddShot(g, Kind::kBannerBar, b.x, column, 4);
      AddShot(g, Kind::kBannerBar, b.x - 2, column, 4);
    }
  }
  if (tick > 19) {
    Erasers(g);
    ResetBossAction(g);
  }
}

// Bursts: plain shots on ticks 6 and 8 (two) or 6 to 12 (four), the boss
// holding its row.
void Burst(Game& g, int last) {
  BossState& b = Me(g);
  b.vx = 0;
  int tick = b.go[kActionTick] += 1;
  if (tick >= 6 && tick <= last && tick % 2 == 0) AddShot(g, Kind::kPlainShot, b.x - 1, b.y - 1, 1);
  if (tick > last - 1) ResetBossAction(g);
}

void Act(Game& g) {
  BossState& b = Me(g);
  switch (b.what) {
    case kIdle: return;
    case kPair: Burst(g, 8); return;
    case kFour: Burst(g, 12); return;
    case kBanner: Banner(g); return;
    default: break;
  }
  // The fans and the single shots: six ticks, the shots on the last.
  b.go[kActionTick] += 1;
  if (b.go[kActionTick] != 6) return;
  switch (b.what) {
    case kFan:
    case kFrostFan:
    case kHeavyFan: Fan(g, ShotOf(b.what)); break;
    default: Single(g); break;
  }
  ResetBossAction(g);
}

void Erase(Game& g) {
  const BossState& b = Me(g);
  Blank(g, b.x - 1, b.y - 0.5f, 5, false);
  Blank(g, b.x, b.y, 2, false);
  Blank(g, b.x + 1, b.y - 1, 6, false);
  if (std::abs(ti(b.x) - kGroundRow) <= 1) Blank(g, kGroundRow, b.y - 1, 7, true);
}

// The head turns magenta for the poison shot; during the banner it jerks a
// column right and the neck tilts. Every other action keeps it green.
void Draw(Game& g, int) {
  const BossState& b = Me(g);
  Setpos(g, b.x - 1, b.y - 0.5f);
  Color(g, b.what == kBanner ? ColorCode::kYellow : b.what == kPoisonShot ? ColorCode::kMagenta : ColorCode::kGreen);
  Out(g, b.what == kBanner ? " ●-" : "●-");
  OutAt(g, b.x, b.y, b.what == kBanner ? "/" : "┃");
  Color(g, ColorCode::kWhite);
  OutAt(g, b.x + 1, b.y - 1, "●●●");
}

}  // namespace

void Boss3(Game& g) {
  BossState& b = Me(g);
  DrenchBoss(g, b.x, b.y);
  b.x -= b.vx;
  b.y -= b.vy;
  if (b.what <= kHeavyFan) Track(g);  // the bursts and the banner hold their row
  if (b.what == kIdle) Choose(g);
  Act(g);
}

void Boss3DeathBurst(Game& g) { Erasers(g); }

const SpriteRules kBoss3Sprite{Erase, Draw};

}  // namespace flipline

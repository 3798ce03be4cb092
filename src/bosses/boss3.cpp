// Boss 3, the turret boss. It never leaves column 20 and follows the
// player's row with inertia, firing single shots of five kinds, fans of
// three, short bursts, and a banner three rows tall that races across the
// field with a taunt, wiped away after it by invisible erasers. When it falls,
// a last burst of erasers wipes any banner still flying.
//
// Bgo3: [1] the action's tick, [2] the taunt of the banner, 0..4.
#include <cmath>

#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "screen/coords.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

enum Action { kIdle, kFan = 1, kFrostFan = 7, kHeavyFan = 8, kPair = 9, kFour = 10, kBanner = 11 };

// A speed that grows by 0.3 a tick toward the player's row, up to 1.5 either
// way: the boss overshoots and swings back.
void Track(Game& g) {
  if (g.Bx3 > g.X && g.Bvx3 < 1.5f) g.Bvx3 += 0.3f;
  if (g.Bx3 < g.X && g.Bvx3 > -1.5f) g.Bvx3 -= 0.3f;
}

// Twelve actions alike, but no banner within a row of the ground line.
void Choose(Game& g) {
  do {
    g.Bwhat3 = R(g, 12);
  } while (g.Bwhat3 == kBanner && std::fabs(g.Bx3 - 20) <= 1);
  if (g.Bwhat3 == kBanner) g.Bgo3[2] = R(g, 5);
}

// Three shots a row above the boss: one climbs three rows and one sinks
// three before they level off, so they fly on three rows apart.
void Fan(Game& g, int kind) {
  int r0 = ToInt(g.Bx3);
  float c0 = g.By3 - 1;
  const int speeds[3][2] = {{1, r0 - 4}, {-1, r0 + 2}, {0, 0}};  // vx, the row it levels off on
  for (const auto& s : speeds) {
    if (Entity* e = AddShot(g, kind, static_cast<float>(r0 - 1), c0, 1)) {
      e->vx = static_cast<float>(s[0]);
      e->var = s[1];
    }
  }
}

// Actions 2 to 6: one shot of kind 13 to 17, from 0.5 to 1.74 columns a
// tick; the seeking shot three quarters of that.
void Single(Game& g) {
  int r0 = ToInt(g.Bx3);
  float vy = static_cast<float>(R(g, 100) / 80.0 + 0.5);
  if (g.Bwhat3 == 5) vy = vy * 3.0f / 4.0f;
  AddShot(g, g.Bwhat3 + 11, static_cast<float>(r0 - 1), g.By3 - 1, vy);
}

// The erasers that follow a banner: one for each of its rows in four lanes.
void Erasers(Game& g, float column) {
  for (int lane = 1; lane <= 4; ++lane) {
    for (float row : {g.Bx3 - 1, g.Bx3, g.Bx3 - 2}) AddShot(g, 98, row, column + static_cast<float>(lane), 4);
  }
}

// From tick 8 to 20, four lanes a tick of a band three rows tall racing
// left: the taunt's letters in the middle, bars above and below.
void Banner(Game& g) {
  g.Bvx3 = 0;
  int tick = g.Bgo3[1] += 1;
  float c0 = g.By3 - 1;
  if (tick > 7) {
    for (int lane = 1; lane <= 4; ++lane) {
      float column = c0 + static_cast<float>(lane);
      AddShot(g, 100 * g.Bgo3[2] + 80 + 4 * tick + lane, g.Bx3 - 1, column, 4);
      AddShot(g, 99, g.Bx3, column, 4);
      AddShot(g, 99, g.Bx3 - 2, column, 4);
    }
  }
  if (tick > 19) {
    Erasers(g, c0);
    ResetBossAction(g);
  }
}

// Bursts: plain shots on ticks 6 and 8 (two) or 6 to 12 (four), the boss
// holding its row.
void Burst(Game& g, int last) {
  g.Bvx3 = 0;
  int tick = g.Bgo3[1] += 1;
  if (tick >= 6 && tick <= last && tick % 2 == 0) AddShot(g, 13, g.Bx3 - 1, g.By3 - 1, 1);
  if (tick > last - 1) ResetBossAction(g);
}

void Act(Game& g) {
  switch (g.Bwhat3) {
    case kIdle: return;
    case kPair: Burst(g, 8); return;
    case kFour: Burst(g, 12); return;
    case kBanner: Banner(g); return;
    default: break;
  }
  // The fans and the single shots: six ticks, the shots on the last.
  g.Bgo3[1] += 1;
  if (g.Bgo3[1] != 6) return;
  switch (g.Bwhat3) {
    case kFan: Fan(g, 13); break;
    case kFrostFan: Fan(g, 14); break;
    case kHeavyFan: Fan(g, 15); break;
    default: Single(g); break;
  }
  ResetBossAction(g);
}

void Erase(Game& g) {
  Blank(g, g.Bx3 - 1, g.By3 - 0.5f, 5, false);
  Blank(g, g.Bx3, g.By3, 2, false);
  Blank(g, g.Bx3 + 1, g.By3 - 1, 6, false);
  if (std::abs(ti(g.Bx3) - 20) <= 1) Blank(g, 20, g.By3 - 1, 7, true);
}

// The head turns magenta for the poison shot; during the banner it jerks a
// column right and the neck tilts. Every other action keeps it green.
void Draw(Game& g, int) {
  Setpos(g, g.Bx3 - 1, g.By3 - 0.5f);
  int color = g.Bwhat3 == kBanner ? 5 : g.Bwhat3 == 6 ? 3 : 2;
  Color(g, color);
  Out(g, g.Bwhat3 == kBanner ? " ●-" : "●-");
  OutAt(g, g.Bx3, g.By3, g.Bwhat3 == kBanner ? "/" : "┃");
  Color(g, 0);
  OutAt(g, g.Bx3 + 1, g.By3 - 1, "●●●");
}

}  // namespace

void Boss3(Game& g) {
  DrenchBoss(g, g.Bx3, g.By3);
  g.Bx3 -= g.Bvx3;
  g.By3 -= g.Bvy3;
  if (g.Bwhat3 <= 8) Track(g);
  if (g.Bwhat3 == kIdle) Choose(g);
  Act(g);
}

void Boss3DeathBurst(Game& g) {
  for (int l = 1; l <= 4; ++l) {
    for (float row : {g.Bx3 - 1, g.Bx3, g.Bx3 - 2}) AddShot(g, 98, row, g.By3 - 1 + static_cast<float>(l), 4);
  }
}

const SpriteRules kBoss3Sprite{Erase, Draw};

}  // namespace flipline

// Boss 2, the artillery boss. It wanders, marks three points and blasts a
// cross of blocks through each, hunts the player with blinking markers and
// strikes a whole row or column where the player stood, and retreats to the
// lower right corner to lob bombs aimed to land on the player.
// Its actions and the slots of its counters: bosses/actions.h.
#include <cmath>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "monsters/spawner.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "state/state.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {

namespace {

using namespace boss2;

BossState& Me(Game& g) { return BossNo(g, 2); }

int& PointRow(BossState& b, int i) { return b.go[PointRowSlot(i)]; }
int& PointColumn(BossState& b, int i) { return b.go[PointColumnSlot(i)]; }

bool Near(float row, float column, float x, float y) { return std::fabs(row - x) <= 2 && std::fabs(column - y) <= 2; }

// Three points on three rows and three columns, none within two rows and two
// columns of the boss or the player.
void PickPoints(Game& g) {
  BossState& b = Me(g);
  for (;;) {
    bool away = true;
    for (int i = 1; i <= 3 && away; ++i) {
      PointColumn(b, i) = R(g, 28) + 1;
      PointRow(b, i) = R(g, 25) + 5;
      float row = static_cast<float>(PointRow(b, i)), column = static_cast<float>(PointColumn(b, i));
      away = !Near(row, column, b.x, b.y) && !Near(row, column, g.X, g.Y);
    }
    if (!away) continue;
    bool rows_apart =
        PointRow(b, 1) != PointRow(b, 2) && PointRow(b, 1) != PointRow(b, 3) && PointRow(b, 2) != PointRow(b, 3);
    bool columns_apart = PointColumn(b, 1) != PointColumn(b, 2) && PointColumn(b, 1) != PointColumn(b, 3) &&
                         PointColumn(b, 2) != PointColumn(b, 3);
    if (rows_apart && columns_apart) return;
  }
}

void Choose(Game& g) {
  BossState& b = Me(g);
  b.what = R(g, 7);
  switch (b.what) {
    case kCross: PickPoints(g); break;
    case kStrike: b.go[kOrientation] = R(g, 2); break;
    case kBomb:
    case kBouncingBomb:
    case kReturningBomb:
      b.vx = -0.5f;  // down and to the right, into the corner
      b.vy = -1.5f;
      break;
    default: break;
  }
}

void Wander(Game& g) {
  BossState& b = Me(g);
  Roam(g, b, 29, [&] { WanderSpeed(g, b.vx, b.vy); });
}

// Each point becomes a full cross, drawn from the centre outward, the three
// together; the arms stop at rows 6 to 29 and columns 0 to 29.
void Blast(Game& g) {
  BossState& b = Me(g);
  Map(g, MapMode::kDrawScene, g.Kill != 0 ? 1 : 0);
  Color(g, ColorCode::kMagenta);
  for (int j = 0; j <= 30; ++j) {
    for (int i = 1; i <= 3; ++i) {
      int row = PointRow(b, i), column = PointColumn(b, i);
      const int cells[4][2] = {{row + j, column}, {row - j, column}, {row, column + j}, {row, column - j}};
      for (const auto& c : cells) {
        if (c[0] <= 5 || c[0] >= 30 || c[1] < 0 || c[1] >= 30) continue;
        AttackCell(g, c[0], c[1]);
      }
    }
  }
  Color(g, ColorCode::kWhite);
  Map(g, MapMode::kEraseScene, 0);
  ResetBossAction(g);
}

// Ticks 1 to 10 the marks fly out from the boss, 11 to 20 they blink on
// their points, on tick 21 the crosses.
void Cross(Game& g) {
  BossState& b = Me(g);
  int tick = b.go[kActionTick] += 1;
  if (tick == 21) {
    Blast(g);
    return;
  }
  if (tick > 20) return;
  for (int i = 1; i <= 3; ++i) {
    float dr = static_cast<float>(PointRow(b, i)) - b.x;
    float dc = static_cast<float>(PointColumn(b, i)) - b.y;
    if (tick <= 10) {
      double row = b.x + static_cast<float>(tick - 1) * dr / 10.0;
      double column = b.y + static_cast<float>(tick - 1) * dc / 10.0;
      OutAt(g, static_cast<float>(row), static_cast<float>(column), std::fabs(row - kGroundRow) <= 0.5 ? "==" : "  ");
      Setpos(g, static_cast<float>(b.x + static_cast<float>(tick) * dr / 10.0),
             static_cast<float>(b.y + static_cast<float>(tick) * dc / 10.0));
    } else {
      Setpos(g, static_cast<float>(PointRow(b, i)), static_cast<float>(PointColumn(b, i)));
    }
    int r = R(g, 4);
    Color(g, r % 2 == 0 ? ColorCode::kMagenta : ColorCode::kBlackOnMagenta);
    Out(g, r <= 1 ? "×" : "＋");
    Color(g, ColorCode::kWhite);
  }
}

// The markers around a target, and the ground line they may have covered.
void EraseMarkers(Game& g, int mode, int row, int column) {
  float tr = static_cast<float>(row), tc = static_cast<float>(column);
  if (mode == 0) {
    OutAt(g, tr - 3, tc, "  ");
    OutAt(g, tr + 3, tc, "  ");
    Color(g, ColorCode::kWhite);
    OutAt(g, kGroundRow, tc, "==");
  } else {
    OutAt(g, tr, tc - 3.5f, "    ");
    OutAt(g, tr, tc + 2.5f, "    ");
    Color(g, ColorCode::kWhite);
    OutAt(g, kGroundRow, tc + 2.5f, "====");
    OutAt(g, kGroundRow, tc - 3.5f, "====");
  }
}

// Mode 0 shows "▼" three rows above and "▲" three below; mode 1 two blanks
// three columns either side, which show nothing.
void DrawMarkers(Game& g, int mode, float row, float column) {
  if (mode == 0) {
    OutAt(g, row - 3, column, "▼");
    OutAt(g, row + 3, column, "▲");
  } else {
    OutAt(g, row, column - 3, " ");
    OutAt(g, row, column + 3, " ");
  }
}

// Eighteen ticks the markers hunt the player, from tick 19 they hold on the
// last target in the strike's own mode, on tick 25 the strike.
void Strike(Game& g) {
  BossState& b = Me(g);
  int tick = b.go[kActionTick] += 1;
  int& shown = b.go[kMarkers];
  int& row = b.go[kTargetRow];
  int& column = b.go[kTargetColumn];
  if (tick <= 18) {
    EraseMarkers(g, shown, row, column);
    if (tick % 4 == 0) shown = 1 - shown;
    Color(g, tick % 6 <= 2 ? ColorCode::kMagenta : ColorCode::kYellow);
    DrawMarkers(g, shown, g.X, g.Y);
    row = ToInt(g.X + 0.5);
    column = ToInt(g.Y + 0.5);
    Color(g, ColorCode::kWhite);
    if (tick == 18) EraseMarkers(g, shown, row, column);
    return;
  }
  shown = b.go[kOrientation];
  EraseMarkers(g, shown, row, column);
  Color(g, tick % 4 <= 1 ? ColorCode::kMagenta : ColorCode::kYellow);
  DrawMarkers(g, shown, static_cast<float>(row), static_cast<float>(column));
  Color(g, ColorCode::kWhite);
  if (tick < 25) return;
  Color(g, ColorCode::kMagenta);
  if (b.go[kOrientation] == 0) {
    for (int r = 4; r <= 29; ++r) AttackCell(g, r, column);
  } else {
    for (int c = 0; c <= 28; ++c) AttackCell(g, row, c);
  }
  ResetBossAction(g);
}

// Bombs on ticks 15, 18 and 21, each launched to come down where the player
// stands: it flies a column a tick, so it is over the player after d ticks,
// and its row speed makes up for d ticks of the bombs' fall.
void Bombs(Game& g) {
  BossState& b = Me(g);
  int tick = b.go[kActionTick] += 1;
  if (b.y > 27) b.vy = 0;
  if (b.x > 23) b.vx = 0;
  if (tick > 13 && tick % 3 == 0) {
    float d = b.y - g.Y;
    if (d == 0) d = 1;  // the player right under the boss: aimed as if a column away
    float rise = (b.x - g.X) / d;
    float vx = static_cast<float>(rise + 0.35 * (d - 1) / 2);
    CpGuai(g, Family::kBombs + (b.what - kBomb), b.x, b.y, vx, 1);  // the bomb of each action
  }
  if (tick > 20) ResetBossAction(g);
}

void Erase(Game& g) {
  const BossState& b = Me(g);
  Blank(g, b.x - 1, b.y - 1, 4, false);
  Blank(g, b.x, b.y - 1, 6, false);
  Blank(g, b.x + 1, b.y - 1, 6, false);
  if (std::abs(ti(b.x) - kGroundRow) <= 1) Blank(g, kGroundRow, b.y - 1, 6, true);
}

void Draw(Game& g, int) {
  const BossState& b = Me(g);
  Color(g, ColorCode::kWhite);
  OutAt(g, b.x - 1, b.y - 1, "\\ ●");
  Setpos(g, b.x, b.y - 1);
  Color(g, ColorCode::kMagenta);
  Out(g, "◥");
  Color(g, ColorCode::kYellow);
  Out(g, "JJJ");
  Color(g, ColorCode::kWhite);
  Out(g, ">");
  Color(g, ColorCode::kMagenta);
  OutAt(g, b.x + 1, b.y - 1, "◢█◣");
  Color(g, ColorCode::kWhite);
}

}  // namespace

void Boss2(Game& g) {
  BossState& b = Me(g);
  DrenchBoss(g, b.x, b.y);
  EraseTrail(g);
  b.x -= b.vx;
  b.y -= b.vy;
  if (b.what == kIdle) Choose(g);
  switch (b.what) {
    case kWander: Wander(g); break;
    case kCross: Cross(g); break;
    case kStrike: Strike(g); break;
    case kBomb:
    case kBouncingBomb:
    case kReturningBomb: Bombs(g); break;
    default: break;
  }
}

const SpriteRules kBoss2Sprite{Erase, Draw};

}  // namespace flipline

/*
 * Shared plumbing for the wave's boss. Queries go through WaveBoss, so on a tick with no boss most
 * calls do nothing or report false. Attacks pass through AttackCell: the hit test, then paint,
 * then queue the cell so that EraseTrail can blank it on later ticks. ResetBossAction ends each
 * action, and the boss's own routine then picks the next one.
 */
#include "bosses/framework.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bosses/actions.h"
#include "console/console.h"
#include "screen/coords.h"
#include "state/state.h"
#include "world/collision.h"
#include "world/ground.h"

namespace flipline {

namespace {

// The flag that limits an action of boss 1 or 2 to one hit; boss 3 has none.
int* HurtFlag(Game& g) {
  BossState* b = WaveBoss(g);
  // Boss 3's actions carry no hurt flag, so Panboss never damages the player for it.
  if (!b || g.Boss == 3) return nullptr;
  return &b->go[g.Boss == 1 ? boss1::kHurt : boss2::kHurt];
}

}  // namespace

bool BossPosition(const Game& g, float& row, float& column) {
  const BossState* b = WaveBoss(g);
  if (!b) return false;
  // The boss keeps its row in x and its column in y.
  row = b->x, column = b->y;
  return true;
}

void PlaceBosses(Game& g) {
  static constexpr float kStart[3][2] = {{10, 20}, {15, 20}, {21, 20}};
  for (int n = 1; n <= 3; ++n) {
    BossState& b = BossNo(g, n);
    // Action 0 makes each boss choose on its first tick; speeds and counters are not touched here.
    b.what = 0;
    b.x = kStart[n - 1][0];
    b.y = kStart[n - 1][1];
  }
}

// At Lv 1 light damage is 10 and heavy damage 20, always twice as much.
int LightDamage(const Game& g) { return 2 * g.Lv + 8; }

int HeavyDamage(const Game& g) { return 4 * g.Lv + 16; }

void ResetBossAction(Game& g) {
  BossState* b = WaveBoss(g);
  if (!b) return;
  b->what = 0;
  b->vx = b->vy = 0;
  // Clearing every counter also clears the hurt flag, so the next action can hit the player once
  // more.
  std::fill(std::begin(b->go), std::end(b->go), 0);
}

void DrenchBoss(Game& g, float row, float column) {
  for (auto& drop : g.I) {
    if (std::fabs(row - static_cast<float>(drop[0])) < 2 && column - static_cast<float>(drop[1]) <= 2) {
      EraseWaterDrop(g, drop);
      // Both coordinates set to -1 mark the drop as spent.
      drop[0] = drop[1] = -1;
      g.Bblo -= LightDamage(g);
      g.Exp += 2;
    }
  }
}

void Panboss(Game& g, int row, int column) {
  int* flag = HurtFlag(g);
  if (!flag) return;
  for (const TestPoint& p : TestPoints(g)) {
    // The hit flag is checked inside the loop, so only the first matching test point costs hit
    // points.
    if (g.Wind == 0 && g.Thun == 0 && std::fabs(p.x - static_cast<float>(row)) < 1 &&
        std::fabs(p.y - static_cast<float>(column)) < 1 && *flag == 0) {
      g.Blo -= 20;
      *flag = 1;
      g.Killb = 20;
      g.Kill = 1;
    }
  }
}

void QueueTrail(Game& g, float row, float column) {
  if (g.Bbl < 0 || g.Bbl >= kTrailCells) return;
  g.Bway[g.Bbl][0] = row;
  g.Bway[g.Bbl][1] = column;
  g.Bbl += 1;
}

void EraseTrail(Game& g) {
  // Once the reader catches the writer, both restart at 0 and the queue is reused from its start.
  if (g.Bbr == g.Bbl && g.Bbl != 0) g.Bbl = g.Bbr = 0;
  // The bound is worked out again each pass as Bbr grows. With a backlog of 10 the bounds run 5,
  // 4, 4, 4, 4, so four cells are blanked, not five.
  for (int k = 1; k <= (g.Bbl - g.Bbr) / 5 + 3; ++k) {
    if (g.Bbr < 0 || g.Bbr >= g.Bbl) continue;
    const float* cell = g.Bway[g.Bbr];
    OutAt(g, cell[0], cell[1], cell[0] == kGroundRow ? "==" : "  ");
    g.Bbr += 1;
  }
}

void AttackCell(Game& g, int row, int column) {
  Panboss(g, row, column);
  OutAt(g, static_cast<float>(row), static_cast<float>(column), "█");
  QueueTrail(g, static_cast<float>(row), static_cast<float>(column));
}

Entity* AddShot(Game& g, int kind, float row, float column, float vy) {
  Entity* e = NewRecord(g, kind, row, column);
  if (e) e->vy = vy;
  return e;
}

// The bounds are strict: rows 7 to 27, columns 8 to 26 for whole positions.
bool InBossBox(float row, float column) { return row > 6 && row < 28 && column > 7 && column < 27; }

void WanderSpeed(Game& g, float& vx, float& vy) {
  // The row speed is negated because a boss moves by subtracting its speed, so a large draw moves
  // it down.
  vx = -(static_cast<float>(R(g, 101) - 20) / 50.0f);
  vy = static_cast<float>(R(g, 101) - 20) / 50.0f;
}

}  // namespace flipline

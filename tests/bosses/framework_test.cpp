// What the three bosses share: the hit points they lose and to what, the
// water drops that reach them, the hit test of their attacks, the queue that
// wipes the cells they paint, the action reset, and a boss wave replayed
// after a death.
#include "bosses/framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "flow/flow.h"
#include "screen/screen.h"
#include "state/io.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/boss_fight.h"
#include "support/cells.h"
#include "support/test_io.h"
#include "world/render.h"

namespace flipline {
namespace {

using testing::AddRecord;
using testing::BossFight;
using testing::Cells;
using testing::FillScreen;
using testing::GameFixture;
using testing::KindlessContent;
using testing::RunBoss;

// An action whose first tick neither paints, fires nor changes the speed:
// boss 1 about to spray, boss 2 heading for its bomb corner, boss 3 before
// a burst of two.
int QuietAction(int boss) {
  const int quiet[] = {boss1::kIdle, boss1::kSpray, boss2::kBomb, boss3::kPair};
  return quiet[boss];
}

// Boss `boss` as the wave's boss at (row, column), standing still, on the
// first tick of a quiet action.
struct QuietBoss : BossFight {
  QuietBoss(int n, float row, float column) : BossFight(n, row, column) { boss.what = QuietAction(n); }
};

// --- Damage -----------------------------------------------------------------

TEST(BossDamage, EachCauseTakesItsShareAtLevelsOneAndFour) {
  // Light: a water drop, a dart shot, a fire orb launched at the boss.
  // Heavy: the wind blast and the thunder strike.
  struct Cause {
    const char* name;
    void (*hit)(Game& g);
    bool heavy;
  } causes[] = {
      {"water drop",
       [](Game& g) {
         g.I[0][0] = 15, g.I[0][1] = 20;
         RunBoss(g);
       },
       false},
      {"dart shot",
       [](Game& g) {
         int i = AddRecord(g, Kind::kDartShot, 15, 20);
         Map(g, MapMode::kStepAndTest, i);
         EXPECT_EQ(g.B[i].live, 0) << "the dart dies on its hit";
       },
       false},
      {"fire orb",
       [](Game& g) {
         int i = AddRecord(g, Kind::kFireOrb, 15, 20);
         g.B[i].tag = kBossTag;
         Map(g, MapMode::kStepAndTest, i);
         EXPECT_EQ(g.B[i].live, 0) << "the orb dies on its hit";
       },
       false},
      {"wind blast",
       [](Game& g) {
         g.Wind = 5;
         Ball(g, 3);
       },
       true},
      {"thunder strike",
       [](Game& g) {
         g.Thun = 1;
         Ball(g, 4);
       },
       true},
  };
  struct Level {
    int Lv, light, heavy;
  } levels[] = {{1, 10, 20}, {4, 16, 32}};
  for (const Level& lv : levels) {
    for (const Cause& c : causes) {
      QuietBoss f(2, 15, 20);
      Game& g = f.g;
      g.Lv = lv.Lv;
      g.Bblo = 500;
      c.hit(g);
      EXPECT_EQ(g.Bblo, 500 - (c.heavy ? lv.heavy : lv.light)) << c.name << " at level " << lv.Lv;
    }
  }
}

TEST(BossDamage, TheBlastsLeaveHitPointsAloneWithoutABoss) {
  for (int blast : {3, 4}) {
    GameFixture f;
    Game& g = *f.g;
    g.Boss = 0;
    g.Bblo = 500;
    if (blast == 3)
      g.Wind = 5;
    else
      g.Thun = 1;
    Ball(g, blast);
    EXPECT_EQ(g.Bblo, 500) << "Ball(" << blast << ")";
  }
}

TEST(BossDamage, EveryHitOfOneTickCountsAndHitPointsGoBelowZero) {
  // One tick of boss 3 with 30 points left: the wind blast and the thunder
  // strike (20 each) take it below 0 before the two water drops, the dart
  // shot and the fire orb (10 each) come. The drops move a column right
  // before the boss tests them.
  QuietBoss f(3, 12, 20);
  Game& g = f.g;
  g.Ding = 6.25f;
  g.T = 5;  // tick 6 brings no experience of its own
  g.Bblo = 30;
  g.Wind = 5;
  g.Thun = 1;
  g.I[0][0] = 12, g.I[0][1] = 19;
  g.I[1][0] = 13, g.I[1][1] = 25;
  AddRecord(g, Kind::kDartShot, 12, 20);
  int orb = AddRecord(g, Kind::kFireOrb, 12.5f, 20);
  g.B[orb].tag = kBossTag;
  Tick(g);
  EXPECT_EQ(g.Bblo, 30 - 20 - 20 - 10 - 10 - 10 - 10);
  EXPECT_EQ(g.Exp, 4);
  EXPECT_FALSE(TickLoopGoesOn(g)) << "the wave ends with this tick";
}

// --- Water drops --------------------------------------------------------------

TEST(BossFramework, WaterDropsThatReachTheBoss) {
  // Less than two rows away, and not more than two columns left of the
  // centre, however far right.
  struct Case {
    float bx, by;
    int row, column;
    bool hits;
  } cases[] = {
      {12, 20, 12, 20, true},        {12, 20, 13, 20, true},       {12, 20, 11, 20, true},
      {12, 20, 14, 20, false},       {12, 20, 10, 20, false},      {12, 20, 12, 18, true},
      {12, 20, 12, 17, false},       {12, 20, 12, 28, true},       {12, 20, 13, 28, true},
      {12.5f, 20.5f, 14, 20, true},  {12.5f, 20.5f, 11, 20, true}, {12.5f, 20.5f, 10, 20, false},
      {12.5f, 20.5f, 12, 18, false}, {12.5f, 20.5f, 12, 19, true},
  };
  for (int boss = 1; boss <= 3; ++boss) {
    for (const Case& c : cases) {
      QuietBoss f(boss, c.bx, c.by);
      Game& g = f.g;
      g.Bblo = 500;
      g.I[7][0] = c.row;
      g.I[7][1] = c.column;
      RunBoss(g);
      std::string what = "boss " + std::to_string(boss) + " at (" + std::to_string(c.bx) + ", " + std::to_string(c.by) +
                         "), drop (" + std::to_string(c.row) + ", " + std::to_string(c.column) + ")";
      if (c.hits) {
        EXPECT_EQ(g.I[7][0], -1) << what;
        EXPECT_EQ(g.I[7][1], -1) << what;
        EXPECT_EQ(g.Bblo, 490) << what;
        EXPECT_EQ(g.Exp, 2) << what;
      } else {
        EXPECT_EQ(g.I[7][0], c.row) << what;
        EXPECT_EQ(g.I[7][1], c.column) << what;
        EXPECT_EQ(g.Bblo, 500) << what;
        EXPECT_EQ(g.Exp, 0) << what;
      }
    }
  }
}

TEST(BossFramework, AWaterDropIsErasedWithTheGroundOnRowTwenty) {
  // Three console columns from the drop's cell: "===" on the ground row.
  struct Case {
    int row, column;
    const char* left;
  } cases[] = {{20, 19, "==="}, {21, 19, "   "}, {19, 21, "   "}};
  for (int boss = 1; boss <= 3; ++boss) {
    for (const Case& c : cases) {
      QuietBoss f(boss, 20, 20);
      Game& g = f.g;
      g.I[3][0] = c.row;
      g.I[3][1] = c.column;
      FillScreen(g);
      RunBoss(g);
      EXPECT_EQ(g.I[3][0], -1) << "boss " << boss << ", row " << c.row;
      EXPECT_EQ(Cells(g, c.row, 2 * c.column, 3), c.left) << "boss " << boss << ", row " << c.row;
      EXPECT_EQ(Cells(g, c.row, 2 * c.column + 3, 1), "x") << "boss " << boss << ", row " << c.row;
    }
  }
}

TEST(BossFramework, AllDropsOfATickHitAndEmptySlotsNever) {
  for (int boss = 1; boss <= 3; ++boss) {
    QuietBoss f(boss, 12, 20);
    Game& g = f.g;
    g.Bblo = 25;
    g.I[0][0] = 12, g.I[0][1] = 20;
    g.I[5][0] = 11, g.I[5][1] = 26;
    g.I[19][0] = 13, g.I[19][1] = 18;
    g.I[9][0] = 15, g.I[9][1] = 20;  // three rows off
    RunBoss(g);
    EXPECT_EQ(g.Bblo, 25 - 30) << "boss " << boss;
    EXPECT_EQ(g.Exp, 6) << "boss " << boss;
    EXPECT_EQ(g.I[0][0], -1) << "boss " << boss;
    EXPECT_EQ(g.I[5][0], -1) << "boss " << boss;
    EXPECT_EQ(g.I[19][0], -1) << "boss " << boss;
    EXPECT_EQ(g.I[9][0], 15) << "boss " << boss;
  }
  // An empty slot is (-1, -1): one column left of column 0, which only a boss
  // at column 1 or further left counts as within two columns.
  for (int boss = 1; boss <= 3; ++boss) {
    for (float by : {1.01f, 1.5f, 20.0f}) {
      QuietBoss f(boss, -1, by);
      Game& g = f.g;
      g.Bblo = 500;
      RunBoss(g);
      EXPECT_EQ(g.Bblo, 500) << "boss " << boss << " at column " << by;
      EXPECT_EQ(g.Exp, 0) << "boss " << boss << " at column " << by;
    }
  }
}

TEST(BossFramework, DropsAreTestedWhereTheBossStoodBeforeItMoves) {
  // The boss rises three rows this tick: a drop on its old row hits, one on
  // its new row does not.
  for (int boss = 1; boss <= 3; ++boss) {
    QuietBoss f(boss, 15, 20);
    Game& g = f.g;
    f.boss.vx = 3;
    g.Bblo = 500;
    g.I[0][0] = 15, g.I[0][1] = 20;
    g.I[1][0] = 12, g.I[1][1] = 20;
    RunBoss(g);
    EXPECT_EQ(f.boss.x, 12.0f) << "boss " << boss;
    EXPECT_EQ(g.I[0][0], -1) << "boss " << boss;
    EXPECT_EQ(g.I[1][0], 12) << "boss " << boss;
    EXPECT_EQ(g.Bblo, 490) << "boss " << boss;
  }
}

// --- Action reset ---------------------------------------------------------------

TEST(BossFramework, WindAndThunderCancelTheActionOfTheWavesBossOnly) {
  struct Blast {
    const char* name;
    void (*fire)(Game& g);
  } blasts[] = {
      {"wind blast",
       [](Game& g) {
         g.Wind = 5;
         Ball(g, 3);
       }},
      {"thunder strike",
       [](Game& g) {
         g.Thun = 1;
         Ball(g, 4);
       }},
  };
  for (const Blast& blast : blasts) {
    for (int boss = 1; boss <= 3; ++boss) {
      GameFixture f;
      Game& g = *f.g;
      g.Boss = boss;
      g.Win = 1;
      g.Bblo = 500;
      for (int n = 1; n <= 3; ++n) {
        BossState& b = BossNo(g, n);
        b.what = n + 2;
        b.x = 10.0f + static_cast<float>(n);
        b.y = 20.0f;
        b.vx = 0.5f;
        b.vy = -0.25f;
        std::fill(std::begin(b.go), std::end(b.go), 7);
      }
      blast.fire(g);
      for (int n = 1; n <= 3; ++n) {
        BossState& b = BossNo(g, n);
        std::string what = std::string(blast.name) + " on boss " + std::to_string(boss) + ", boss " + std::to_string(n);
        bool reset = n == boss;
        EXPECT_EQ(b.what, reset ? 0 : n + 2) << what;
        EXPECT_EQ(b.vx, reset ? 0.0f : 0.5f) << what;
        EXPECT_EQ(b.vy, reset ? 0.0f : -0.25f) << what;
        for (int k = 0; k < 10; ++k) EXPECT_EQ(b.go[k], reset ? 0 : 7) << what << ", element " << k;
        // The place is the boss's own, the reset leaves it.
        EXPECT_EQ(b.x, 10.0f + static_cast<float>(n)) << what;
      }
    }
  }
}

// --- Panboss ----------------------------------------------------------------------

TEST(Panboss, HurtsWithinOneRowAndOneColumnOfATestPoint) {
  // Standing at (18, 10.5) the points are (18, 10.5), (19, 10) and (17, 10);
  // in the air the one below goes, jumping down the one above.
  struct Case {
    const char* pose;
    float X, Y;
    int Down;
    int row, column;
    bool hurts;
  } cases[] = {
      {"standing", 18, 10.5f, 0, 18, 10, true},
      {"standing", 18, 10.5f, 0, 18, 11, true},
      {"standing", 18, 10.5f, 0, 18, 12, false},
      {"standing", 18, 10.5f, 0, 17, 10, true},
      {"standing", 18, 10.5f, 0, 16, 10, false},  // a row from the top point
      {"standing", 18, 10.5f, 0, 19, 10, true},
      {"standing", 18, 10.5f, 0, 20, 10, false},  // a row from the bottom point
      {"standing", 18, 10.5f, 0, 19, 11, false},  // a column from the bottom point
      {"standing", 18, 10.5f, 0, 19, 9, false},
      {"standing", 18, 10.5f, 0, 17, 11, false},
      {"in the air", 15, 10.5f, 0, 14, 10, true},
      {"in the air", 15, 10.5f, 0, 16, 10, false},
      {"hanging", 22, 10.5f, 1, 23, 10, true},
      {"hanging", 22, 10.5f, 1, 21, 10, true},
      {"flipping", 21, 10.5f, 1, 20, 10, true},
      {"flipping", 21, 10.5f, 1, 22, 10, false},
      {"jumping down", 23, 10.5f, 2, 24, 10, true},
      {"jumping down", 23, 10.5f, 2, 22, 10, false},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Boss = 1;
    g.X = c.X;
    g.Y = c.Y;
    g.Down = c.Down;
    Panboss(g, c.row, c.column);
    std::string what = std::string(c.pose) + ", cell (" + std::to_string(c.row) + ", " + std::to_string(c.column) + ")";
    EXPECT_EQ(g.Blo, c.hurts ? 80.0f : 100.0f) << what;
    EXPECT_EQ(BossNo(g, 1).go[boss1::kHurt] != 0, c.hurts) << what;
    EXPECT_EQ(g.Killb, c.hurts ? 20 : 0) << what;
    EXPECT_EQ(g.Kill, c.hurts ? 1 : 0) << what;
  }
}

int* BossOnesHurtFlag(Game& g) { return &BossNo(g, 1).go[boss1::kHurt]; }
int* BossTwosHurtFlag(Game& g) { return &BossNo(g, 2).go[boss2::kHurt]; }

TEST(Panboss, HurtsOncePerActionThroughTheBossesOwnFlag) {
  // Boss 1 keeps its flag in Bgo1[4], boss 2 in Bgo2[8]; the other boss's
  // flag does not count.
  struct Case {
    int boss;
    int* (*flag)(Game& g);
    int* (*other)(Game& g);
  } cases[] = {
      {1, BossOnesHurtFlag, BossTwosHurtFlag},
      {2, BossTwosHurtFlag, BossOnesHurtFlag},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Boss = c.boss;
    *c.other(g) = 1;
    // Many cells of one attack on the figure standing at (18, 6).
    Panboss(g, 18, 6);
    Panboss(g, 19, 6);
    Panboss(g, 17, 6);
    EXPECT_EQ(g.Blo, 80.0f) << "boss " << c.boss;
    EXPECT_NE(*c.flag(g), 0) << "boss " << c.boss;
    // The next action hurts again.
    ResetBossAction(g);
    EXPECT_EQ(*c.flag(g), 0) << "boss " << c.boss;
    Panboss(g, 18, 6);
    EXPECT_EQ(g.Blo, 60.0f) << "boss " << c.boss;
    Panboss(g, 18, 6);
    EXPECT_EQ(g.Blo, 60.0f) << "boss " << c.boss;
  }
}

TEST(Panboss, NothingWhileWindOrThunderRuns) {
  for (int boss : {1, 2}) {
    for (int wind : {0, 1}) {
      GameFixture f;
      Game& g = *f.g;
      g.Boss = boss;
      g.Wind = wind;
      g.Thun = 1 - wind;
      Panboss(g, 18, 6);
      std::string what = "boss " + std::to_string(boss) + (wind ? ", wind" : ", thunder");
      EXPECT_EQ(g.Blo, 100.0f) << what;
      EXPECT_EQ(BossNo(g, 1).go[boss1::kHurt], 0) << what;
      EXPECT_EQ(BossNo(g, 2).go[boss2::kHurt], 0) << what;
      EXPECT_EQ(g.Killb, 0) << what;
      EXPECT_EQ(g.Kill, 0) << what;
    }
  }
}

TEST(Panboss, HurtsThroughTheProtectionOfAnEarlierHit) {
  for (int boss : {1, 2}) {
    GameFixture f;
    Game& g = *f.g;
    g.Boss = boss;
    g.Ren = 1;
    g.Killb = 20;
    Panboss(g, 18, 6);
    EXPECT_EQ(g.Blo, 80.0f) << "boss " << boss;
    EXPECT_EQ(g.Killb, 20) << "boss " << boss;
    EXPECT_EQ(g.Kill, 1) << "boss " << boss;
  }
}

// --- Trail-erase queue -------------------------------------------------------------

// The k-th of many queued cells, each on its own screen cell.
std::pair<int, int> CellNo(int k) { return {k / 30, k % 30}; }

void QueueCells(Game& g, int n) {
  for (int k = 0; k < n; ++k) {
    auto [row, column] = CellNo(k);
    QueueTrail(g, static_cast<float>(row), static_cast<float>(column));
  }
}

bool Erased(const Game& g, int k) {
  auto [row, column] = CellNo(k);
  return Cells(g, row, 2 * column, 2) == (row == 20 ? "==" : "  ");
}

TEST(TrailQueue, ErasesThreeCellsATickAndAFifthOfTheBacklogMore) {
  // The bound (waiting / 5 + 3) is taken again before every cell.
  struct Case {
    int waiting, erased;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {10, 4}, {20, 6}, {100, 19}, {1008, 170}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    QueueCells(g, c.waiting);
    ASSERT_EQ(g.Bbl, c.waiting);
    FillScreen(g);
    EraseTrail(g);
    EXPECT_EQ(g.Bbr, c.erased) << c.waiting << " waiting";
    EXPECT_EQ(g.Bbl, c.waiting) << c.waiting << " waiting";
    for (int k = 0; k < c.waiting; ++k) {
      ASSERT_EQ(Erased(g, k), k < c.erased) << c.waiting << " waiting, cell " << k;
    }
  }
}

TEST(TrailQueue, OldestFirstWithTheGroundOnlyOnRowTwentyExactly) {
  GameFixture f;
  Game& g = *f.g;
  // Rows 20.25 and 19.75 land on the ground row but are not row 20.
  QueueTrail(g, 20, 3);
  QueueTrail(g, 20.25f, 5);
  QueueTrail(g, 19.75f, 7);
  QueueTrail(g, 21, 9);
  QueueTrail(g, 20, 11);
  FillScreen(g);
  EraseTrail(g);
  EXPECT_EQ(Cells(g, 20, 6, 2), "==");
  EXPECT_EQ(Cells(g, 20, 10, 2), "  ");
  EXPECT_EQ(Cells(g, 20, 14, 2), "  ");
  EXPECT_EQ(Cells(g, 21, 18, 2), "xx");
  EXPECT_EQ(Cells(g, 20, 22, 2), "xx");
  EXPECT_EQ(g.Bbr, 3);
  // A cell painted meanwhile queues behind the rest.
  QueueTrail(g, 22, 13);
  EXPECT_EQ(g.Bbl, 6);
  EraseTrail(g);
  EXPECT_EQ(Cells(g, 21, 18, 2), "  ");
  EXPECT_EQ(Cells(g, 20, 22, 2), "==");
  EXPECT_EQ(Cells(g, 22, 26, 2), "  ");
  EXPECT_EQ(g.Bbr, 6);
  EXPECT_EQ(g.Bbl, 6);
  // Empty: both counters go back to 0, and nothing is written.
  FillScreen(g);
  EraseTrail(g);
  EXPECT_EQ(g.Bbl, 0);
  EXPECT_EQ(g.Bbr, 0);
  EXPECT_EQ(testing::CountOf(testing::ScreenText(g), "x"), kScreenRows * kScreenCols);
}

TEST(TrailQueue, HoldsAtMost1008CellsAndTakesNewOnesOnceEmptied) {
  GameFixture f;
  Game& g = *f.g;
  QueueCells(g, 1009);  // the last one finds the queue full
  EXPECT_EQ(g.Bbl, 1008);
  FillScreen(g);
  int ticks = 0;
  while (g.Bbr < g.Bbl && ticks < 100) {
    int before = g.Bbr;
    EraseTrail(g);
    ++ticks;
    ASSERT_GE(g.Bbr - before, std::min(3, 1008 - before)) << "tick " << ticks;
    for (int k = 0; k < 1009; ++k) ASSERT_EQ(Erased(g, k), k < g.Bbr) << "tick " << ticks << ", cell " << k;
  }
  EXPECT_EQ(g.Bbr, 1008);
  EXPECT_FALSE(Erased(g, 1008));
  EraseTrail(g);
  EXPECT_EQ(g.Bbl, 0);
  EXPECT_EQ(g.Bbr, 0);
  // Emptied, it takes cells again.
  QueueTrail(g, 35, 4);
  EXPECT_EQ(g.Bbl, 1);
  EraseTrail(g);
  EXPECT_EQ(Cells(g, 35, 8, 2), "  ");
  EXPECT_EQ(g.Bbr, 1);
}

TEST(TrailQueue, ACellPastTheLimitIsPaintedButNeverErased) {
  // Boss 1 dashing right along row 12 from column 15: its streak covers
  // columns 15 and 16.
  BossFight f(1, 12, 15);
  Game& g = f.g;
  f.Doing(boss1::kDash, {0, 1, 1, 1});
  f.boss.vy = -2;
  for (int k = 0; k < 1008; ++k) QueueTrail(g, 30, 0);
  FillScreen(g);
  Boss1(g);
  EXPECT_EQ(Cells(g, 12, 30, 4), "██");
  EXPECT_EQ(g.Bbl, 1008);
  for (int t = 0; t < 100 && g.Bbr < g.Bbl; ++t) EraseTrail(g);
  EXPECT_EQ(g.Bbr, 1008);
  EXPECT_EQ(Cells(g, 12, 30, 4), "██");
}

TEST(TrailQueue, BossesOneAndTwoEraseFirstThingInTheirTick) {
  for (int boss : {1, 2}) {
    QuietBoss f(boss, 12, 20);
    Game& g = f.g;
    QueueCells(g, 4);
    FillScreen(g);
    RunBoss(g);
    EXPECT_EQ(g.Bbr, 3) << "boss " << boss;
    EXPECT_TRUE(Erased(g, 2)) << "boss " << boss;
    EXPECT_FALSE(Erased(g, 3)) << "boss " << boss;
  }
  // Before the dash paints: a queued cell under this tick's streak shows the
  // streak afterwards.
  BossFight f(1, 12, 15);
  Game& g = f.g;
  f.Doing(boss1::kDash, {0, 1, 1, 1});
  f.boss.vy = -2;
  QueueTrail(g, 12, 15);
  FillScreen(g);
  Boss1(g);
  EXPECT_EQ(Cells(g, 12, 30, 2), "█");
  EXPECT_EQ(g.Bbr, 1);
  EXPECT_EQ(g.Bbl, 11);
}

// --- Retry ------------------------------------------------------------------------

TEST(BossRetry, KeepsTheBossItsPlaceAndItsActionWithFullHitPoints) {
  // Wave 1 from its first attempt; on tick 2 the boss is put somewhere in the
  // middle of an action and the player dies. The retry is looked at on its
  // first tick, before the boss acts: the space check reads a key queued
  // during "GAME OVER...".
  std::set<int> bosses_seen;
  for (std::uint32_t seed = 1; seed <= 40 && bosses_seen.size() < 3; ++seed) {
    GameFixture f(seed, KindlessContent());
    Game& g = *f.g;
    g.Win = 1;
    f.io.tick_limit = 3;
    int boss = 0;
    f.io.on_tick = [&](long n) {
      if (n != 2) return;
      boss = g.Boss;
      BossState& b = BossNo(g, boss);
      b.what = 3;
      b.x = 14.5f;
      b.y = 17.25f;
      b.vx = 0.5f;
      b.vy = -0.75f;
      for (BossState& any : g.bosses) {
        for (int k = 0; k < 10; ++k) any.go[k] = k + 1;
      }
      g.Bblo = 123;
      g.Blo = 0;
    };
    f.io.on_sleep = [&](int ms) {
      if (ms == 2000) f.io.keys.push_back('q');
    };
    bool looked = false;
    f.io.on_read = [&] {
      looked = true;
      std::string what = "seed " + std::to_string(seed) + ", boss " + std::to_string(boss);
      EXPECT_EQ(g.D, 1) << what;
      EXPECT_EQ(g.T, 1) << what;
      EXPECT_EQ(g.Boss, boss) << what;
      EXPECT_EQ(g.Bl[0], boss) << what;
      BossState& b = BossNo(g, boss);
      EXPECT_EQ(b.what, 3) << what;
      EXPECT_EQ(b.x, 14.5f) << what;
      EXPECT_EQ(b.y, 17.25f) << what;
      EXPECT_EQ(b.vx, 0.5f) << what;
      EXPECT_EQ(b.vy, -0.75f) << what;
      for (const BossState& any : g.bosses) {
        for (int k = 0; k < 10; ++k) EXPECT_EQ(any.go[k], 0) << what;
      }
      EXPECT_EQ(g.Bblo, 500) << what;
      EXPECT_EQ(g.Bblomax, 500) << what;
      EXPECT_EQ(g.Ding, boss == 2 ? 12.25f : 6.25f) << what;
      // The first attempt: red flash, intro, two ticks of 50 ms, the death's
      // two pauses. The retry adds no flash and no intro, and draws nothing
      // on the screen cleared by its attempt start.
      EXPECT_EQ(f.io.sleeps, (std::vector<int>{20, 1000, 50, 50, 1000, 2000})) << what;
      EXPECT_EQ(testing::CountOf(testing::ScreenText(g), " "), kScreenRows * kScreenCols) << what;
    };
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    EXPECT_TRUE(looked) << "seed " << seed;
    bosses_seen.insert(boss);
  }
  EXPECT_EQ(bosses_seen, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace flipline

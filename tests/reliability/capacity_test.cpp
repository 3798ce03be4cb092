// The two fixed-size stores of the game at their limits: the entity table
// (100001 records: every creator refuses a record past index 100000, writes
// nothing outside the table, and the game plays on) and the trail-erase
// queue (1008 cells: a boss that paints past it goes on painting, queues
// nothing more, erases what it queued, and the queue starts over once empty).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "flow/flow.h"
#include "items/drops.h"
#include "items/powerups.h"
#include "monsters/spawner.h"
#include "monsters/waves.h"
#include "reliability/reliability.h"
#include "screen/coords.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/boss_fight.h"
#include "support/screen_log.h"
#include "support/test_io.h"
#include "world/entity_pass.h"

namespace flipline {
namespace {

using testing::GameFixture;

constexpr int kLast = kEntityCapacity - 1;  // 100000

// A gem resting in the bottom right corner, far from the player: it holds
// the top of the table and takes no part in what a case does.
constexpr Entity kResting{29.5f, 28.0f, 0, 0, Kind::kSmallGem, 0, 0, 0, 1, 0};

// The table filled up to record `top`: the resting gem just below it opens
// the window, and `at_top` (a second resting gem unless a case puts the
// record it needs there) is the last record.
void FillTo(Game& g, int top, const Entity& at_top = kResting) {
  g.B[top - 1] = kResting;
  g.B[top] = at_top;
  g.bl = top - 1;
  g.br = top;
  g.dirty = top;
}

// What lies on either side of the table in Game: a record written at index
// -1 lands on the trail queue's last cells and counters, one past the last
// record on the window's bounds.
struct AroundTheTable {
  float trail_tail[4][2];
  int Bbl, Bbr;
  int bl, br, dirty;
  bool operator==(const AroundTheTable& o) const {
    return std::equal(&trail_tail[0][0], &trail_tail[0][0] + 8, &o.trail_tail[0][0]) && Bbl == o.Bbl && Bbr == o.Bbr &&
           bl == o.bl && br == o.br && dirty == o.dirty;
  }
};
void PrintTo(const AroundTheTable& a, std::ostream* os) {
  *os << "trail tail";
  for (const auto& cell : a.trail_tail) *os << " (" << cell[0] << ", " << cell[1] << ")";
  *os << ", Bbl " << a.Bbl << ", Bbr " << a.Bbr << ", bl " << a.bl << ", br " << a.br << ", dirty " << a.dirty;
}
AroundTheTable Around(const Game& g) {
  AroundTheTable a{};
  std::copy(&g.Bway[kTrailCells - 4][0], &g.Bway[kTrailCells - 4][0] + 8, &a.trail_tail[0][0]);
  a.Bbl = g.Bbl, a.Bbr = g.Bbr;
  a.bl = g.bl, a.br = g.br, a.dirty = g.dirty;
  return a;
}

void PutBoss(Game& g, int boss) {
  g.Win = 1;
  g.Boss = boss;
  g.Bblo = g.Bblomax = 500;
  BossNo(g, 1).x = 15, BossNo(g, 1).y = 20;
  BossNo(g, 2).x = 20, BossNo(g, 2).y = 25;
  BossNo(g, 3).x = 21, BossNo(g, 3).y = 20;
}

// The boss in the middle of an action, at its tick.
void Doing(Game& g, int boss, int action, int tick) {
  PutBoss(g, boss);
  BossNo(g, boss).what = action;
  BossNo(g, boss).go[1] = tick;
}

struct Creator {
  std::string name;
  int kind;  // of the first record it makes
  std::function<void(Game& g, int top)> prepare;
  std::function<void(Game& g)> create;
};

void Nothing(Game&, int) {}

// Every way a record comes into the table.
const std::vector<Creator>& Creators() {
  static const std::vector<Creator> creators = [] {
    std::vector<Creator> c;
    // The spawner, once per family (and the kind it makes) and type.
    const std::pair<int, int> families[] = {
        {Kind::kDartShot, Kind::kDartShot},
        {Kind::kDartItem, Kind::kDartItem},
        {Kind::kFireItem, Kind::kFireItem},
        {Kind::kWaterItem, Kind::kWaterItem},
        {Kind::kWindItem, Kind::kWindItem},
        {Kind::kThunderItem, Kind::kThunderItem},
        {Kind::kMagnetItem, Kind::kMagnetItem},
        {Kind::kBloodItem, Kind::kBloodItem},
        {Kind::kExpItem, Kind::kExpItem},
        {Kind::kBigGem, Kind::kBigGem},
        {Kind::kSmallGem, Kind::kSmallGem},
        {Family::kChargers, Kind::kCharger},
        {Family::kSpinners, Kind::kSpinner},
        {Family::kTurrets, Kind::kTurret},
        {Family::kTrackingTurrets, Kind::kTrackingTurret},
        {Family::kFloaters, Kind::kFloater},
    };
    for (auto [family, kind] : families) {
      c.push_back({"Guai family " + std::to_string(family), kind, Nothing,
                   [family = family](Game& g) { Guai(g, family, 15); }});
    }
    c.push_back(
        {"CpGuai floater", Kind::kFloater, Nothing, [](Game& g) { CpGuai(g, Family::kFloaters, 10, 29, 0.5f, 0.5f); }});
    c.push_back({"CpGuai bomb", Kind::kBomb, Nothing, [](Game& g) { CpGuai(g, Family::kBombs, 10, 29, 0.5f, 0.5f); }});
    c.push_back({"CpGuai bouncing bomb", Kind::kBouncingBomb, Nothing,
                 [](Game& g) { CpGuai(g, Family::kBouncingBombs, 10, 29, 0.5f, 0.5f); }});
    c.push_back({"CpGuai returning bomb", Kind::kReturningBomb, Nothing,
                 [](Game& g) { CpGuai(g, Family::kReturningBombs, 10, 29, 0.5f, 0.5f); }});
    c.push_back({"MesGuai charger", Kind::kCharger, Nothing, [](Game& g) { MesGuai(g, Family::kChargers, 1); }});
    c.push_back({"MesGuai spinner", Kind::kSpinner, Nothing, [](Game& g) { MesGuai(g, Family::kSpinners, 1); }});
    c.push_back({"MesGuai turret", Kind::kTurret, Nothing, [](Game& g) { MesGuai(g, Family::kTurrets, 1); }});
    c.push_back({"MesGuai tracking turret", Kind::kTrackingTurret, Nothing,
                 [](Game& g) { MesGuai(g, Family::kTrackingTurrets, 1); }});
    c.push_back({"MesGuai floater", Kind::kFloater, Nothing, [](Game& g) { MesGuai(g, Family::kFloaters, 1); }});
    // The timetables' first ticks.
    c.push_back({"pattern 1", Kind::kCharger, Nothing, [](Game& g) { NorGuai(g, 1, 1); }});
    c.push_back({"pattern 2", Kind::kSpinner, Nothing, [](Game& g) { NorGuai(g, 2, 1); }});
    c.push_back({"pattern 3", Kind::kTrackingTurret, Nothing, [](Game& g) { NorGuai(g, 3, 1); }});
    c.push_back({"pattern 4", Kind::kFloater, Nothing, [](Game& g) { NorGuai(g, 4, 1); }});
    // Records that make records in the entity pass.
    c.push_back({"splitting shot at age 7", Kind::kSplittingShot,
                 [](Game& g, int top) {
                   FillTo(g, top, Entity{15, 15, 0.3f, 0.3f, Kind::kSplittingShot, 0, 6, 0, 1, 0});
                 },
                 [](Game& g) { EntityPass(g); }});
    c.push_back({"turret's beam at age 45", Kind::kBeam,
                 [](Game& g, int top) {
                   FillTo(g, top, Entity{15, 20, 0, 0, Kind::kTurret, 0, 44, 0, 1, 0});
                 },
                 [](Game& g) { EntityPass(g); }});
    c.push_back({"fire orb launch", Kind::kFireOrb,
                 [](Game& g, int) {
                   PutBoss(g, 1);
                   g.Fire = 100, g.Fir = 3;
                 },
                 FirePowerUp});
    // The bosses' shots, each on the tick before it leaves.
    struct Shot {
      const char* name;
      int kind, boss, action, tick;
    };
    const Shot shots[] = {
        {"boss 1 spray", Kind::kFloater, 1, boss1::kSpray, 6},
        {"boss 1 homing shot", Kind::kHomingShot, 1, boss1::kHoming, 8},
        {"boss 1 splitting shot", Kind::kSplittingShot, 1, boss1::kSplit, 9},
        {"boss 2 bomb", Kind::kBomb, 2, boss2::kBomb, 14},
        {"boss 2 bouncing bomb", Kind::kBouncingBomb, 2, boss2::kBouncingBomb, 14},
        {"boss 2 returning bomb", Kind::kReturningBomb, 2, boss2::kReturningBomb, 14},
        {"boss 3 fan", Kind::kPlainShot, 3, boss3::kFan, 5},
        {"boss 3 frost fan", Kind::kFrostShot, 3, boss3::kFrostFan, 5},
        {"boss 3 heavy fan", Kind::kHeavyShot, 3, boss3::kHeavyFan, 5},
        {"boss 3 plain shot", Kind::kPlainShot, 3, boss3::kPlainShot, 5},
        {"boss 3 poison shot", Kind::kPoisonShot, 3, boss3::kPoisonShot, 5},
        {"boss 3 burst of two", Kind::kPlainShot, 3, boss3::kPair, 5},
        {"boss 3 burst of four", Kind::kPlainShot, 3, boss3::kFour, 5},
    };
    for (const Shot& shot : shots) {
      c.push_back({shot.name, shot.kind, [shot](Game& g, int) { Doing(g, shot.boss, shot.action, shot.tick); },
                   testing::RunBoss});
    }
    // Taunt 2's letter for tick 8, lane 1: 100 * 2 + 80 + 4 * 8 + 1.
    c.push_back({"boss 3 banner", 313,
                 [](Game& g, int) { Doing(g, 3, boss3::kBanner, 7), BossNo(g, 3).go[boss3::kTaunt] = 2; }, Boss3});
    // Its last tick: a lane of letters, then the erasers.
    c.push_back({"boss 3 banner with its erasers", 361,
                 [](Game& g, int) { Doing(g, 3, boss3::kBanner, 19), BossNo(g, 3).go[boss3::kTaunt] = 2; }, Boss3});
    c.push_back(
        {"boss 3 death burst", Kind::kEraser, [](Game& g, int) { PutBoss(g, 3), g.Bblo = 0; }, Boss3DeathBurst});
    // The drops.
    c.push_back({"dart shot", Kind::kDartShot, [](Game& g, int) { PutBoss(g, 1), g.Biao = 5; }, RandGood});
    // The roll-and-drop machine, a roll for each item and gem (darts only
    // against a boss).
    const std::pair<int, int> rolls[] = {
        {1, Kind::kFireItem},   {2, Kind::kWaterItem},  {3, Kind::kWindItem}, {4, Kind::kThunderItem},
        {5, Kind::kMagnetItem}, {20, Kind::kBloodItem}, {30, Kind::kExpItem}, {40, Kind::kBigGem},
        {70, Kind::kSmallGem},  {450, Kind::kDartItem},
    };
    for (auto [roll, kind] : rolls) {
      c.push_back({"drop roll " + std::to_string(roll), kind,
                   [roll = roll](Game& g, int) { PutBoss(g, 2), g.Gd[1] = roll, g.Gd[3] = 15; }, RandGood});
    }
    return c;
  }();
  return creators;
}

TEST(Capacity, EveryCreatorTakesTheLastRecordAndRefusesAnyMore) {
  testing::Watchdog dog(30);
  for (const Creator& c : Creators()) {
    SCOPED_TRACE(c.name);
    dog.Playing(c.name);
    // One record left: the creator takes index 100000, and no more.
    {
      GameFixture f;
      Game& g = *f.g;
      FillTo(g, kLast - 1);
      c.prepare(g, kLast - 1);
      c.create(g);
      ASSERT_EQ(g.br, kLast);
      EXPECT_EQ(g.dirty, kLast);
      EXPECT_EQ(g.B[kLast].kind, c.kind);
      EXPECT_NE(g.B[kLast].live, 0);
    }
    // The table full: nothing is made, nothing written past it, and the last
    // record stays what it was.
    {
      GameFixture f;
      Game& g = *f.g;
      FillTo(g, kLast);
      c.prepare(g, kLast);
      for (int k = kTrailCells - 4; k < kTrailCells; ++k) g.Bway[k][0] = g.Bway[k][1] = 7.5f;
      const AroundTheTable before = Around(g);
      const int last_kind = g.B[kLast].kind;
      const int fire_orbs = g.Fir;
      c.create(g);
      EXPECT_EQ(Around(g), before);
      EXPECT_EQ(g.B[kLast].kind, last_kind);
      // An orb that finds no room waits for the next tick.
      EXPECT_EQ(g.Fir, fire_orbs);
    }
  }
}

// The figure cannot die, and a resting gem kept young at the top of the
// table holds it full: every creator of the wave meets a full table.
struct FullWave {
  const char* name;
  int win, pattern, boss;
};

// Records of every family in the window below the resting gem, young, in
// the field: the turrets fire and the splitting shots split while full.
void FillWithMonsters(Game& g) {
  const int first = kLast - 40;
  for (int i = first; i < kLast; ++i) {
    static constexpr int kKinds[] = {
        Kind::kCharger,       Kind::kSpinner,    Kind::kTurret, Kind::kTrackingTurret, Kind::kFloater,
        Kind::kSplittingShot, Kind::kHomingShot, Kind::kBomb,   Kind::kPlainShot,      Kind::kSeekingShot,
        Kind::kBloodItem,     Kind::kWindItem,   Kind::kBigGem, Kind::kSmallGem,
    };
    int kind = kKinds[(i - first) % std::size(kKinds)];
    int count = kind == Kind::kTurret || kind == Kind::kTrackingTurret ? 40
                : kind == Kind::kSplittingShot                         ? 5
                                                                       : (i - first) % 20;
    g.B[i] = Entity{static_cast<float>(8 + (i - first) % 20),
                    static_cast<float>(12 + (i - first) % 15),
                    0,
                    0.2f,
                    kind,
                    0,
                    count,
                    0,
                    1,
                    0};
  }
  g.B[kLast] = kResting;
  g.bl = first;
  g.br = kLast;
  g.dirty = kLast;
}

TEST(Capacity, TheGamePlaysOnWithAFullTableAndFillsItAgainOnceEmpty) {
  const FullWave waves[] = {
      {"pattern 1", 0, 1, 0}, {"pattern 2", 0, 2, 0}, {"pattern 3", 0, 3, 0}, {"pattern 4", 0, 4, 0},
      {"boss 1", 1, 0, 1},    {"boss 2", 1, 0, 2},    {"boss 3", 1, 0, 3},
  };
  for (const FullWave& w : waves) {
    SCOPED_TRACE(w.name);
    GameFixture f;
    Game& g = *f.g;
    g.Win = w.win;
    g.Blomax = 1000000;
    if (w.boss == 0) {
      // A retry of the wave keeps the pattern it is given.
      g.D = 1;
      g.L = w.pattern;
    } else {
      // The other two bosses count as fought: this one comes.
      g.Bl[1] = w.boss == 1 ? 2 : 1;
      g.Bl[2] = w.boss == 3 ? 2 : 3;
    }
    AttemptStart(g);
    WaveStart(g);
    ASSERT_EQ(g.Boss, w.boss);
    // The random stretch of the timetable, where something comes every tick;
    // darts, fire orbs and a water stream against the boss.
    if (w.boss == 0) g.T = 995;
    g.Biao = 1000;
    g.Fire = 1000, g.Fir = 3;
    g.Water = 150;
    FillWithMonsters(g);

    testing::Watchdog dog(30);
    for (int tick = 1; tick <= 150; ++tick) {
      Tick(g);
      dog.Beat();
      ASSERT_EQ(testing::BrokenInvariant(g), "") << "tick " << tick;
      ASSERT_EQ(testing::BrokenGlyph(g), "") << "tick " << tick;
      ASSERT_EQ(g.br, kLast) << "tick " << tick;
      ASSERT_EQ(g.B[kLast].kind, kResting.kind) << "tick " << tick;
      g.B[kLast].count = 0;  // kept young: the table stays full
    }
    // A dart a tick left the stock, and found no room.
    EXPECT_EQ(g.Biao, 1000 - 150);
    // Let go, the window empties, the table starts over from record 0 and
    // the wave fills it again.
    bool emptied = false, refilled = false;
    for (int tick = 1; tick <= 400 && !refilled; ++tick) {
      Tick(g);
      dog.Beat();
      ASSERT_EQ(testing::BrokenInvariant(g), "") << "tick " << tick;
      ASSERT_EQ(testing::BrokenGlyph(g), "") << "tick " << tick;
      if (g.br < kLast) emptied = true;
      if (emptied && g.br >= 0) refilled = true;
    }
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(refilled);
  }
}

// --- Trail-erase queue ----------------------------------------------------------------

// A boss action that paints blocks and queues them for erasing.
struct Painter {
  const char* name;
  void (*start)(Game& g);
  void (*paint)(Game& g);
};

const Painter kPainters[] = {
    {"boss 1 dash streak",
     [](Game& g) {
       PutBoss(g, 1);
       BossNo(g, 1).x = 12, BossNo(g, 1).y = 15;
       BossNo(g, 1).what = 5;
       BossNo(g, 1).go[1] = BossNo(g, 1).go[2] = BossNo(g, 1).go[3] = 1;
       BossNo(g, 1).vy = -2;
     },
     Boss1},
    {"boss 1 beam",
     [](Game& g) {
       PutBoss(g, 1);
       BossNo(g, 1).x = 24, BossNo(g, 1).y = 21;
       BossNo(g, 1).what = 4;
       const int go[] = {0, 10, 16, 20, 0, 18, 6};
       std::copy(std::begin(go), std::end(go), BossNo(g, 1).go);
     },
     Boss1},
    {"boss 2 crosses",
     [](Game& g) {
       PutBoss(g, 2);
       BossNo(g, 2).what = 2;
       const int go[] = {0, 20, 8, 3, 14, 12, 25, 22};
       std::copy(std::begin(go), std::end(go), BossNo(g, 2).go);
     },
     Boss2},
    {"boss 2 row strike",
     [](Game& g) {
       PutBoss(g, 2);
       BossNo(g, 2).what = 3;
       const int go[] = {0, 24, 1, 1, 15, 10};
       std::copy(std::begin(go), std::end(go), BossNo(g, 2).go);
     },
     Boss2},
    {"boss 2 column strike",
     [](Game& g) {
       PutBoss(g, 2);
       BossNo(g, 2).what = 3;
       const int go[] = {0, 24, 0, 0, 15, 10};
       std::copy(std::begin(go), std::end(go), BossNo(g, 2).go);
     },
     Boss2},
};

using Cell2 = std::pair<int, int>;  // console row, column

// Where the painter's blocks went: each "█" written on its own.
std::vector<Cell2> Blocks(const testing::ScreenLog& log) {
  std::vector<Cell2> blocks;
  for (const auto& w : log.writes) {
    if (w.text == "█") blocks.emplace_back(w.row, w.col);
  }
  return blocks;
}

Cell2 CellOf(float row, float column) {
  CellPos p = SetposCell(row, column);
  return {p.row, p.col};
}

TEST(Capacity, ABossPaintingPastTheTrailQueueQueuesNothingMoreAndStartsOverOnceEmpty) {
  constexpr int kRoom = 3;
  testing::Watchdog dog(30);
  for (const Painter& p : kPainters) {
    SCOPED_TRACE(p.name);
    dog.Playing(p.name);
    GameFixture f;
    Game& g = *f.g;
    p.start(g);
    // The figure above the screen: the renderer neither draws nor erases it
    // over the blocks.
    g.X = -1;
    // The queue all but full of cells on the status rows, which the
    // painting does not reach; the first erase of the boss's tick takes
    // some, so this many cells are left free when it paints.
    const int waiting = kTrailCells - kRoom;
    for (int k = 0; k < waiting; ++k) QueueTrail(g, 2, static_cast<float>(k % 30));
    Cls(g);

    std::vector<Cell2> painted;
    {
      testing::ScreenLog log(g.scr);
      p.paint(g);
      painted = Blocks(log);
    }
    // It painted past the queue's end, and the queue took the first cells only.
    ASSERT_GT(static_cast<int>(painted.size()), kRoom);
    ASSERT_EQ(g.Bbl, kTrailCells);
    std::set<Cell2> queued, unqueued;
    for (int k = 0; k < kRoom; ++k) {
      Cell2 cell = CellOf(g.Bway[waiting + k][0], g.Bway[waiting + k][1]);
      EXPECT_EQ(cell, painted[k]) << "queued cell " << k;
      queued.insert(cell);
    }
    for (std::size_t k = kRoom; k < painted.size(); ++k) {
      if (!queued.count(painted[k])) unqueued.insert(painted[k]);
    }
    ASSERT_FALSE(unqueued.empty());
    for (const Cell2& c : painted) EXPECT_EQ(g.scr.At(c.first, c.second).ch, U'█') << c.first << "," << c.second;

    // Erased a share at a time, the queued cells go and the rest stays.
    int erases = 0;
    while (g.Bbr < g.Bbl && erases < 200) {
      EraseTrail(g);
      ++erases;
      ASSERT_LE(g.Bbr, g.Bbl);
      ASSERT_LE(g.Bbl, kTrailCells);
    }
    EXPECT_EQ(g.Bbr, kTrailCells);
    for (const Cell2& c : queued) EXPECT_NE(g.scr.At(c.first, c.second).ch, U'█') << c.first << "," << c.second;
    for (const Cell2& c : unqueued) EXPECT_EQ(g.scr.At(c.first, c.second).ch, U'█') << c.first << "," << c.second;

    // Empty, it starts over: the same painting queues from cell 0.
    EraseTrail(g);
    ASSERT_EQ(g.Bbl, 0);
    ASSERT_EQ(g.Bbr, 0);
    p.start(g);
    {
      testing::ScreenLog log(g.scr);
      p.paint(g);
      painted = Blocks(log);
    }
    ASSERT_EQ(g.Bbl, static_cast<int>(painted.size()));
    for (std::size_t k = 0; k < painted.size(); ++k) {
      EXPECT_EQ(CellOf(g.Bway[k][0], g.Bway[k][1]), painted[k]) << "cell " << k;
    }
  }
}

// Through whole ticks: a boss wave that starts with the queue full keeps its
// counters in range, empties the queue and queues again.
TEST(Capacity, BossWavesStartedWithAFullTrailQueueEmptyItAndQueueAgain) {
  for (int boss : {1, 2}) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE("boss " + std::to_string(boss) + ", seed " + std::to_string(seed));
      GameFixture f(seed);
      Game& g = *f.g;
      g.Win = 1;
      g.Blomax = 1000000;
      g.Bl[1] = boss == 1 ? 2 : 1;
      g.Bl[2] = 3;
      AttemptStart(g);
      WaveStart(g);
      ASSERT_EQ(g.Boss, boss);
      for (int k = 0; k < kTrailCells; ++k) QueueTrail(g, 2, static_cast<float>(k % 30));
      ASSERT_EQ(g.Bbl, kTrailCells);
      bool emptied = false, queued_again = false;
      testing::Watchdog dog(30);
      for (int tick = 1; tick <= 3000 && !queued_again; ++tick) {
        Tick(g);
        dog.Beat();
        ASSERT_EQ(testing::BrokenInvariant(g), "") << "tick " << tick;
        ASSERT_EQ(testing::BrokenGlyph(g), "") << "tick " << tick;
        ASSERT_EQ(testing::BrokenGlyph(g), "") << "tick " << tick;
        if (g.Bbl < kTrailCells) emptied = true;
        if (emptied && g.Bbl > 0) queued_again = true;
      }
      EXPECT_TRUE(emptied);
      EXPECT_TRUE(queued_again);
    }
  }
}

}  // namespace
}  // namespace flipline

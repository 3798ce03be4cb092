// RandGood, a call at a time: the dart shots, the roll-and-drop machine and
// the water drops' flight.
#include "items/drops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/draws.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::CountOf;
using testing::Draws;
using testing::GameFixture;
using testing::ScreenText;

std::vector<int> IndicesOfKind(const Game& g, int kind) {
  std::vector<int> out;
  for (int i = 0; i <= g.br; ++i) {
    if (g.B[i].kind == kind) out.push_back(i);
  }
  return out;
}

std::array<int, 10> DropState(const Game& g) {
  std::array<int, 10> d;
  std::copy(std::begin(g.Gd), std::end(g.Gd), d.begin());
  return d;
}

// --- Dart shots ---------------------------------------------------------

// One shot a call while darts are left: one dart item's five on five
// consecutive ticks, two items' ten on ten.
TEST(Drops, OneDartShotATickWhileDartsAreLeft) {
  for (int darts : {1, 5, 10}) {
    GameFixture f;
    Game& g = *f.g;
    g.Biao = darts;
    std::vector<std::pair<int, int>> seen, want;  // (Biao, dart shots in the table) after each call
    for (int tick = 1; tick <= darts + 3; ++tick) {
      RandGood(g);
      seen.push_back({g.Biao, static_cast<int>(IndicesOfKind(g, -1).size())});
      want.push_back({std::max(darts - tick, 0), std::min(tick, darts)});
    }
    EXPECT_EQ(seen, want) << darts << " darts";
  }
}

// The shot lands on a cell of the 3 x 3 block around the player, the row
// drawn before the column, before the drop machine draws anything.
TEST(Drops, TheDartShotStartsNextToThePlayer) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    g.X = 17.3f;
    g.Y = 6.7f;
    g.Biao = 1;
    g.Gd[1] = 1000;  // a roll that drops nothing and draws nothing
    Draws p(g.rng);
    int row = p(3);
    int column = p(3);
    RandGood(g);
    ASSERT_EQ(g.br, 0) << "seed " << seed;
    const Entity& e = g.B[0];
    EXPECT_EQ(e.kind, Kind::kDartShot);
    EXPECT_EQ(e.x, g.X + row - 1) << "seed " << seed;
    EXPECT_EQ(e.y, g.Y + column - 1) << "seed " << seed;
    EXPECT_EQ(e.live, 1);
    EXPECT_EQ(g.rng, p.state()) << "seed " << seed;
  }
}

// --- The roll-and-drop machine -----------------------------------------

// A pending roll acts on the row drawn with it; an item leaves the machine
// cleared, any roll that drops nothing only wipes the roll, for a new one
// next tick. Neither draws a random number.
TEST(RandGood, EachRollDropsItsItemOrNothing) {
  struct Case {
    int roll;
    int monster_wave;  // kind dropped with Boss 0; kNone: nothing
    int boss_wave;     // kind dropped with a boss present
  } cases[] = {
      {1, Kind::kFireItem, Kind::kFireItem},
      {2, Kind::kWaterItem, Kind::kWaterItem},
      {3, Kind::kWindItem, Kind::kWindItem},
      {4, Kind::kThunderItem, Kind::kThunderItem},
      {5, Kind::kMagnetItem, Kind::kMagnetItem},
      {6, Kind::kNone, Kind::kNone},
      {19, Kind::kNone, Kind::kNone},
      {20, Kind::kBloodItem, Kind::kBloodItem},
      {23, Kind::kBloodItem, Kind::kBloodItem},
      {26, Kind::kBloodItem, Kind::kBloodItem},
      {27, Kind::kNone, Kind::kNone},
      {29, Kind::kNone, Kind::kNone},
      {30, Kind::kExpItem, Kind::kExpItem},
      {36, Kind::kExpItem, Kind::kExpItem},
      {37, Kind::kNone, Kind::kNone},
      {39, Kind::kNone, Kind::kNone},
      {100, Kind::kNone, Kind::kNone},
      {449, Kind::kNone, Kind::kNone},
      {450, Kind::kNone, Kind::kDartItem},  // against a boss only
      {475, Kind::kNone, Kind::kDartItem},
      {500, Kind::kNone, Kind::kDartItem},
      {501, Kind::kNone, Kind::kNone},
      {999, Kind::kNone, Kind::kNone},
      {1000, Kind::kNone, Kind::kNone},
  };
  constexpr int kRow = 13;
  for (const Case& c : cases) {
    for (int boss : {0, 1, 2, 3}) {
      GameFixture f;
      Game& g = *f.g;
      g.Boss = boss;
      std::fill(std::begin(g.Gd), std::end(g.Gd), 7);
      g.Gd[1] = c.roll;
      g.Gd[2] = 0;
      g.Gd[3] = kRow;
      std::uint32_t rng = g.rng;
      RandGood(g);
      int kind = boss == 0 ? c.monster_wave : c.boss_wave;
      std::string what = "roll " + std::to_string(c.roll) + ", Boss " + std::to_string(boss);
      EXPECT_EQ(g.rng, rng) << what;
      if (kind == Kind::kNone) {
        EXPECT_EQ(g.br, -1) << what;
        std::array<int, 10> want = {7, 0, 0, kRow, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(DropState(g), want) << what;
      } else {
        ASSERT_EQ(g.br, 0) << what;
        const Entity& e = g.B[0];
        EXPECT_EQ(e.kind, kind) << what;
        EXPECT_EQ(e.x, static_cast<float>(kRow)) << what;
        EXPECT_EQ(e.y, 29.0f) << what;
        EXPECT_EQ(e.live, 1) << what;
        EXPECT_EQ(DropState(g), (std::array<int, 10>{})) << what;
      }
    }
  }
}

// Rolls 40..69 send five big gems, 70..99 five small ones, on one row, one
// every second tick over nine ticks; then the machine is cleared and rolls
// again on the tenth.
TEST(RandGood, AGemRunSendsFiveGemsOverNineTicks) {
  struct Case {
    int roll, kind;
  } cases[] = {
      {40, Kind::kBigGem},   {55, Kind::kBigGem},   {69, Kind::kBigGem},
      {70, Kind::kSmallGem}, {84, Kind::kSmallGem}, {99, Kind::kSmallGem},
  };
  constexpr int kRow = 17;
  for (const Case& c : cases) {
    for (int boss : {0, 2}) {
      GameFixture f;
      Game& g = *f.g;
      g.Boss = boss;
      g.Gd[1] = c.roll;
      g.Gd[3] = kRow;
      std::uint32_t rng = g.rng;
      std::string what = "roll " + std::to_string(c.roll) + ", Boss " + std::to_string(boss);
      std::vector<int> gem_ticks;
      for (int tick = 1; tick <= 9; ++tick) {
        int before = g.br;
        RandGood(g);
        if (g.br != before) gem_ticks.push_back(tick);
        if (tick < 9) {
          EXPECT_EQ(g.Gd[1], c.roll) << what << ", tick " << tick;
          EXPECT_EQ(g.Gd[2], tick) << what << ", tick " << tick;
          EXPECT_EQ(g.Gd[3], kRow) << what << ", tick " << tick;
        }
      }
      EXPECT_EQ(gem_ticks, (std::vector<int>{1, 3, 5, 7, 9})) << what;
      EXPECT_EQ(IndicesOfKind(g, c.kind), (std::vector<int>{0, 1, 2, 3, 4})) << what;
      for (int i = 0; i <= g.br; ++i) {
        EXPECT_EQ(g.B[i].x, static_cast<float>(kRow)) << what;
        EXPECT_EQ(g.B[i].y, 29.0f) << what;
      }
      EXPECT_EQ(DropState(g), (std::array<int, 10>{})) << what;
      EXPECT_EQ(g.rng, rng) << what;
      // The tenth tick rolls anew.
      Draws p(g.rng);
      int roll = p(1000) + 1;
      int row = p(16) + 8;
      RandGood(g);
      EXPECT_EQ(g.Gd[1], roll) << what;
      EXPECT_EQ(g.Gd[3], row) << what;
      EXPECT_EQ(g.br, 4) << what;
    }
  }
}

// A gem run picked up half-way goes on from its counter.
TEST(RandGood, AGemRunGoesOnFromItsCounter) {
  struct Case {
    int counter;  // Gd[2] before the call
    bool gem;
    int after;  // Gd[2] after the call; 0 with the machine cleared
  } cases[] = {{0, true, 1}, {1, false, 2}, {4, true, 5}, {7, false, 8}, {8, true, 0}};
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Gd[1] = 70;
    g.Gd[2] = c.counter;
    g.Gd[3] = 9;
    RandGood(g);
    EXPECT_EQ(g.br, c.gem ? 0 : -1) << "counter " << c.counter;
    EXPECT_EQ(g.Gd[2], c.after) << "counter " << c.counter;
    EXPECT_EQ(g.Gd[1], c.after == 0 ? 0 : 70) << "counter " << c.counter;
  }
}

// With no roll pending the call draws the roll, then the row, and the
// machine does nothing more that tick, whatever the roll.
TEST(RandGood, ANewRollDrawsTheRollThenTheRowAndDropsNothing) {
  int rolls_that_drop = 0;  // among those drawn here
  for (std::uint32_t seed = 1; seed <= 120; ++seed) {
    for (int boss : {0, 3}) {
      GameFixture f(seed);
      Game& g = *f.g;
      g.Boss = boss;
      Draws p(g.rng);
      int roll = p(1000) + 1;
      int row = p(16) + 8;
      RandGood(g);
      EXPECT_EQ(g.Gd[1], roll) << "seed " << seed;
      EXPECT_EQ(g.Gd[2], 0) << "seed " << seed;
      EXPECT_EQ(g.Gd[3], row) << "seed " << seed;
      EXPECT_EQ(g.br, -1) << "seed " << seed << ", roll " << roll;
      EXPECT_EQ(g.rng, p.state()) << "seed " << seed;
      if (roll <= 99 || (boss != 0 && roll >= 450 && roll <= 500)) ++rolls_that_drop;
    }
  }
  EXPECT_GT(rolls_that_drop, 0);
}

// --- The water drops ----------------------------------------------------

// Each drop is erased in colour 0 (the ground line given back on row 20),
// moves a column right, and is drawn in colour 1 unless it has left the
// field; the colour is 0 again afterwards.
TEST(WaterDrops, EachDropStepsOneColumnRightOrIsSpent) {
  struct Case {
    int slot, row, column;
    bool drawn;  // else the slot is emptied
  } cases[] = {
      {0, 10, 5, true},   {7, 20, 5, true},                       // the ground line comes back behind it
      {19, 1, 12, true},  {3, 27, 12, true}, {4, 28, 12, false},  // below the field: spent on its first step
      {5, 0, 12, false},  {6, 10, 27, true}, {8, 10, 28, false},  // column 29 is never drawn
      {9, 20, 28, false},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Gd[1] = 1000;  // the drop machine stays quiet
    std::string what = "drop at (" + std::to_string(c.row) + ", " + std::to_string(c.column) + ")";
    Color(g, ColorCode::kRed);
    OutAt(g, static_cast<float>(c.row), static_cast<float>(c.column), "XYZ");
    g.I[c.slot][0] = c.row;
    g.I[c.slot][1] = c.column;
    RandGood(g);

    int cc = 2 * c.column;  // console column
    char32_t blank = c.row == 20 ? U'=' : U' ';
    for (int k = 0; k < (c.drawn ? 2 : 3); ++k) {
      EXPECT_EQ(g.scr.At(c.row, cc + k).ch, blank) << what << ", cell " << k;
      EXPECT_EQ(g.scr.At(c.row, cc + k).attr, ColorAttr(ColorCode::kWhite)) << what << ", cell " << k;
    }
    if (c.drawn) {
      EXPECT_EQ(g.I[c.slot][0], c.row) << what;
      EXPECT_EQ(g.I[c.slot][1], c.column + 1) << what;
      const Cell& left = g.scr.At(c.row, cc + 2);
      EXPECT_EQ(left.ch, U'■') << what;
      EXPECT_EQ(left.part, Cell::kLeft) << what;
      EXPECT_EQ(left.attr, ColorAttr(ColorCode::kCyan)) << what;
      EXPECT_EQ(g.scr.At(c.row, cc + 3).part, Cell::kRight) << what;
    } else {
      EXPECT_EQ(g.I[c.slot][0], -1) << what;
      EXPECT_EQ(g.I[c.slot][1], -1) << what;
      EXPECT_EQ(CountOf(ScreenText(g), "■"), 0) << what;
    }
    EXPECT_EQ(g.scr.Attr(), ColorAttr(ColorCode::kWhite)) << what;
    for (int s = 0; s < 20; ++s) {
      if (s == c.slot) continue;
      EXPECT_EQ(g.I[s][0], -1) << what;
      EXPECT_EQ(g.I[s][1], -1) << what;
    }
  }
}

TEST(WaterDrops, TheColourIsWhiteAfterwardsEvenWithNoDrops) {
  GameFixture f;
  Game& g = *f.g;
  g.Gd[1] = 1000;
  Color(g, ColorCode::kRed);
  std::string before = ScreenText(g);
  RandGood(g);
  EXPECT_EQ(g.scr.Attr(), ColorAttr(ColorCode::kWhite));
  EXPECT_EQ(ScreenText(g), before);
}

// All twenty slots move in the one call; a drop flies on until column 28.
TEST(WaterDrops, EveryDropOfTheRingMovesEachTick) {
  GameFixture f;
  Game& g = *f.g;
  g.Gd[1] = 1000;
  for (int s = 0; s < 20; ++s) {
    g.I[s][0] = s + 2;
    g.I[s][1] = 26;
  }
  RandGood(g);
  for (int s = 0; s < 20; ++s) {
    EXPECT_EQ(g.I[s][1], 27) << "slot " << s;
  }
  g.Gd[1] = 1000;
  RandGood(g);
  for (int s = 0; s < 20; ++s) {
    EXPECT_EQ(g.I[s][1], 28) << "slot " << s;
  }
  EXPECT_EQ(CountOf(ScreenText(g), "■"), 20);
  g.Gd[1] = 1000;
  RandGood(g);
  for (int s = 0; s < 20; ++s) {
    EXPECT_EQ(g.I[s][0], -1) << "slot " << s;
  }
  EXPECT_EQ(CountOf(ScreenText(g), "■"), 0);
}

}  // namespace
}  // namespace flipline

/*
 * Checks the spawner's three entry points: Guai makes one record of a family at a given row,
 * CpGuai copies a given pose into a new record, and MesGuai rolls against a divisor and, on a roll
 * of 0, draws an argument and passes it to Guai. Each case starts from a fresh or cleared table
 * and a known generator state. A Draws copy of that state replays the expected draws, so both the
 * record's fields and the final rng can be compared exactly. A new record goes into slot br + 1,
 * br moves up to it, bl is never moved, and a full table refuses every creation.
 */
#include "monsters/spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "state/kinds.h"
#include "state/state.h"
#include "support/draws.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

using testing::After;
using testing::Draws;
using testing::StateGiving;

// Every field of a record, for exact comparison (floats to the last bit).
auto Fields(const Entity& e) {
  // hit is widened to int so this tuple compares element for element with Record's all-int tail.
  return std::make_tuple(e.x, e.y, e.vx, e.vy, e.kind, e.tag, e.count, e.var, e.live, int{e.hit});
}
// The shape every fresh record is expected to have: count and var 0, live 1, hit 0, with only
// pose, kind and tag chosen by the caller.
auto Record(float x, float y, float vx, float vy, int kind, int tag = 0) {
  return std::make_tuple(x, y, vx, vy, kind, tag, 0, 0, 1, 0);
}
// Used on the slot after the new record, to show that exactly one slot was written.
bool IsZero(const Entity& e) { return Fields(e) == std::make_tuple(0.f, 0.f, 0.f, 0.f, 0, 0, 0, 0, 0, 0); }

// The floater's row speed: a thirtieth step from -10/30 to 10/30, worked out
// in double and kept as float; a roll of 0 out of 50 makes it fly level.
float FloaterSpeed(int r21, int r50) { return r50 == 0 ? 0.0f : static_cast<float>((r21 - 10) / 30.0); }

// Fixed families take n as the row (x) unchanged, even off the field, and always start in column
// 29 with a column speed of 1.
TEST(Guai, FixedFamiliesStartAtTheRightEdgeWithTheirValues) {
  struct Case {
    int family, n, kind;
    float vx;
    int tag;
  } cases[] = {
      {Kind::kDartItem, 12, Kind::kDartItem, 0, 12},
      {Kind::kFireItem, 14, Kind::kFireItem, -1, 14},  // the power-up boxes start rising
      {Kind::kWaterItem, 9, Kind::kWaterItem, -1, 9},
      {Kind::kWindItem, 22, Kind::kWindItem, -1, 22},
      {Kind::kThunderItem, 17, Kind::kThunderItem, -1, 17},
      {Kind::kMagnetItem, 25, Kind::kMagnetItem, -1, 25},
      {Kind::kBloodItem, 11, Kind::kBloodItem, 0, 11},
      {Kind::kExpItem, 19, Kind::kExpItem, 0, 19},
      {Kind::kBigGem, 13, Kind::kBigGem, 0, 13},
      {Kind::kSmallGem, 24, Kind::kSmallGem, 0, 24},
      {Family::kChargers, 15, Kind::kCharger, 0, 0},
      {Family::kSpinners, 18, Kind::kSpinner, 0, 0},
      {Family::kTurrets, 21, Kind::kTurret, 0, 0},
      {Family::kTrackingTurrets, 25, Kind::kTrackingTurret, 0, 0},
      {Family::kChargers, 31, Kind::kCharger, 0, 0},  // rows off the field are kept as asked
      {Family::kTurrets, 3, Kind::kTurret, 0, 0},
      {Family::kSpinners, -4, Kind::kSpinner, 0, 0},
  };
  for (const Case& c : cases) {
    GameFixture f(77);
    Game& g = *f.g;
    // With br at 6 the record must land in slot 7, and bl must stay at 3 afterwards.
    g.bl = 3;
    g.br = 6;
    // Saved so that the test can show that no draw was taken.
    const std::uint32_t rng = g.rng;
    Guai(g, c.family, c.n);
    ASSERT_EQ(g.br, 7) << "family " << c.family;
    // The item kinds also copy n into tag; the monster families leave tag at 0.
    EXPECT_EQ(Fields(g.B[7]), Record(static_cast<float>(c.n), 29, c.vx, 1, c.kind, c.tag)) << "family " << c.family;
    EXPECT_TRUE(IsZero(g.B[8])) << "family " << c.family;
    EXPECT_EQ(g.bl, 3) << "family " << c.family;
    EXPECT_EQ(g.rng, rng) << "family " << c.family << " has nothing random";
  }
}

TEST(Guai, DartShotLandsOnOneOfTheNineCellsAroundThePlayer) {
  std::set<std::pair<int, int>> seen;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    g.X = 18.5f;
    g.Y = 6.25f;
    Draws d{g.rng};
    // The order matters: the row offset is drawn first, then the column. Each is 0..2, so dr = 0,
    // dc = 2 puts the shot at (17.5, 7.25).
    const int dr = d(3), dc = d(3);                              // the row first, then the column
    // The argument ranges widely across seeds to show that it has no effect on the result.
    Guai(g, Kind::kDartShot, static_cast<int>(seed) * 7 - 500);  // the argument plays no part
    ASSERT_EQ(g.br, 0);
    EXPECT_EQ(Fields(g.B[0]), Record(18.5f + dr - 1, 6.25f + dc - 1, 0, 0, Kind::kDartShot)) << "seed " << seed;
    EXPECT_EQ(g.rng, d.state()) << "seed " << seed;
    seen.insert({dr, dc});
  }
  // Over 200 seeds, all nine offset pairs turn up, so no cell around the player is left out.
  EXPECT_EQ(seen.size(), 9u);
}

TEST(Guai, FloaterClampsItsRowTo5Through30) {
  struct Case {
    int n, row;
  } cases[] = {
      {INT_MIN, 5}, {-20, 5}, {3, 5},   {4, 5},   {5, 5},   {6, 6},   {10, 10},      {12, 12},
      {24, 24},     {26, 26}, {29, 29}, {30, 30}, {31, 30}, {54, 30}, {INT_MAX, 30},
  };
  for (const Case& c : cases) {
    GameFixture f(4242);
    Game& g = *f.g;
    Draws d{g.rng};
    const int r21 = d(21), r50 = d(50);  // column 29 on these rows: no column draw
    Guai(g, Family::kFloaters, c.n);
    ASSERT_EQ(g.br, 0) << "n " << c.n;
    // Out-of-range rows are clamped, not refused: INT_MIN gives row 5 and INT_MAX gives row 30.
    // The column speed is always 0.8.
    EXPECT_EQ(Fields(g.B[0]), Record(static_cast<float>(c.row), 29, FloaterSpeed(r21, r50), 0.8f, Kind::kFloater))
        << "n " << c.n;
    // Exactly two draws, the speed step and the level roll, are consumed on these rows.
    EXPECT_EQ(g.rng, d.state()) << "n " << c.n;
  }
}

TEST(Guai, FloaterDrawsColumnOnRows11And25ThenSpeedThenTheLevelRoll) {
  std::set<int> columns;
  std::set<int> speeds;
  int level = 0;
  GameFixture f;
  Game& g = *f.g;
  for (int n : {11, 25, 17}) {
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
      ClearTable(g);
      // Multiplying the seed spreads the 3000 starting states over the generator's range.
      g.rng = seed * 2654435761u;
      Draws d{g.rng};
      // Rows 11 and 25 first draw a column 29 - d(20), which gives 10..29. Row 17 keeps column 29
      // and makes no column draw.
      const int column = n == 17 ? 29 : 29 - d(20);
      const int r21 = d(21), r50 = d(50);
      Guai(g, Family::kFloaters, n);
      ASSERT_EQ(g.br, 0);
      ASSERT_EQ(Fields(g.B[0]),
                Record(static_cast<float>(n), static_cast<float>(column), FloaterSpeed(r21, r50), 0.8f, Kind::kFloater))
          << "row " << n << " seed " << seed;
      ASSERT_EQ(g.rng, d.state()) << "row " << n << " seed " << seed;
      if (n != 17) columns.insert(column);
      if (r50 != 0) speeds.insert(r21);
      // Counts the cases where the roll discarded a nonzero step. This separates the level roll
      // from the step r21 = 10, which is already level.
      if (r50 == 0 && r21 != 10) ++level;
    }
  }
  EXPECT_EQ(columns.size(), 20u);  // 10..29
  EXPECT_EQ(*columns.begin(), 10);
  EXPECT_EQ(speeds.size(), 21u);  // every step from -10/30 to 10/30
  EXPECT_GT(level, 0);            // the roll zeroed a speed that was not already 0
}

TEST(Guai, FamiliesOutsideTheTableCreateNothing) {
  for (int family : {5, 6, 7, 50, INT_MAX, -12, -13, -100, INT_MIN}) {
    GameFixture f;
    Game& g = *f.g;
    // With br at 2, any stray write would land in slot 3.
    g.br = 2;
    Guai(g, family, 15);
    EXPECT_EQ(g.br, 2) << "family " << family;
    EXPECT_TRUE(IsZero(g.B[3])) << "family " << family;
  }
}

TEST(CpGuai, TypesMakeTheirKindsWithExactlyTheGivenPlaceAndSpeeds) {
  struct Case {
    int type, kind;
    float x, y, vx, vy;
  } cases[] = {
      {Family::kFloaters, Kind::kFloater, 12.3f, 27.7f, -0.35f, 0.45f},
      {Family::kBombs, Kind::kBomb, 9.1f, 17.25f, 1.3f, -0.7f},
      {Family::kBouncingBombs, Kind::kBouncingBomb, 25.0f, 3.5f, -2.25f, 0.1f},
      {Family::kReturningBombs, Kind::kReturningBomb, 14.6f, 21.9f, 0.0f, 1.7f},
  };
  for (const Case& c : cases) {
    GameFixture f(9);
    Game& g = *f.g;
    g.br = 4;
    // CpGuai draws nothing, so rng must come back unchanged.
    const std::uint32_t rng = g.rng;
    CpGuai(g, c.type, c.x, c.y, c.vx, c.vy);
    ASSERT_EQ(g.br, 5) << "type " << c.type;
    EXPECT_EQ(Fields(g.B[5]), Record(c.x, c.y, c.vx, c.vy, c.kind)) << "type " << c.type;
    EXPECT_TRUE(IsZero(g.B[6])) << "type " << c.type;
    EXPECT_EQ(g.rng, rng) << "type " << c.type;
  }
}

TEST(CpGuai, OtherTypesCreateNothing) {
  // None of these types is one of the four that CpGuai maps to a kind, so br stays where it was.
  for (int type : {-1, 0, 1, 2, 3, 5, 9, 10, 12}) {
    GameFixture f;
    Game& g = *f.g;
    g.br = 4;
    CpGuai(g, type, 10, 29, 0.5f, 0.5f);
    EXPECT_EQ(g.br, 4) << "type " << type;
    EXPECT_TRUE(IsZero(g.B[5])) << "type " << type;
  }
}

TEST(Spawner, AFullTableRefusesEveryCreationAndWritesNothing) {
  constexpr int kLast = kEntityCapacity - 1;
  GameFixture f;
  Game& g = *f.g;
  g.bl = kLast - 10;
  g.br = kLast;
  // A distinctive record in the last slot shows whether any refused call overwrote it.
  g.B[kLast] = Entity{7.5f, 12.0f, 0.25f, 1.0f, Kind::kSpinner, 0, 33, 1, 1, 0};
  const auto last = Fields(g.B[kLast]);
  auto untouched = [&](const char* what, int arg) {
    EXPECT_EQ(g.br, kLast) << what << " " << arg;
    EXPECT_EQ(g.bl, kLast - 10) << what << " " << arg;
    EXPECT_EQ(Fields(g.B[kLast]), last) << what << " " << arg;
  };
  for (int family :
       std::initializer_list<int>{Kind::kDartShot, Kind::kDartItem, Kind::kFireItem, Kind::kWindItem, Kind::kBloodItem,
                                  Kind::kExpItem, Kind::kBigGem, Kind::kSmallGem, Family::kChargers, Family::kSpinners,
                                  Family::kTurrets, Family::kTrackingTurrets, Family::kFloaters}) {
    for (int n : {11, 15, 25}) {
      Guai(g, family, n);
      untouched("Guai", family);
    }
  }
  for (int type : {Family::kFloaters, Family::kBombs, Family::kBouncingBombs, Family::kReturningBombs}) {
    CpGuai(g, type, 10, 29, 0.5f, 0.5f);
    untouched("CpGuai", type);
  }
  // A divisor of 1 always rolls 0, so each of these calls would create a record if the table had
  // room.
  for (int type :
       {Family::kChargers, Family::kSpinners, Family::kTurrets, Family::kTrackingTurrets, Family::kFloaters}) {
    MesGuai(g, type, 1);
    untouched("MesGuai", type);
  }
}

TEST(MesGuai, AFailedRollDrawsOnceAndCreatesNothing) {
  GameFixture f;
  Game& g = *f.g;
  for (int type : {0, 1, 2, 3, 4, 5}) {
    for (int d : {2, 4, 5, 10, 14, 20, 30}) {
      // Multiples of d are skipped, so the roll always fails. StateGiving(v) sets a state whose
      // next draw is v.
      for (int v = 1; v < 3 * d; ++v) {
        if (v % d == 0) continue;
        ClearTable(g);
        g.rng = StateGiving(v);
        MesGuai(g, type, d);
        // After ClearTable, br is -1, the empty table.
        EXPECT_EQ(g.br, -1) << "type " << type << " d " << d << " draw " << v;
        // A failed roll consumes exactly one draw and no argument draw.
        EXPECT_EQ(g.rng, After(StateGiving(v), 1)) << "type " << type << " d " << d << " draw " << v;
      }
    }
  }
}

// A roll of 0 draws the argument and hands it to Guai with the same family:
// the record and the generator end as a Guai call with that argument leaves them.
TEST(MesGuai, ARollOfZeroCallsGuaiWithTheDrawnArgument) {
  // a runs MesGuai and b runs Guai directly, and both must end with the same record and state.
  GameFixture a, b;
  for (int type : {0, 1, 2, 3, 4}) {
    for (int d : {1, 4, 5, 10, 30}) {
      // k * d stays below 32768 so that the roll is a value the generator can produce, while still
      // being 0 modulo d.
      for (int k = 0; k * d < 32768 && k < 40; ++k) {
        const std::uint32_t start = StateGiving(k * d);
        Draws draws{start};
        draws.Raw();  // the roll, 0 modulo d
        // The argument rule per type: spinners 10 + 2 * d(8) (a draw of 3 gives row 16), floaters
        // d(75) - 20, and every other type 10 + d(16).
        const int arg = type == Family::kSpinners   ? 10 + 2 * draws(8)
                        : type == Family::kFloaters ? draws(75) - 20
                                                    : 10 + draws(16);
        ClearTable(*a.g);
        ClearTable(*b.g);
        a.g->rng = start;
        // b starts after the roll and the argument draw, so Guai's own draws (a floater's speed,
        // for example) line up with a's.
        b.g->rng = draws.state();
        MesGuai(*a.g, type, d);
        Guai(*b.g, type, arg);
        ASSERT_EQ(a.g->br, 0) << "type " << type << " d " << d << " k " << k;
        EXPECT_EQ(Fields(a.g->B[0]), Fields(b.g->B[0])) << "type " << type << " d " << d << " k " << k;
        EXPECT_EQ(a.g->rng, b.g->rng) << "type " << type << " d " << d << " k " << k;
      }
    }
  }
}

TEST(MesGuai, ArgumentsCoverTheirRangesOverEveryGeneratorValue) {
  struct Case {
    int type, kind;
    std::set<int> rows;
  };
  std::set<int> even, ten_to_25, five_to_30;
  for (int r = 10; r <= 24; r += 2) even.insert(r);
  for (int r = 10; r <= 25; ++r) ten_to_25.insert(r);
  for (int r = 5; r <= 30; ++r) five_to_30.insert(r);
  const Case cases[] = {
      {Family::kChargers, Kind::kCharger, ten_to_25},  {Family::kSpinners, Kind::kSpinner, even},
      {Family::kTurrets, Kind::kTurret, ten_to_25},    {Family::kTrackingTurrets, Kind::kTrackingTurret, ten_to_25},
      {Family::kFloaters, Kind::kFloater, five_to_30},
  };
  GameFixture f;
  Game& g = *f.g;
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int v = 0; v < 32768; ++v) {
      ClearTable(g);
      g.rng = StateGiving(v, 1);  // the roll of 1 in 1 first, then v for the argument
      MesGuai(g, c.type, 1);
      ASSERT_EQ(g.br, 0) << "type " << c.type << " value " << v;
      // For example, a floater with v = 100 gives 100 % 75 - 20 = 5, so row 5. A charger with v =
      // 37 gives 10 + 5 = 15.
      const int want = c.type == Family::kSpinners   ? 10 + 2 * (v % 8)
                       : c.type == Family::kFloaters ? std::clamp(v % 75 - 20, 5, 30)
                                                     : 10 + v % 16;
      ASSERT_EQ(g.B[0].kind, c.kind) << "type " << c.type << " value " << v;
      ASSERT_EQ(g.B[0].x, static_cast<float>(want)) << "type " << c.type << " value " << v;
      seen.insert(want);
    }
    // Set equality shows that every row in the range is reached and that no row outside it
    // appears.
    EXPECT_EQ(seen, c.rows) << "type " << c.type;
  }
}

TEST(MesGuai, FloaterArgumentsPileUpOnRows5And30) {
  std::map<int, int> rows;
  for (int v = 0; v < 75; ++v) {  // each of the 75 arguments -20..54 once
    GameFixture f;
    Game& g = *f.g;
    g.rng = StateGiving(v, 1);
    MesGuai(g, Family::kFloaters, 1);
    ASSERT_EQ(g.br, 0);
    ++rows[static_cast<int>(g.B[0].x)];
  }
  EXPECT_EQ(rows[5], 26);  // -20..4, and 5 itself
  // Arguments 30..54, 25 of them, all clamp to 30.
  EXPECT_EQ(rows[30], 25);
  for (int r = 6; r <= 29; ++r) EXPECT_EQ(rows[r], 1) << "row " << r;
  // Rows 5 through 30 are 26 distinct values, with each row from 6 to 29 hit once.
  EXPECT_EQ(rows.size(), 26u);
}

TEST(MesGuai, TypesAbove4CreateNothingAndDrawOnlyTheRoll) {
  for (int type : {5, 6, 8, 11, 100}) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
      GameFixture f(seed);
      Game& g = *f.g;
      MesGuai(g, type, 1);
      EXPECT_EQ(g.br, -1) << "type " << type;
      // With a divisor of 1 the roll succeeds, yet only that single draw is taken and nothing is
      // made.
      EXPECT_EQ(g.rng, After(seed, 1)) << "type " << type;
    }
  }
}

// Every type up to 3 other than 1 takes a row 10..25, the families below 0
// (the items and the dart shot) too.
TEST(MesGuai, TypesBelowZeroTakeARow10To25) {
  for (int type : {Kind::kFireItem, Kind::kBloodItem, Kind::kSmallGem}) {
    for (int v : {0, 7, 15}) {
      GameFixture f;
      Game& g = *f.g;
      g.rng = StateGiving(v, 1);
      MesGuai(g, type, 1);
      ASSERT_EQ(g.br, 0) << "type " << type << " value " << v;
      EXPECT_EQ(g.B[0].kind, type) << "type " << type;
      // The drawn row goes into both x and tag, as Guai does for items. For example, v = 7 gives
      // 17.
      EXPECT_EQ(g.B[0].x, static_cast<float>(10 + v)) << "type " << type;
      EXPECT_EQ(g.B[0].tag, 10 + v) << "type " << type;
    }
  }
}

}  // namespace
}  // namespace flipline

/*
 * Tests NorGuai, the per-tick wave timetable that appends monster records to g.B and raises g.br,
 * the index of the last record. Tick runs one tick and slices off only the records that tick
 * added; Monsters cuts them down to kind and row, and Flights to exact place and speeds.
 * CheckTimetable checks listed ticks against expected monsters and checks that every tick of the
 * quiet spans leaves g.br unchanged. Tests that involve random draws replay the expected draws on
 * a Draws copy of the generator state. They then compare the game's rng with it, so both the
 * values and the number of draws are checked.
 */
#include "monsters/waves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "monsters/spawner.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/draws.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

using testing::Draws;
using testing::StateGiving;

// A monster as the timetables place it: its kind and its row.
using Made = std::pair<int, float>;
using Mades = std::vector<Made>;

// Builds one kind at several rows, keeping the given order; the row is stored as a float because
// it is compared with the record's x.
Mades Of(int kind, std::initializer_list<int> rows) {
  Mades m;
  for (int r : rows) m.push_back({kind, static_cast<float>(r)});
  return m;
}
// Takes a by value and appends b, so T3({15}) + T2({17, 19}) expects the tracking turret before
// the two plain turrets.
Mades operator+(Mades a, const Mades& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The records tick t of the pattern appended, in table order.
std::vector<Entity> Tick(Game& g, int pattern, int t) {
  // New records start at old + 1. With an empty table g.br is -1, so the slice starts at 0. For
  // example, with old = 2, a tick that adds three records leaves g.br = 5 and the slice is B[3] to
  // B[5].
  const int old = g.br;
  NorGuai(g, pattern, t);
  return {g.B.begin() + old + 1, g.B.begin() + g.br + 1};
}
// Keeps only kind and x, since x is the row the timetables place a monster on; y and speeds are
// left to other tests.
Mades Monsters(Game& g, int pattern, int t) {
  Mades m;
  for (const Entity& e : Tick(g, pattern, t)) m.push_back({e.kind, e.x});
  return m;
}

// A floater's place and speeds, to the last bit.
using Flight = std::tuple<int, float, float, float, float>;
// Tuple equality compares floats exactly, so expected speeds must be built with the same float or
// double arithmetic as the spawner.
std::vector<Flight> Flights(const std::vector<Entity>& made) {
  std::vector<Flight> f;
  for (const Entity& e : made) f.push_back({e.kind, e.x, e.y, e.vx, e.vy});
  return f;
}
Flight Floater(float x, float y, float vx, float vy) { return {Kind::kFloater, x, y, vx, vy}; }

// One expected tick: the monsters it must add, in table order; an empty want asserts the tick adds
// nothing.
struct Case {
  int t;
  Mades want;
};
// Both ends are inclusive, as the loop in CheckTimetable runs t from from to to.
struct Span {
  int from, to;
};

// Each listed tick makes exactly its monsters; every tick of the quiet spans
// makes none.
void CheckTimetable(int pattern, const std::vector<Case>& cases, const std::vector<Span>& quiet) {
  // One game serves every case and span, so its rng and g.br carry over. Ticks are visited in list
  // order, cases first and then spans, not in time order.
  GameFixture f;
  Game& g = *f.g;
  for (const Case& c : cases) EXPECT_EQ(Monsters(g, pattern, c.t), c.want) << "pattern " << pattern << " tick " << c.t;
  for (const Span& s : quiet) {
    for (int t = s.from; t <= s.to; ++t) {
      // Only the count is compared, so a quiet tick that draws from rng without making anything
      // would still pass here.
      const int br = g.br;
      NorGuai(g, pattern, t);
      EXPECT_EQ(g.br, br) << "pattern " << pattern << " tick " << t;
    }
  }
}

TEST(NorGuai, Pattern1ChargersAtTheirTicks) {
  auto C = [](std::initializer_list<int> rows) { return Of(Kind::kCharger, rows); };
  // The span 1301 to 1400 shows that the timetable stays silent after the random stretch that ends
  // at tick 1300.
  CheckTimetable(1,
                 {
                     {1, C({15, 17, 19})},
                     {21, C({21, 23, 25})},
                     {41, C({15, 17, 19})},
                     {61, C({21, 23, 25})},
                     {81, C({11, 13, 15, 17, 19})},
                     {101, C({17, 19, 21, 23, 25})},
                     {121, C({15, 17, 19, 21, 23})},
                     {141, C({17, 19, 21, 23, 25})},
                     {150, {}},
                     {160, C({15})},  // staircase down
                     {165, {}},
                     {170, C({16})},
                     {260, C({25})},
                     {261, {}},
                     {270, C({25})},  // and back up
                     {280, C({24})},
                     {370, C({15})},
                     {380, {}},
                     {450, {}},
                     {460, C({9, 10, 11})},  // the sliding block
                     {465, {}},
                     {560, C({19, 20, 21})},
                     {570, C({21, 20, 19})},
                     {670, C({11, 10, 9})},
                     {680, {}},
                     {750, {}},
                     {760, C({10, 11, 27, 28})},  // two crossing pairs
                     {765, {}},
                     {860, C({20, 21, 17, 18})},
                     {960, C({30, 31, 7, 8})},
                     {970, {}},
                 },
                 {{2, 20},
                  {22, 40},
                  {42, 60},
                  {62, 80},
                  {82, 100},
                  {102, 120},
                  {122, 140},
                  {142, 159},
                  {371, 459},
                  {671, 759},
                  {961, 999},
                  {1301, 1400}});
}

TEST(NorGuai, Pattern2SpinnersAtTheirTicks) {
  auto S = [](std::initializer_list<int> rows) { return Of(Kind::kSpinner, rows); };
  std::vector<Span> quiet = {{182, 200}, {301, 350}, {451, 460}, {962, 999}, {1301, 1400}};
  // Walls fall every 30 ticks from 1 to 181. The first span is 2 to 30 and the last one added is
  // 152 to 180, leaving 182 onward to the span above.
  for (int t = 2; t < 182; t += 30) quiet.push_back({t, t + 28});  // between the walls
  CheckTimetable(2,
                 {
                     {201, S({18})},
                     {211, S({18})},  // a wall tick by its remainder, past the walls' window
                     {216, S({18})},
                     {220, {}},
                     {221, {}},
                     {225, S({19})},  // sloping down
                     {232, S({20})},
                     {295, S({33})},
                     {300, {}},
                     {302, {}},
                     {346, {}},
                     {351, S({22})},
                     {366, S({22})},
                     {371, {}},
                     {372, S({22})},  // sloping up
                     {449, S({7})},
                     {456, {}},
                     {461, S({13, 17, 21})},
                     {481, S({17, 21, 25})},
                     {501, S({13, 17, 21})},
                     {521, S({17, 21, 25})},
                     {541, S({13, 17, 21})},
                     {551, {}},
                     {561, S({17, 21, 25, 19})},  // the triple first, then the first of the pair of lines
                     {571, S({21})},
                     {581, S({19})},
                     {601, S({20})},
                     {796, {}},
                     {801, S({25})},
                     {811, S({15, 20})},
                     {826, S({20})},
                     {841, S({26, 20})},
                     {851, S({14})},
                     {861, S({26})},
                     {871, S({20})},
                     {881, {}},
                     {961, S({20})},
                     {976, {}},
                 },
                 quiet);
}

TEST(NorGuai, Pattern2WallLeavesOneGapNeverAtRow13) {
  for (int t = 1; t <= 181; t += 30) {
    for (int v = 0; v < 8; ++v) {
      GameFixture f;
      Game& g = *f.g;
      // StateGiving(v) sets the generator so that the wall's single draw yields v, letting each
      // gap choice be forced.
      g.rng = StateGiving(v);
      // Rows are 9, 13, 17 and 21, and the gap is index v % 4, except that index 1 maps to 0. So v
      // = 5 leaves out row 9 and v = 6 leaves out row 21, and row 13 always stays.
      const int gap = v % 4 == 1 ? 0 : v % 4;
      Mades want;
      for (int i = 0; i < 4; ++i) {
        if (i != gap) want.push_back({Kind::kSpinner, static_cast<float>(9 + 4 * i)});
      }
      const Mades made = Monsters(g, 2, t);
      EXPECT_EQ(made, want) << "tick " << t << " draw " << v;
      EXPECT_NE(std::find(made.begin(), made.end(), Made{Kind::kSpinner, 13.0f}), made.end()) << "tick " << t;
      // Replays exactly one raw draw from the same start, so the rng check below proves a wall
      // consumes one draw and no more.
      Draws d{StateGiving(v)};
      d.Raw();
      EXPECT_EQ(g.rng, d.state()) << "one draw a wall, tick " << t;
    }
  }
}

TEST(NorGuai, Pattern3TurretsAtTheirTicks) {
  auto T2 = [](std::initializer_list<int> rows) { return Of(Kind::kTurret, rows); };
  auto T3 = [](std::initializer_list<int> rows) { return Of(Kind::kTrackingTurret, rows); };
  // Order inside a tick matters: ticks 1 and 61 place the tracking turret first, while 31 and 91
  // place it last.
  CheckTimetable(3,
                 {
                     {1, T3({15}) + T2({17, 19})},
                     {31, T2({21, 23}) + T3({25})},
                     {61, T3({15}) + T2({17, 19})},
                     {91, T2({21, 23}) + T3({25})},
                     {110, {}},
                     {120, T2({15})},
                     {125, {}},
                     {220, T2({25})},
                     {240, T2({25})},
                     {340, T2({15})},
                     {360, T2({15, 25})},
                     {370, {}},
                     {380, T2({17, 23})},
                     {460, T2({25, 15})},
                     {470, {}},
                     {480, T3({15, 25})},
                     {500, T3({17, 23})},
                     {580, T3({25, 15})},
                     {590, {}},
                     {600, T3({10, 13, 16, 19, 22})},
                     {610, {}},
                     {630, T3({10, 13, 16, 19, 22})},
                     {720, T3({10, 13, 16, 19, 22})},
                 },
                 {{2, 30},
                  {32, 60},
                  {62, 90},
                  {92, 119},
                  {221, 239},
                  {341, 359},
                  {461, 479},
                  {581, 599},
                  {980, 999},
                  {1301, 1400}});
}

TEST(NorGuai, Pattern3AimsAtThePlayersRowTruncated) {
  struct Row {
    float X;
    int row;
  } rows[] = {{18.0f, 18}, {22.0f, 22}, {16.7f, 16}, {9.99f, 9}, {24.5f, 24}, {-1.5f, -1}};
  const int aimed[] = {840, 860, 880, 900, 910, 920, 950, 970};
  const int idle[] = {830, 850, 870, 890, 905, 909, 915, 975, 980, 990};
  for (const Row& r : rows) {
    GameFixture f;
    Game& g = *f.g;
    g.X = r.X;
    // The same game is reused across the three loops, so ticks 750 to 839 must stay empty before
    // the aimed ticks are checked.
    for (int t = 750; t < 840; ++t) EXPECT_EQ(Monsters(g, 3, t), Mades{}) << "X " << r.X << " tick " << t;
    for (int t : aimed) EXPECT_EQ(Monsters(g, 3, t), Of(Kind::kTurret, {r.row})) << "X " << r.X << " tick " << t;
    for (int t : idle) EXPECT_EQ(Monsters(g, 3, t), Mades{}) << "X " << r.X << " tick " << t;
  }
}

TEST(NorGuai, Pattern4FixedFloatersAtTheirTicks) {
  struct FloaterCase {
    int t;
    std::vector<Flight> want;
  } cases[] = {
      {1, {Floater(10, 29, -0.4f, 0.7f), Floater(14, 29, -0.2f, 0.7f), Floater(21, 29, 0, 0.65f)}},
      {41, {Floater(10, 29, -0.2f, 0.7f), Floater(14, 29, -0.1f, 0.7f), Floater(18, 29, 0, 0.65f)}},
      {81,
       {Floater(5, 20, -0.4f, 0.35f), Floater(10, 29, -0.4f, 0.7f), Floater(14, 29, -0.2f, 0.7f),
        Floater(30, 20, 0.25f, 0.4f), Floater(21, 29, 0, 0.65f)}},
      {121,
       {Floater(5, 20, -0.2f, 0.35f), Floater(10, 29, -0.2f, 0.7f), Floater(14, 29, -0.1f, 0.7f),
        Floater(30, 20, 0.4f, 0.4f), Floater(18, 29, 0, 0.65f)}},
      {161,
       {Floater(10, 29, -0.4f, 0.7f), Floater(14, 29, -0.2f, 0.7f), Floater(21, 29, 0, 0.6f),
        Floater(10, 29, -0.2f, 0.7f), Floater(14, 29, -0.1f, 0.7f), Floater(18, 29, 0, 0.65f)}},
      {200, {}},
      {521, {}},
      {536, {}},
      {541, {Floater(5, 8, -2, 0.2f)}},  // dropping near the player
      {556, {Floater(5, 8, -2, 0.2f)}},
      {561, {Floater(5, 8, -2, 0.2f)}},
      {565, {}},
      {566, {}},
      {586, {}},
      {591, {Floater(30, 8, 1.5f, 0.2f)}},  // rising
      {611, {Floater(30, 8, 1.5f, 0.2f)}},
      {615, {}},
      {616, {}},
      {641, {Floater(5, 8, -1.5f, 0.3f)}},
      {661, {Floater(5, 8, -1.5f, 0.3f)}},
      {666, {}},
      {691, {Floater(30, 8, 2, 0.3f)}},
      {711, {Floater(30, 8, 2, 0.3f)}},
      {715, {}},
      {716, {}},
      {741, {}},
      {961, {}},
      {981, {}},
  };
  GameFixture f;
  Game& g = *f.g;
  // Floats are compared to the last bit, so a spawn speed like 0.65f must come out exactly as
  // written.
  for (const FloaterCase& c : cases) EXPECT_EQ(Flights(Tick(g, 4, c.t)), c.want) << "tick " << c.t;
  // These ticks run after the cases on the same game, so any leftover state from the fixed ticks
  // still applies here.
  for (Span s : {Span{2, 40}, Span{42, 80}, Span{82, 120}, Span{122, 160}, Span{162, 200}, Span{482, 540},
                 Span{566, 590}, Span{616, 640}, Span{666, 690}, Span{716, 760}, Span{942, 999}, Span{1301, 1400}}) {
    for (int t = s.from; t <= s.to; ++t) EXPECT_TRUE(Tick(g, 4, t).empty()) << "tick " << t;
  }
}

// Five rows from 10 down to 22, each with its own speed 0.5 + R(50)/80.
TEST(NorGuai, Pattern4RainSpeedsEachRowApart) {
  // Rain ticks are 201, 241 and so on up to 481, eight in all, each tried under 40 seeds.
  for (int t = 201; t <= 481; t += 40) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      GameFixture f(seed);
      Game& g = *f.g;
      // Copies the state before the tick, so d's draws run in step with the spawner's own draws.
      Draws d{g.rng};
      std::vector<Flight> want;
      for (int i = 1; i <= 5; ++i) {
        // Rows are 3i + 7, that is 10, 13, 16, 19 and 22. Each speed is computed in double and
        // then cast to float, to match the spawner bit for bit.
        want.push_back(Floater(static_cast<float>(3 * i + 7), 29, 0, static_cast<float>(d(50) / 80.0 + 0.5)));
      }
      EXPECT_EQ(Flights(Tick(g, 4, t)), want) << "tick " << t << " seed " << seed;
      // After five draws both states must agree, so the rain makes no extra or hidden draws.
      EXPECT_EQ(g.rng, d.state()) << "tick " << t << " seed " << seed;
    }
  }
}

// One floater in each band 12-14, 17-19, 22-24; its speed is drawn before its row.
TEST(NorGuai, Pattern4BandsDrawTheSpeedBeforeTheRow) {
  // Band ticks are 761, 781 and so on up to 941, ten in all.
  for (int t = 761; t <= 941; t += 20) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      GameFixture f(seed);
      Game& g = *f.g;
      Draws d{g.rng};
      std::vector<Flight> want;
      for (int i = 1; i <= 3; ++i) {
        const float s = static_cast<float>(d(50) / 200.0 + 0.5);
        // The row is drawn after the speed in the same floater. If the spawner drew them in the
        // other order, both values would shift and the test would fail.
        const int row = 5 * i + 7 + d(3);
        want.push_back(Floater(static_cast<float>(row), 29, 0, s));
      }
      EXPECT_EQ(Flights(Tick(g, 4, t)), want) << "tick " << t << " seed " << seed;
      EXPECT_EQ(g.rng, d.state()) << "tick " << t << " seed " << seed;
    }
  }
}

// Ticks 1000 to 1300 roll for a random monster every tick; a second game
// started from the same generator state makes the same calls by hand.
TEST(NorGuai, RandomStretchRunsFrom1000To1300) {
  struct Pattern {
    int id;
    // Replays, on a twin game, the MesGuai call each pattern is expected to make on every tick.
    void (*by_hand)(Game& g, int t);
  } patterns[] = {
      {1, [](Game& g, int t) { MesGuai(g, Family::kChargers, 30 - t / 50); }},
      {2, [](Game& g, int t) { MesGuai(g, Family::kSpinners, 30 - t / 50); }},
      {3,
       [](Game& g, int t) {
         // Integer division gives 40 - 20 = 20 at tick 1000 and 40 - 26 = 14 at tick 1300. The
         // which draw comes after d and before MesGuai, matching the spawner's draw order.
         const int d = 40 - t / 50;
         const int which = R(g, 2);
         MesGuai(g, Family::kTurrets + which, d);
       }},
      {4, [](Game& g, int) { MesGuai(g, Family::kFloaters, 5); }},
  };
  for (const Pattern& p : patterns) {
    int made = 0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
      // Both games start from the same seed, so any difference comes from the calls made, not from
      // the generator.
      GameFixture a(seed), b(seed);
      for (int t = 1000; t <= 1300; ++t) {
        const int from_a = a.g->br, from_b = b.g->br;
        NorGuai(*a.g, p.id, t);
        p.by_hand(*b.g, t);
        // Each tick must add the same number of records before their fields are compared one by
        // one.
        ASSERT_EQ(a.g->br - from_a, b.g->br - from_b) << "pattern " << p.id << " tick " << t;
        for (int i = 1; i <= a.g->br - from_a; ++i) {
          const Entity& x = a.g->B[from_a + i];
          const Entity& y = b.g->B[from_b + i];
          EXPECT_EQ(std::tie(x.kind, x.x, x.y, x.vx, x.vy), std::tie(y.kind, y.x, y.y, y.vx, y.vy))
              << "pattern " << p.id << " tick " << t;
        }
        // States must match after every tick, so a draw out of order fails at the tick where it
        // happens.
        ASSERT_EQ(a.g->rng, b.g->rng) << "pattern " << p.id << " tick " << t;
      }
      // Adds g.br + 1, the final record count for this seed.
      made += a.g->br + 1;
    }
    // Guards against a vacuous pass in which neither game ever spawned anything over the four
    // seeds.
    EXPECT_GT(made, 20) << "pattern " << p.id;
  }
}

TEST(NorGuai, UnknownPatternCreatesNothing) {
  // Covers zero, negative and out-of-range ids on both sides of the four patterns, over the whole
  // 1400 ticks.
  for (int pattern : {0, 5, -1, 100}) {
    GameFixture f;
    Game& g = *f.g;
    for (int t = 1; t <= 1400; ++t) NorGuai(g, pattern, t);
    // A g.br of -1 means the table is still empty.
    EXPECT_EQ(g.br, -1) << "pattern " << pattern;
  }
}

}  // namespace
}  // namespace flipline

// Odd numbers in the game's floats: NaN, both infinities and values far past
// the int range in the player, the bosses and every kind of record, played
// through whole waves (in the sanitizer build any undefined behaviour ends
// the run), and the two aims that divide by a distance of nothing: a boss-2
// bomb thrown from the player's own column, a boss-1 beam aimed at its own
// arm tip. Every float reaches an int through ToInt, so the conversions are
// pinned here at the edges of the int range as well, and the loops and
// draws that such numbers once drove past their ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bosses/bosses.h"
#include "flow/flow.h"
#include "reliability/reliability.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "state/io.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/screen_log.h"
#include "support/test_io.h"
#include "world/entity_pass.h"

namespace flipline {
namespace {

using testing::GameFixture;
using testing::SetNamed;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Odd {
  const char* name;
  float value;
};
const Odd kOdd[] = {{"nan", kNaN}, {"inf", kInf}, {"-inf", -kInf}, {"1e30", 1e30f}, {"-1e30", -1e30f}};

// --- The conversions ------------------------------------------------------------------

TEST(Numbers, ToIntSaturatesAtTheIntRangeAndTakesNaNToZero) {
  struct FloatCase {
    float in;
    int out;
  } floats[] = {
      {kNaN, 0},
      {kInf, INT_MAX},
      {-kInf, INT_MIN},
      {1e30f, INT_MAX},
      {-1e30f, INT_MIN},
      {2147483520.0f, 2147483520},  // the last float below 2^31
      {2147483648.0f, INT_MAX},     // 2^31 itself
      {-2147483648.0f, INT_MIN},
      {-2147483904.0f, INT_MIN},  // the first float below -2^31
      {-0.0f, 0},
      {1e-40f, 0},  // subnormal
      {-1.75f, -1},
  };
  for (const FloatCase& c : floats) EXPECT_EQ(ToInt(c.in), c.out) << c.in;
  struct DoubleCase {
    double in;
    int out;
  } doubles[] = {
      {2147483646.99, 2147483646}, {2147483647.0, INT_MAX},  {2147483647.99, INT_MAX}, {2147483648.0, INT_MAX},
      {-2147483648.99, INT_MIN},   {-2147483649.0, INT_MIN}, {1e300, INT_MAX},         {-1e300, INT_MIN},
      {std::nan(""), 0},
  };
  for (const DoubleCase& c : doubles) EXPECT_EQ(ToInt(c.in), c.out) << c.in;
  // The game's rounding and its cells stay defined: past the int range they
  // saturate, NaN lands on row and column 0.
  EXPECT_EQ(ti(kNaN), 0);
  EXPECT_EQ(ti(kInf), INT_MAX / 10);
  EXPECT_EQ(ti(-kInf), INT_MIN / 10);
  EXPECT_EQ(ti(2.2e8f), INT_MAX / 10);
  CellPos nan_cell = SetposCell(kNaN, kNaN);
  EXPECT_EQ(nan_cell.row, 0);
  EXPECT_EQ(nan_cell.col, 0);
  CellPos far = SetposCell(1e30f, -1e30f);
  EXPECT_EQ(far.row, INT_MAX / 10);
  EXPECT_EQ(far.col, (INT_MIN / 10) / 2);
}

// --- Whole waves with odd floats ------------------------------------------------------

// Where the game is played: a monster pattern (boss 0) or a boss wave.
struct Wave {
  int pattern, boss;
};
const Wave kWaves[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {0, 2}, {0, 3}};

// The start of a game in that wave, as --set would give it; the figure has
// hit points to spare.
void StartIn(Game& g, Wave w) {
  SetNamed(g, "Blomax", 100000);
  if (w.boss == 0) {
    // A retry keeps the pattern it is given; the timetables' busiest part.
    SetNamed(g, "D", 1);
    SetNamed(g, "L", w.pattern);
  } else {
    SetNamed(g, "Win", 1);
    SetNamed(g, "Bl[1]", w.boss == 1 ? 2 : 1);
    SetNamed(g, "Bl[2]", w.boss == 3 ? 2 : 3);
  }
}

// Every power-up at once, each to its end within 80 ticks (the water's
// closing fan on tick 40, the wind's blast on 65, the thunder's strike on
// 60), and poison and slow motion.
void AllPowerUps(Game& g) {
  SetNamed(g, "Fire", 300), SetNamed(g, "Fir", 3);
  SetNamed(g, "Water", 40);
  SetNamed(g, "Wind", 70), SetNamed(g, "Ding", 28.25f);
  SetNamed(g, "Thun", 60);
  SetNamed(g, "Magne", 300);
  SetNamed(g, "Biao", 30);
  SetNamed(g, "Drug", 50);
  SetNamed(g, "Ice", 60);
}

// Plays a game: `setup` before the first tick, `poke` after the first (the
// attempt and the wave have started then, and no longer reset what it
// sets), random arrows when `keys`. Every tick must keep the invariants.
long PlayOdd(const std::string& what, std::uint32_t seed, const std::function<void(Game&)>& setup,
             const std::function<void(Game&)>& poke, long ticks, bool keys, testing::Watchdog& dog) {
  dog.Playing(what);
  GameFixture f(seed);
  Game& g = *f.g;
  setup(g);
  std::mt19937 hand(seed);
  f.io.tick_limit = ticks;
  f.io.on_tick = [&](long tick) {
    dog.Beat();
    std::string broken = testing::BrokenInvariant(g);
    if (broken.empty()) broken = testing::BrokenGlyph(g);
    if (!broken.empty()) {
      ADD_FAILURE() << what << ", tick " << tick << ": " << broken;
      throw RunStopped{1};
    }
    if (tick == 1) poke(g);
    if (keys) {
      for (bool& down : f.io.down) down = hand() % 4 == 0;
    }
  };
  f.io.on_read = [&] {
    if (f.io.keys.empty()) f.io.keys.push_back('n');
  };
  try {
    RunGame(g);
  } catch (const RunStopped&) {
  }
  return f.io.ticks;
}

TEST(Numbers, OddFloatsInThePlayerAndTheBossesNeitherCrashNorHang) {
  testing::Watchdog dog(30);
  const char* player[] = {"X", "Y", "Vx", "Vy", "Ding", "Blo", "Hui"};
  long games = 0, ticks = 0;
  std::uint32_t seed = 0;
  for (const Wave& w : kWaves) {
    std::vector<std::string> fields(std::begin(player), std::end(player));
    if (w.boss != 0) {
      for (const char* f : {"Bx", "By", "Bvx", "Bvy"}) fields.push_back(f + std::to_string(w.boss));
    }
    for (const std::string& field : fields) {
      for (const Odd& odd : kOdd) {
        for (bool powered : {false, true}) {
          ++seed;
          std::string what = "wave pattern " + std::to_string(w.pattern) + " boss " + std::to_string(w.boss) + ", " +
                             field + "=" + odd.name + (powered ? ", every power-up" : "");
          ticks += PlayOdd(
              what, seed,
              [&](Game& g) {
                StartIn(g, w);
                if (powered) AllPowerUps(g);
              },
              [&](Game& g) { SetNamed(g, field, odd.value); }, 80, powered, dog);
          ++games;
        }
      }
    }
  }
  EXPECT_GT(ticks, games * 60);
}

// Every kind the game makes, in a live record of its own with one float odd
// (or all four).
struct KindCase {
  int kind;
  int tag;  // items: their row; fire orbs: the boss, or record 0
};
const KindCase kKinds[] = {
    {Kind::kFireOrb, kBossTag},
    {Kind::kFireOrb, 0},
    {Kind::kSmallGem, 0},
    {Kind::kBigGem, 0},
    {Kind::kExpItem, 15},
    {Kind::kBloodItem, 15},
    {Kind::kMagnetItem, 15},
    {Kind::kThunderItem, 15},
    {Kind::kWindItem, 15},
    {Kind::kWaterItem, 15},
    {Kind::kFireItem, 15},
    {Kind::kDartItem, 15},
    {Kind::kDartShot, 0},
    {Kind::kCharger, 0},
    {Kind::kSpinner, 0},
    {Kind::kTurret, 0},
    {Kind::kBeam, 0},
    {Kind::kTrackingTurret, 0},
    {Kind::kFloater, 0},
    {Kind::kHomingShot, 0},
    {Kind::kSplittingShot, 0},
    {Kind::kBomb, 0},
    {Kind::kBouncingBomb, 0},
    {Kind::kReturningBomb, 0},
    {Kind::kPlainShot, 0},
    {Kind::kFrostShot, 0},
    {Kind::kHeavyShot, 0},
    {Kind::kSeekingShot, 0},
    {Kind::kPoisonShot, 0},
    {Kind::kEraser, 0},
    {Kind::kBannerBar, 0},
    {113, 0},  // a letter
    {Kind::kLastBannerLetter, 0},
};

TEST(Numbers, OddFloatsInEveryKindOfRecordNeitherCrashNorHang) {
  testing::Watchdog dog(30);
  long games = 0, records = 0;
  std::uint32_t seed = 1000;
  for (int boss : {0, 1, 2, 3}) {
    for (const KindCase& k : kKinds) {
      for (const std::string field : {"x", "y", "vx", "vy", "all"}) {
        ++seed;
        std::string what = "boss " + std::to_string(boss) + ", kind " + std::to_string(k.kind) + " tag " +
                           std::to_string(k.tag) + ", odd " + field;
        PlayOdd(
            what, seed,
            [&](Game& g) {
              StartIn(g, boss == 0 ? Wave{1, 0} : Wave{0, boss});
              SetNamed(g, "Magne", 300);
            },
            [&](Game& g) {
              // A charger for the orbs to aim at, then a record of the kind
              // for each odd value.
              testing::AddRecord(g, Kind::kCharger, 15, 25, 0, 0.5f);
              for (const Odd& odd : kOdd) {
                int i = testing::AddRecord(g, k.kind, 15, 20, 0.3f, 0.5f);
                Entity& e = g.B[i];
                e.tag = k.tag;
                if (field == "x" || field == "all") e.x = odd.value;
                if (field == "y" || field == "all") e.y = odd.value;
                if (field == "vx" || field == "all") e.vx = odd.value;
                if (field == "vy" || field == "all") e.vy = odd.value;
                ++records;
              }
            },
            40, false, dog);
        ++games;
      }
    }
  }
  EXPECT_EQ(games, 4 * 33 * 5);
  EXPECT_EQ(records, games * 5);
}

// --- Aims over a distance of nothing ----------------------------------------------------

TEST(Numbers, ABossTwoBombThrownFromThePlayersOwnColumnFallsInsideTheScreenAndEnds) {
  testing::Watchdog dog(30);
  struct Case {
    const char* name;
    float x, bx, column, y;  // the player's row, the boss's row, the boss's column, the player's column
  } cases[] = {
      {"player on the line under the boss", 18, 23.5f, 27.5f, 27.5f},
      {"player high up", 3, 23.5f, 20, 20},
      {"player far below", 29, 8, 15, 15},
      {"player on the boss itself", 22, 22, 20, 20},
      {"column -0 against 0", 18, 23.5f, 0.0f, -0.0f},
      // Not quite the same column: a distance of one float step throws hard.
      {"one float step apart", 18, 23.5f, 20, std::nextafter(20.0f, 21.0f)},
  };
  for (const Case& c : cases) {
    for (int action : {4, 5, 6}) {  // the three bombs
      SCOPED_TRACE(std::string(c.name) + ", action " + std::to_string(action));
      dog.Playing(std::string("bomb: ") + c.name);
      GameFixture f;
      Game& g = *f.g;
      g.Win = 1, g.Boss = 2, g.Bblo = g.Bblomax = 500;
      for (auto& drop : g.I) drop[0] = drop[1] = -1;
      g.X = c.x, g.Y = c.y;
      BossNo(g, 2).x = c.bx, BossNo(g, 2).y = c.column;
      BossNo(g, 2).what = action;
      BossNo(g, 2).go[1] = 14;  // the bomb leaves on tick 15
      Boss2(g);
      ASSERT_EQ(g.br, 0);
      const Entity& bomb = g.B[0];
      ASSERT_EQ(bomb.kind, action + 6);
      EXPECT_TRUE(std::isfinite(bomb.vx)) << bomb.vx;
      // The player steps aside so that the bomb flies on untouched.
      g.X = 100;
      int passes = 0;
      while (g.br >= 0 && g.B[0].live != 0 && passes < 150) {
        testing::ScreenLog log(g.scr);
        EntityPass(g);
        ++passes;
        if (g.br < 0 || g.B[0].live == 0) break;
        const Entity& e = g.B[0];
        CellPos cell = SetposCell(e.x, e.y);
        ASSERT_GE(cell.row, 0) << "pass " << passes;
        ASSERT_LT(cell.row, kScreenRows) << "pass " << passes;
        ASSERT_GE(cell.col, 0) << "pass " << passes;
        ASSERT_LT(cell.col, kScreenCols) << "pass " << passes;
        int drawn = 0;
        for (const auto& w : log.writes) {
          if (w.text != "▃" && w.text != "▍") continue;
          ++drawn;
          EXPECT_TRUE(w.placed) << "pass " << passes;
          EXPECT_EQ(w.row, cell.row) << "pass " << passes;
          EXPECT_EQ(w.col, cell.col) << "pass " << passes;
        }
        EXPECT_EQ(drawn, 1) << "pass " << passes;
      }
      EXPECT_LT(passes, 150) << "the bomb never ends";
    }
  }
}

// Boss 1's beam action from the raised arm's first tick: the aim is taken
// from the player on tick 6, the beam fires on tick 11.
void RunBeamAction(Game& g) {
  BossNo(g, 1).what = 4;
  BossNo(g, 1).go[1] = 0;
  BossNo(g, 1).go[2] = ToInt(BossNo(g, 1).x);
  BossNo(g, 1).go[3] = ToInt(BossNo(g, 1).y - 1);
  for (int tick = 1; tick <= 11; ++tick) Boss1(g);
}

// The beam's blocks: each after a cursor move the screen took, on a cell of
// the field (rows 6 to 29, columns 0 to 28), and one queued for each.
void ExpectBeamInsideTheField(const Game& g, const testing::ScreenLog& log, int most) {
  int blocks = 0;
  for (const auto& w : log.writes) {
    if (w.text != "█" || w.attr != ColorAttr(ColorCode::kBlue)) continue;
    ++blocks;
    EXPECT_TRUE(w.placed) << "block " << blocks;
    EXPECT_GE(w.row, 6) << "block " << blocks;
    EXPECT_LE(w.row, 29) << "block " << blocks;
    EXPECT_GE(w.col, 0) << "block " << blocks;
    EXPECT_LE(w.col, 57) << "block " << blocks;
  }
  EXPECT_LE(blocks, most);
  EXPECT_EQ(g.Bbl, blocks);
  EXPECT_EQ(BossNo(g, 1).what, 0) << "the action ends with the beam";
}

TEST(Numbers, ABossOneBeamAimedAtItsArmTipOrAnywhereEndsInsideTheField) {
  testing::Watchdog dog(30);
  // Tip and aim as the action holds them when it fires.
  struct Fired {
    const char* name;
    int tip_row, tip_column, aim_row, aim_column;
    int cells;  // -1: whatever the line gives, within the field
  } fired[] = {
      {"aimed at its tip", 16, 20, 16, 20, 1},
      {"aimed at its tip in the field's corner", 29, 28, 29, 28, 1},
      {"aimed at its tip at the field's top", 6, 0, 6, 0, 1},
      {"tip above the field", 5, 20, 5, 20, 0},
      {"tip right of the field", 16, 29, 16, 29, 0},
      {"tip at the int range's top", INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
      {"tip at the int range's bottom", INT_MIN, INT_MIN, 16, 20, 0},
      {"aim at the int range's top", 16, 20, INT_MAX, INT_MAX, -1},
      {"aim at the int range's bottom", 16, 20, INT_MIN, INT_MIN, -1},
      {"aim at opposite ends", 16, 20, INT_MIN, INT_MAX, -1},
      {"aim a step beside the tip", 16, 20, 16, 21, -1},
  };
  for (const Fired& c : fired) {
    SCOPED_TRACE(c.name);
    dog.Playing(std::string("beam: ") + c.name);
    GameFixture f;
    Game& g = *f.g;
    g.Win = 1, g.Boss = 1, g.Bblo = g.Bblomax = 500;
    for (auto& drop : g.I) drop[0] = drop[1] = -1;
    BossNo(g, 1).x = 24, BossNo(g, 1).y = 21;
    BossNo(g, 1).what = 4;
    const int go[] = {0, 10, c.tip_row, c.tip_column, 0, c.aim_row, c.aim_column};
    std::copy(std::begin(go), std::end(go), BossNo(g, 1).go);
    testing::ScreenLog log(g.scr);
    Boss1(g);
    ExpectBeamInsideTheField(g, log, 1008);
    if (c.cells >= 0) {
      EXPECT_EQ(g.Bbl, c.cells);
    }
  }

  // The whole action with the player on the arm's tip when the aim is
  // taken: the arm rises from row 24 to row 16 in column 20, and the beam is
  // that one cell.
  {
    GameFixture f;
    Game& g = *f.g;
    g.Win = 1, g.Boss = 1, g.Bblo = g.Bblomax = 500;
    for (auto& drop : g.I) drop[0] = drop[1] = -1;
    BossNo(g, 1).x = 24, BossNo(g, 1).y = 21;
    g.X = 16.5f, g.Y = 20.5f;
    testing::ScreenLog log(g.scr);
    RunBeamAction(g);
    ExpectBeamInsideTheField(g, log, 1);
    EXPECT_EQ(g.Bbl, 1);
    EXPECT_EQ(g.Bway[0][0], 16);
    EXPECT_EQ(g.Bway[0][1], 20);
  }

  // The whole action with the player somewhere odd when the aim is taken.
  for (const Odd& row : kOdd) {
    for (const Odd& column : kOdd) {
      SCOPED_TRACE(std::string("player at ") + row.name + ", " + column.name);
      dog.Playing(std::string("beam with the player at ") + row.name + ", " + column.name);
      GameFixture f;
      Game& g = *f.g;
      g.Win = 1, g.Boss = 1, g.Bblo = g.Bblomax = 500;
      for (auto& drop : g.I) drop[0] = drop[1] = -1;
      BossNo(g, 1).x = 24, BossNo(g, 1).y = 21;
      g.X = row.value, g.Y = column.value;
      testing::ScreenLog log(g.scr);
      RunBeamAction(g);
      ExpectBeamInsideTheField(g, log, 1008);
    }
  }
}

// --- Counts that end whatever the numbers --------------------------------------------

// Runs `scenario` in a child process that must exit normally within
// `seconds`: a hang, a crash or a sanitizer report fails the test and leaves
// the rest of the run alone.
void EndsWithin(int seconds, const std::function<void()>& scenario) {
  EXPECT_EXIT(
      {
        alarm(static_cast<unsigned>(seconds));
        scenario();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The water's closing fan runs from row X - 6 to X + 6. For a figure at or
// past 2^31 (1e30, +inf, or thrown there by a speed of -1e30) the first row
// saturates at INT_MAX and every int is at most X + 6: only the count of
// drops ends the fan. --set X=1e30 --set Water=3 plays into it.
TEST(Numbers, TheWaterFanEndsForAPlayerPastTheIntRange) {
  for (const char* x : {"1e30", "inf", "2147483648"}) {
    SCOPED_TRACE(std::string("X=") + x);
    EndsWithin(5, [x] {
      GameFixture f;
      Game& g = *f.g;
      SetNamed(g, "X", std::string(x));
      SetNamed(g, "Water", 3);
      f.io.tick_limit = 10;
      try {
        RunGame(g);
      } catch (const RunStopped&) {
      }
      if (f.io.ticks != 10) std::exit(5);
    });
  }
}

// A beam's cells run from column y - 8 to its head at y. For a head at or
// past 2^31 (1e30, +inf) the tail saturates near INT_MAX and every int is at
// most y: only the count of cells ends the blanking and the drawing. The
// beam is past the field, so the pass ends it.
TEST(Numbers, ABeamPastTheIntRangeIsDrawnAndEnds) {
  for (float y : {1e30f, kInf, 2147483648.0f}) {
    SCOPED_TRACE(y);
    EndsWithin(5, [y] {
      GameFixture f;
      Game& g = *f.g;
      testing::AddRecord(g, Kind::kBeam, 15, y, 0, 3);
      EntityPass(g);
      if (g.br >= 0 && g.B[0].live != 0) std::exit(5);
    });
  }
}

// While the wind runs, the legs and the streaks are picked by T's place in a
// cycle of 3 and of 8 ticks. A boss wave counts T on from the wave before
// and never resets it, so a boss wave that lasts 2^31 ticks wraps T to
// INT_MIN; the cycle must still pick inside the tables (a negative T % 3
// would read before them). Here T starts five ticks before the wrap.
TEST(Numbers, ATickCountPastTheWrapDrawsTheWindsLegsAndStreaksFromTheirTables) {
  EndsWithin(20, [] {
    GameFixture f;
    Game& g = *f.g;
    SetNamed(g, "Win", 1);
    SetNamed(g, "Wind", 70);
    SetNamed(g, "Blomax", 100000);
    f.io.tick_limit = 40;
    f.io.on_tick = [&](long tick) {
      if (tick == 1) SetNamed(g, "T", INT_MAX - 5);
      // Standing in the wind, the legs are one of their three poses.
      if (g.Wind >= 1 && g.X >= 17 && g.X <= 19) {
        CellPos p = SetposCell(g.X + 1, g.Y - 1);
        std::string legs = testing::Cells(g, p.row, p.col, 4);
        if (legs.rfind("┛╲", 0) != 0 && legs.rfind("┦ ", 0) != 0 && legs.rfind("╯>", 0) != 0) std::exit(3);
      }
    };
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    if (g.T >= 0) std::exit(4);  // the count did not wrap
  });
}

// A roaming boss's counters stop at 4 (the speed's ticks) and at the
// action's longest (9 for boss 1, 29 for boss 2) because the draw of the
// last value is 0. Met at that value or beyond (WaveStart clears them, so
// only a state set between ticks gets there), the draw is modulo nothing: it
// gives 0 like the last value, and the count starts over or the action
// ends, rather than dividing by zero.
TEST(Numbers, ARoamCounterAtItsLastValueDrawsNoModuloZero) {
  struct Case {
    int boss, action, index, value;
  } cases[] = {{1, 1, 1, 4}, {1, 5, 1, 4}, {1, 1, 2, 9}, {1, 5, 2, 9}, {2, 1, 1, 4}, {2, 1, 2, 29}, {2, 1, 2, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE("boss " + std::to_string(c.boss) + " action " + std::to_string(c.action) + " Bgo" +
                 std::to_string(c.boss) + "[" + std::to_string(c.index) + "]=" + std::to_string(c.value));
    EndsWithin(5, [c] {
      GameFixture f;
      Game& g = *f.g;
      g.Win = 1, g.Boss = c.boss, g.Bblo = g.Bblomax = 500;
      BossNo(g, 1).x = BossNo(g, 2).x = 15, BossNo(g, 1).y = BossNo(g, 2).y = 20;
      std::string n = std::to_string(c.boss);
      SetNamed(g, "Bwhat" + n, c.action);
      SetNamed(g, "Bgo" + n + "[" + std::to_string(c.index) + "]", c.value);
      c.boss == 1 ? Boss1(g) : Boss2(g);
      const int* go = BossNo(g, c.boss).go;
      const int what = BossNo(g, c.boss).what;
      // The speed's count starts over (or the whole action ends); the
      // action's count ends the action.
      if (c.index == 1 && go[1] != 0) std::exit(3);
      if (c.index == 2 && what != 0) std::exit(4);
    });
  }
}

}  // namespace
}  // namespace flipline

#include "flow/flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "screen/colors.h"
#include "state/state.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

struct TickRecord {
  long tick;
  int T, Win, D, Boss, Bblo, L, Exp;
  float Blo;
};

// Runs the game from its start values, recording the state after every tick,
// until `limit` ticks have run or the game ends. Its monsters do nothing.
struct GameRun : GameFixture {
  explicit GameRun(long limit, std::uint32_t seed = 1) : GameFixture(seed, testing::KindlessContent()) {
    io.tick_limit = limit;
    io.on_tick = [this](long n) {
      const Game& s = *g;
      ticks.push_back({n, s.T, s.Win, s.D, s.Boss, s.Bblo, s.L, s.Exp, s.Blo});
    };
  }
  int Go() {
    try {
      return RunGame(*g);
    } catch (const RunStopped&) {
      return -1;
    }
  }
  std::vector<TickRecord> ticks;
};

long SumOf(const std::vector<int>& v, std::size_t from, std::size_t to) {
  return std::accumulate(v.begin() + from, v.begin() + to, 0L);
}

TEST(Flow, AMonsterWaveRunsFourteenHundredTicksThenABossWaveFollows) {
  GameRun run(1402);
  run.Go();
  const auto& t = run.ticks;
  EXPECT_EQ(t[0].T, 1);
  EXPECT_EQ(t[1399].T, 1400);
  EXPECT_EQ(t[1399].Win, 0);
  // Experience: +1 on ticks 1, 21, 41, ... and +1 on ticks 1, 51, 101, ...
  EXPECT_EQ(t[1399].Exp, 70 + 28);
  // The boss wave counts on from the monster wave.
  EXPECT_EQ(t[1400].Win, 1);
  EXPECT_EQ(t[1400].T, 1401);
  EXPECT_EQ(t[1401].T, 1402);
  EXPECT_GE(t[1400].Boss, 1);
  EXPECT_LE(t[1400].Boss, 3);
  EXPECT_EQ(run.g->Bl[0], t[1400].Boss);
  EXPECT_EQ(t[1400].Bblo, 500);
  EXPECT_EQ(run.g->Bblomax, 500);
  // 55 ms a tick in wave 0; 1000 after it; the red flash of 20; the intro of 1000; 50 a tick.
  const auto& s = run.io.sleeps;
  ASSERT_EQ(s.size(), 1400u + 3 + 2);
  EXPECT_EQ(SumOf(s, 0, 1400), 1400L * 55);
  EXPECT_EQ((std::vector<int>(s.begin() + 1400, s.end())), (std::vector<int>{1000, 20, 1000, 50, 50}));
}

TEST(Flow, TheBossWaveFlashesRedAndDrawsTheScene) {
  GameRun run(1401);
  std::vector<std::uint8_t> attrs_at_flash;
  run.io.on_sleep = [&](int ms) {
    if (ms == 20) attrs_at_flash.push_back(run.g->scr.At(30, 30).attr);
  };
  run.Go();
  EXPECT_EQ(attrs_at_flash, std::vector<std::uint8_t>{0x4C});
  EXPECT_EQ(run.g->scr.At(30, 30).attr, ColorAttr(ColorCode::kWhite));
}

TEST(Flow, DeathShowsGameOverOnGreyAndReplaysTheWave) {
  GameRun run(1005);
  run.g->Drug = 5000;
  std::string game_over_row, game_over_colors, top_colors;
  run.io.on_sleep = [&](int ms) {
    if (ms != 2000) return;
    game_over_row = run.g->scr.RowText(15);
    game_over_colors = run.g->scr.RowColors(15);
    top_colors = run.g->scr.RowColors(0);
  };
  run.Go();
  const auto& t = run.ticks;
  EXPECT_EQ(t[998].Blo, 1.0f);
  EXPECT_EQ(t[999].Blo, 0.0f);
  EXPECT_EQ(t[999].T, 1000);
  EXPECT_EQ(t[999].D, 0);
  // The new attempt: T from 0, the death counted, the same pattern.
  EXPECT_EQ(t[1000].T, 1);
  EXPECT_EQ(t[1000].D, 1);
  EXPECT_EQ(t[1000].Win, 0);
  EXPECT_EQ(t[1000].L, t[0].L);
  EXPECT_EQ(run.g->Ll[0], t[0].L);
  EXPECT_EQ(t[1000].Blo, 100.0f);
  const auto& s = run.io.sleeps;
  EXPECT_EQ((std::vector<int>(s.begin() + 1000, s.begin() + 1003)), (std::vector<int>{1000, 2000, 55}));
  // "GAME OVER..." in bright red on black at row 15, column 22, on a grey screen.
  EXPECT_EQ(game_over_row.find("GAME OVER..."), 22u);
  auto repeat = [](const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
  };
  EXPECT_EQ(game_over_colors, repeat("7F", 22) + repeat("0C", 12) + repeat("7F", 26));
  EXPECT_EQ(top_colors, repeat("7F", 60));
  // The death row shows the deaths.
  EXPECT_NE(run.g->scr.RowText(1).find("死亡次数: 1"), std::string::npos);
}

TEST(Flow, DeathInTheLastTickOfAWaveIsStillADeath) {
  GameRun run(1401);
  run.io.on_tick = [&](long n) {
    if (n == 1399) {  // tick 1400 drains the last point and would end the wave
      run.g->Drug = 1;
      run.g->Blo = 1.0f;
    }
  };
  run.Go();
  EXPECT_EQ(run.g->D, 1);
  EXPECT_EQ(run.g->Win, 0);
  EXPECT_EQ(run.g->T, 1);
}

TEST(Flow, ARetryInABossWaveKeepsTheBossWhereItStood) {
  GameRun run(1010);
  Game& g = *run.g;
  g.Win = 1;
  g.Drug = 5000;
  int boss = -1;
  run.io.on_tick = [&](long n) {
    if (n == 5) {
      boss = g.Boss;
      BossNo(g, 1).what = 4;
      BossNo(g, 1).x = 12.5f;
      BossNo(g, 1).vx = 0.5f;
      BossNo(g, 1).go[1] = 7;
      g.Bblo = 123;
    }
  };
  run.Go();
  EXPECT_EQ(g.D, 1);
  EXPECT_EQ(g.Boss, boss);
  EXPECT_EQ(g.Bl[0], boss);
  EXPECT_EQ(BossNo(g, 1).what, 4);
  EXPECT_EQ(BossNo(g, 1).x, 12.5f);
  EXPECT_EQ(BossNo(g, 1).vx, 0.5f);
  EXPECT_EQ(BossNo(g, 1).go[1], 0);
  EXPECT_EQ(g.Bblo, 500);
  EXPECT_EQ(g.T, 10);  // the retry counts from 0 again
  // No flash and no intro on the retry: the death pauses, then straight into ticks.
  const auto& s = run.io.sleeps;
  auto death = std::find(s.begin(), s.end(), 2000);
  ASSERT_NE(death, s.end());
  EXPECT_EQ(*(death + 1), 50);
  EXPECT_EQ(std::count(s.begin(), s.end(), 20), 1);
}

TEST(Flow, SurvivingWaveSixWins) {
  GameRun run(2000);
  run.g->Win = 6;
  run.io.keys = {'n'};  // the talent offer that opens the wave
  std::string win_row;
  run.io.on_sleep = [&](int ms) {
    if (ms == 2000) win_row = run.g->scr.RowText(15);
  };
  EXPECT_EQ(run.Go(), 0);
  EXPECT_EQ(run.ticks.size(), 1400u);
  EXPECT_EQ(win_row.find("YOU WIN !"), 22u);
  EXPECT_EQ(run.g->scr.At(0, 0).attr, 0x6E);
  EXPECT_EQ(run.g->scr.At(15, 22).attr, ColorAttr(ColorCode::kYellow));
  EXPECT_EQ(run.g->scr.CursorRow(), 30);
  EXPECT_EQ(run.g->scr.CursorCol(), 0);
  const auto& s = run.io.sleeps;
  EXPECT_EQ((std::vector<int>(s.end() - 3, s.end())), (std::vector<int>{20, 1000, 2000}));
}

TEST(Flow, TickPausesByWave) {
  const int want[] = {55, 50, 35, 40, 25, 30, 20};
  for (int win = 0; win < 7; ++win) EXPECT_EQ(TickPause(win), want[win]) << win;
}

TEST(Flow, EveryMonsterWaveGetsItsOwnPatternAndEveryBossWaveItsOwnBoss) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    for (int i = 0; i < 8; ++i) f.io.keys.push_back('n');  // answers to the talent offers
    std::vector<int> patterns, bosses;
    for (int win = 0; win < 7; ++win) {
      g.Win = win;
      g.D = 0;
      WaveStart(g);
      if (win % 2 == 0)
        patterns.push_back(g.L);
      else
        bosses.push_back(g.Boss);
    }
    std::sort(patterns.begin(), patterns.end());
    std::sort(bosses.begin(), bosses.end());
    EXPECT_EQ(patterns, (std::vector<int>{1, 2, 3, 4})) << "seed " << seed;
    EXPECT_EQ(bosses, (std::vector<int>{1, 2, 3})) << "seed " << seed;
  }
}

TEST(Flow, WaveStartSetsHitPointsHomeAndBossValues) {
  GameFixture f;
  Game& g = *f.g;
  g.Win = 3;
  g.Blomax = 110;
  BossNo(g, 2).go[4] = 9;
  WaveStart(g);
  EXPECT_EQ(g.Blo, 11000.0f);
  EXPECT_EQ(g.Bblomax, 1000);
  EXPECT_EQ(g.Bblo, 1000);
  EXPECT_EQ(BossNo(g, 2).go[4], 0);
  EXPECT_EQ(g.Ding, g.Boss == 2 ? 12.25f : 6.25f);
  EXPECT_EQ(BossNo(g, 2).x, 15.0f);
  EXPECT_EQ(BossNo(g, 3).y, 20.0f);
  // Wave 5's boss has 1500 points.
  g.Win = 5;
  g.D = 1;
  WaveStart(g);
  EXPECT_EQ(g.Bblo, 1500);
}

TEST(Flow, ABossWaveWithBossTwoMovesTheHomeColumn) {
  for (std::uint32_t seed = 1; seed < 30; ++seed) {
    GameFixture f(seed);
    Game& g = *f.g;
    g.Win = 1;
    WaveStart(g);
    EXPECT_EQ(g.Ding, g.Boss == 2 ? 12.25f : 6.25f) << "seed " << seed;
  }
}

TEST(Flow, LevelUpCapsExperienceAndRaisesTheValues) {
  GameRun run(21);
  Game& g = *run.g;
  g.Exp = 299;  // tick 1 adds 2: capped at 300, which is a level
  std::vector<std::uint8_t> level_attr;
  run.io.on_tick = [&](long) { level_attr.push_back(g.scr.At(2, 2).attr); };
  run.Go();
  EXPECT_EQ(g.Lv, 2);
  EXPECT_EQ(g.Exp, 1);  // 0 after the level, +1 at tick 21
  EXPECT_EQ(g.Hui, 16.0f);
  EXPECT_EQ(g.Blomax, 105);
  EXPECT_EQ(g.Lvl, 0);
  // Highlighted from the level-up to tick 19, white again from tick 20.
  EXPECT_EQ(level_attr[0], ColorAttr(ColorCode::kYellow));
  EXPECT_EQ(level_attr[18], ColorAttr(ColorCode::kYellow));
  EXPECT_EQ(level_attr[19], ColorAttr(ColorCode::kWhite));
}

TEST(Flow, HitPointsAreNotRefilledByALevelUp) {
  GameRun run(1);
  Game& g = *run.g;
  g.Exp = 300;
  run.Go();
  EXPECT_EQ(g.Blomax, 105);
  EXPECT_EQ(g.Blo, 100.0f);  // capped to the old maximum before the level-up
}

TEST(Flow, RegenerationIsComputedInDoublePrecision) {
  GameFixture f;
  Game& g = *f.g;
  g.Hui = 22.0f;  // a regeneration whose float and double sums part after three ticks
  g.Blo = 0.0f;
  float in_double = 0.0f, in_float = 0.0f;
  for (int i = 0; i < 3; ++i) {
    Tick(g);
    in_double = static_cast<float>(static_cast<double>(in_double) + 22.0f / 100.0);
    in_float = in_float + 22.0f / 100.0f;
  }
  ASSERT_NE(in_double, in_float);
  EXPECT_EQ(g.Blo, in_double);
}

TEST(Flow, PoisonDrainsAndBlocksRegeneration) {
  GameRun run(30);
  Game& g = *run.g;
  g.Drug = 25;  // counted down once a tick
  run.Go();
  // Ticks 10 and 20 drain one point each; from tick 26 on regeneration is back.
  EXPECT_EQ(run.ticks[9].Blo, 99.0f);
  EXPECT_EQ(run.ticks[24].Blo, 98.0f);
  EXPECT_GT(run.ticks[29].Blo, 98.0f);
}

TEST(Flow, HelpTextsShowInWaveZeroUntilTheClearAtTick301) {
  GameRun run(302);
  std::vector<bool> shown;
  run.io.on_tick = [&](long) { shown.push_back(run.g->scr.RowText(10).find("空格可以暂停。") != std::string::npos); };
  run.Go();
  EXPECT_TRUE(shown[0]);
  EXPECT_TRUE(shown[299]);
  EXPECT_FALSE(shown[300]);
  EXPECT_FALSE(shown[301]);
}

TEST(Flow, SpacePausesWithThePromptAndWipesItAfterwards) {
  GameRun run(4);
  Game& g = *run.g;
  std::string prompt_row;
  run.io.on_tick = [&](long n) {
    if (n == 2) run.io.keys = {'x', ' ', 'q'};
  };
  run.io.on_read = [&] {
    if (g.Sy == 1) prompt_row = g.scr.RowText(4);
  };
  run.Go();
  // Tick 3 reads 'x' and drops it; tick 4 reads the blank and pauses until 'q'.
  EXPECT_EQ(prompt_row.substr(0, 2 + 7 * 3 + 5), "  请按任意键继续. . .");
  EXPECT_EQ(g.scr.RowText(4).substr(2, 27), std::string(27, ' '));
  EXPECT_EQ(g.Sy, 0);
  EXPECT_TRUE(run.io.keys.empty());
  const auto& s = run.io.sleeps;
  EXPECT_EQ((std::vector<int>(s.end() - 2, s.end())), (std::vector<int>{100, 55}));
}

}  // namespace
}  // namespace flipline

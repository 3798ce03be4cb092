/*
 * RunGame nests three loops: attempts, which clear the screen, the entity table and the water
 * drops; waves, each opened by WaveStart; and ticks, repeated while TickLoopGoesOn holds. Even
 * values of Win are ordinary waves, each with a monster pattern no earlier ordinary wave drew, and
 * odd values are boss waves. EndWave handles three outcomes. On a death it counts the death and
 * sends the game back to a new attempt at the same wave. After wave 6 it ends the game in victory.
 * Otherwise it moves Win on and clears D.
 */
#include "flow/flow.h"

#include <algorithm>
#include <iterator>

#include "bosses/bosses.h"
#include "bosses/framework.h"
#include "console/console.h"
#include "flow/status.h"
#include "items/drops.h"
#include "monsters/waves.h"
#include "player/level_up.h"
#include "player/player.h"
#include "screen/colors.h"
#include "state/io.h"
#include "state/state.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {

namespace {

bool IsOdd(int v) { return v % 2 != 0; }

// Index of the entry that the wave `win` writes in Ll or Bl, or -1 when a
// wave number set from outside lies beyond the four entries.
int WaveSlot(int win) { return win >= 0 && win / 2 < 4 ? win / 2 : -1; }

void ChoosePattern(Game& g) {
  // used is how many earlier ordinary waves wrote Ll: wave 4 gives 2, so the draw must avoid Ll[0]
  // and Ll[1]; with at most three of four patterns excluded, the loop always ends.
  int used = std::clamp(g.Win / 2, 0, 3);
  for (;;) {
    g.L = R(g, 4) + 1;
    if (std::find(g.Ll, g.Ll + used, g.L) == g.Ll + used) break;
  }
  if (int slot = WaveSlot(g.Win); slot >= 0) g.Ll[slot] = g.L;
}

void ChooseBoss(Game& g) {
  auto used = [&](int boss) { return std::find(g.Bl, g.Bl + 4, boss) != g.Bl + 4; };
  // Every boss already used can only come from values set from outside; the
  // draw then stands rather than loop for ever.
  bool all_used = used(1) && used(2) && used(3);
  do {
    g.Boss = R(g, 3) + 1;
  } while (!all_used && used(g.Boss));
  if (int slot = WaveSlot(g.Win); slot >= 0) g.Bl[slot] = g.Boss;
}

void CountDown(int& timer) {
  if (timer > 0) --timer;
}

}  // namespace

int TickPause(int win) {
  static constexpr int kPause[7] = {55, 50, 35, 40, 25, 30, 20};
  return kPause[std::clamp(win, 0, 6)];
}

void AttemptStart(Game& g) {
  Cls(g);
  ClearTable(g);
  for (auto& drop : g.I) drop[0] = drop[1] = -1;
  g.T = 0;
  g.Upt = 0;
}

void WaveStart(Game& g) {
  g.Blo = static_cast<float>(100.0 * g.Blomax);
  g.Ding = 6.25f;
  for (BossState& b : g.bosses) std::fill(std::begin(b.go), std::end(b.go), 0);
  // A boss wave carries T on from the wave before; only an ordinary wave restarts it here, and its
  // 1400-tick limit in TickLoopGoesOn counts from this point.
  if (!IsOdd(g.Win)) g.T = 0;
  // D == 0 means the wave is entered fresh rather than retried after a death, so a retried wave
  // keeps the pattern or boss it drew before.
  if (!IsOdd(g.Win) && g.D == 0) {
    if (g.Win > 0) Ball(g, 5);
    g.Boss = 0;
    ChoosePattern(g);
  }
  if (IsOdd(g.Win) && g.D == 0) {
    ChooseBoss(g);
    PlaceBosses(g);
    ConsoleColor(g, 0x4C);
    Wait(g, 20);
    ConsoleColor(g, 0x0F);
    Map(g, MapMode::kDrawScene, 1);
    Wait(g, 1000);
  }
  if (IsOdd(g.Win)) {
    // Boss hit points grow with the wave: wave 1 gives 500, wave 3 gives 1000 and wave 5 gives
    // 1500.
    g.Bblomax = (g.Win / 2 + 1) * 500;
    g.Bblo = g.Bblomax;
    if (g.Boss == 2) g.Ding = 12.25f;
  }
}

void Tick(Game& g) {
  g.T += 1;
  HandleKeys(g);
  PauseKey(g);

  if (g.Drug == 0) {
    g.Blo = static_cast<float>(std::min(static_cast<double>(g.Blo) + g.Hui / 100.0, static_cast<double>(g.Blomax)));
  } else if (g.T % 10 == 0) {
    g.Blo -= 1.0f;
  }
  if (g.T % 20 == 0) {
    g.Kill = 0;
    g.Lvl = 0;
  }
  CountDown(g.Killb);
  CountDown(g.Li);
  CountDown(g.Ice);
  CountDown(g.Drug);
  CountDown(g.Magne);

  if (g.Fire > 0) {
    Ball(g, 1);
    --g.Fire;
  }
  if (g.Water > 0) {
    Ball(g, 2);
    --g.Water;
  }
  if (g.Wind > 0) {
    Ball(g, 3);
    --g.Wind;
  }
  if (g.Thun > 0) {
    Ball(g, 4);
    --g.Thun;
  }

  if (g.Boss == 0) NorGuai(g, g.L, g.T % 1500);
  RandGood(g);

  // Experience trickles in: one point on ticks 1, 21, 41 and so on, and one more on ticks 1, 51,
  // 101 and so on, when the screen is also cleared and the ground redrawn.
  if (g.T % 20 == 1) g.Exp += 1;
  if (g.T % 50 == 1) {
    g.Exp += 1;
    Cls(g);
    GroundLine(g);
    if (g.Win == 0 && g.T <= 299) HelpTexts(g);
  }

  Map(g, MapMode::kEraseScene, 0);
  switch (g.Boss) {
    case 1: Boss1(g); break;
    case 2: Boss2(g); break;
    case 3: Boss3(g); break;
    default: break;
  }
  Move(g);
  Map(g, MapMode::kDrawScene, g.Kill != 0 ? 1 : 0);
  CapAndLevelUp(g);
  StatusLines(g);
  Wait(g, TickPause(g.Win));
  if (g.Boss == 3 && g.Bblo <= 0) Boss3DeathBurst(g);
  g.io->TickDone(g);
}

bool TickLoopGoesOn(const Game& g) {
  return (IsOdd(g.Win) || g.T <= 1399) && (!IsOdd(g.Win) || g.Bblo > 0) && g.Blo > 0;
}

WaveEnd EndWave(Game& g) {
  Map(g, MapMode::kEraseScene, 0);
  if (g.Blo <= 0) {
    Wait(g, 1000);
    g.D += 1;
    ConsoleColor(g, 0x7F);
    Setpos(g, 15, 11);
    Color(g, ColorCode::kRed);
    Out(g, Text::kGameOver);
    Wait(g, 2000);
    return WaveEnd::kDeath;
  }
  if (g.Win == 6) {
    Wait(g, 1000);
    ConsoleColor(g, 0x6E);
    Setpos(g, 15, 11);
    Color(g, ColorCode::kYellow);
    Out(g, Text::kYouWin);
    Wait(g, 2000);
    Setpos(g, 30, 0);
    return WaveEnd::kVictory;
  }
  Wait(g, 1000);
  g.Win += 1;
  g.D = 0;
  return WaveEnd::kNextWave;
}

int RunGame(Game& g) {
  for (;;) {
    AttemptStart(g);
    for (;;) {
      WaveStart(g);
      do {
        Tick(g);
      } while (TickLoopGoesOn(g));
      WaveEnd end = EndWave(g);
      if (end == WaveEnd::kVictory) return 0;
      if (end == WaveEnd::kDeath) break;
    }
  }
}

}  // namespace flipline

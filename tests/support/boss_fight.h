// A boss fight as the boss tests set one up: a game in a boss wave for one
// call of the boss at a time, and the command line of a whole fight run
// headless.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "bosses/actions.h"
#include "bosses/bosses.h"
#include "flow/game_content.h"
#include "state/state.h"
#include "support/test_io.h"

namespace flipline::testing {

// One tick of the wave's boss; nothing without one.
inline void RunBoss(Game& g) {
  static void (*const kRun[])(Game&) = {nullptr, Boss1, Boss2, Boss3};
  if (g.Boss >= 1 && g.Boss <= 3) kRun[g.Boss](g);
}

// Boss n (1 to 3) as the wave's boss at (row, column) in wave 1, with 500 hit
// points, at rest and about to choose its first action; the player where a
// new game puts it (standing at row 18, column 6); no water drops.
struct BossFight {
  BossFight(int n, float row, float column, const Content& content = GameContent())
      : f(1, content), g(*f.g), io(f.io), boss(BossNo(g, n)) {
    g.Win = 1;
    g.Boss = n;
    g.Bblo = g.Bblomax = 500;
    boss.x = row;
    boss.y = column;
    for (auto& drop : g.I) drop[0] = drop[1] = -1;
  }

  // The boss in the middle of `action`, its counters from slot 0 on as given.
  void Doing(int action, std::initializer_list<int> go) {
    boss.what = action;
    int k = 0;
    for (int v : go) boss.go[k++] = v;
  }
  // The boss in `action` with `tick` of it behind it: the next call is tick + 1.
  void During(int action, int tick) {
    boss.what = action;
    boss.go[kActionTick] = tick;
  }
  // One call of the boss, and the records it appended.
  std::vector<Entity> Call() {
    int before = g.br;
    RunBoss(g);
    return {g.B.begin() + before + 1, g.B.begin() + g.br + 1};
  }

  GameFixture f;
  Game& g;
  TestIo& io;
  BossState& boss;
};

// What the action reset leaves: no action, no speed, every counter 0.
inline bool Idle(const BossState& b) {
  bool clear = true;
  for (int v : b.go) clear = clear && v == 0;
  return b.what == 0 && b.vx == 0 && b.vy == 0 && clear;
}

// The headless runner's arguments for a fight against boss n from its first
// tick: wave 1 with the other two bosses already used, so that n is drawn,
// and hit points to spare; then `more`.
inline std::vector<std::string> BossFightArgs(int n, std::initializer_list<std::string> more = {}) {
  std::vector<std::string> args = {"--set", "Win=1"};
  int used = 1;
  for (int other = 1; other <= 3; ++other) {
    if (other == n) continue;
    args.push_back("--set");
    args.push_back("Bl[" + std::to_string(used++) + "]=" + std::to_string(other));
  }
  args.insert(args.end(), {"--set", "Blomax=100000"});
  args.insert(args.end(), more);
  return args;
}

}  // namespace flipline::testing

// What a tick costs, headless: one tick from the busiest moment of each
// golden recording (the four monster patterns and the three boss fights),
// one tick with the whole entity table live in the window, and whole games.
//
// A moment is played once from its recording and kept; every iteration puts
// the game and the headless adapter back to it (not timed) and times one
// Tick on the thread's clock. Before timing, and after, a restored tick of a
// recording is checked against the tick the game itself played next (the
// same state, screen and table), and the full table's tick for having gone
// through the window: the figure is of the real tick and nothing else.
//
//   tick_bench [--benchmark_filter=REGEX] [--benchmark_repetitions=N] ...
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/game_setup.h"
#include "platform/headless/headless_io.h"
#include "platform/script/command_line.h"
#include "platform/script/key_script.h"
#include "state/fields.h"
#include "state/io.h"
#include "state/state.h"

namespace flipline {
namespace {

// The runner's own default: a recording ends the run long before.
constexpr long kTickLimit = 1000000;

// ---------------------------------------------------------------------------
// Recordings

// A golden key script with the command line its `# args:` comment adds, as
// the golden runner plays it: flipline --headless --keys FILE ARGS.
struct Recording {
  CommandLine cl;
  std::uint32_t seed = 0;
  KeyScript script;
};

Recording LoadRecording(const std::string& name) {
  const std::string path = std::string(FLIPLINE_GOLDEN) + "/" + name + ".keys";
  std::vector<std::string> args = {"--headless", "--keys", path};
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("# args: ")) continue;
    std::istringstream words(line.substr(8));
    for (std::string w; words >> w;) args.push_back(w);
  }
  Recording r;
  std::string error;
  if (!ParseCommandLine(args, true, r.cl, error) || !LoadKeyScript(path, r.script, error)) {
    throw std::runtime_error(path + ": " + error);
  }
  // As the runner does: a recorded script names its seed, --seed still wins.
  r.seed = r.cl.seed.value_or(r.script.seed.value_or(7));
  return r;
}

// The headless adapter, with a look at the game after each tick.
class WatchedIo : public HeadlessIo {
 public:
  using HeadlessIo::HeadlessIo;
  std::function<void(const Game&)> after_tick;
  void TickDone(const Game& g) override {
    HeadlessIo::TickDone(g);
    if (after_tick) after_tick(g);
  }
};

struct Reached {};  // thrown by a watch to stop the play where it stands

// Plays a recording from its start on `io`, whose watch sees every tick;
// returns the game where the play stopped.
std::unique_ptr<Game> Play(const Recording& r, WatchedIo& io) {
  auto g = NewGame(r.seed, &io, GameContent());
  std::string error;
  if (!ApplySets(*g, r.cl.sets, error)) throw std::runtime_error(error);
  try {
    RunGame(*g);
  } catch (const RunStopped&) {
  } catch (const Reached&) {
  }
  return g;
}

WatchedIo NewIo(const Recording& r) { return WatchedIo(r.script, r.cl.ticks.value_or(kTickLimit)); }

int LiveRecords(const Game& g) {
  int n = 0;
  for (int i = g.bl; i <= g.br; ++i) n += g.B[i].live != 0;
  return n;
}

// ---------------------------------------------------------------------------
// Moments

// Puts `to` back to `from`. The table's records above both games' `dirty`
// marks are zero in both, so only the ones below are copied: the rest of
// the state is a few kilobytes, the table four megabytes.
void Restore(Game& to, const Game& from) {
  static_assert(std::is_trivially_copyable_v<Game>);
  const int top = std::max(to.dirty, from.dirty);
  auto* dst = reinterpret_cast<unsigned char*>(&to);
  const auto* src = reinterpret_cast<const unsigned char*>(&from);
  const std::size_t table = reinterpret_cast<const unsigned char*>(&from.B) - src;
  const std::size_t after = table + sizeof from.B;
  std::memcpy(dst, src, table);
  std::memcpy(dst + after, src + after, sizeof(Game) - after);
  if (top >= 0) std::memcpy(&to.B[0], &from.B[0], static_cast<std::size_t>(top + 1) * sizeof(Entity));
}

// Everything a tick can change, as text: every named field, the arrays, the
// random state, the table's window, the screen with its colours and cursor.
std::string Fingerprint(const Game& g, const HeadlessIo& io) {
  std::string s;
  for (std::string_view name : ScalarNames()) s += std::string(name) + "=" + FieldValue(g, name) + " ";
  auto bytes = [&s](const void* p, std::size_t n) { s.append(static_cast<const char*>(p), n); };
  bytes(g.I, sizeof g.I);
  bytes(g.Gd, sizeof g.Gd);
  bytes(g.Ll, sizeof g.Ll);
  bytes(g.Bl, sizeof g.Bl);
  for (const BossState& b : g.bosses) bytes(b.go, sizeof b.go);
  bytes(g.Bway, sizeof g.Bway);
  bytes(&g.rng, sizeof g.rng);
  s += " bl=" + std::to_string(g.bl) + " br=" + std::to_string(g.br) + " dirty=" + std::to_string(g.dirty);
  for (int i = std::max(g.bl, 0); i <= g.br; ++i) {
    const Entity& e = g.B[i];
    bytes(&e.x, sizeof e.x);
    bytes(&e.y, sizeof e.y);
    bytes(&e.vx, sizeof e.vx);
    bytes(&e.vy, sizeof e.vy);
    int ints[] = {e.kind, e.tag, e.count, e.var, e.live, e.hit};
    bytes(ints, sizeof ints);
  }
  for (int r = 0; r < kScreenRows; ++r) s += g.scr.RowText(r) + g.scr.RowColors(r);
  s += " cursor=" + std::to_string(g.scr.CursorRow()) + "," + std::to_string(g.scr.CursorCol()) +
       " attr=" + std::to_string(g.scr.Attr());
  s += " ticks=" + std::to_string(io.ticks()) + " clock=" + std::to_string(io.clock_ms());
  return s;
}

// A game at the end of a tick, the adapter as it stood then, and what the
// next tick made of them (empty when nothing to compare with is known).
struct Moment {
  std::unique_ptr<Game> game;
  std::unique_ptr<HeadlessIo> io;
  std::string next;  // Fingerprint after the next tick
  long tick = 0;     // ticks done
  int live = 0;      // live records in the window
};

// The busiest moment of a recording: the end of the tick with the most live
// records in the window (the first such tick), among the ticks that the
// game follows with another tick of the same wave.
Moment BusiestMoment(const std::string& name) {
  const Recording r = LoadRecording(name);
  std::vector<int> live;  // per tick; -1 where the wave ends
  {
    WatchedIo io = NewIo(r);
    io.after_tick = [&](const Game& g) { live.push_back(TickLoopGoesOn(g) ? LiveRecords(g) : -1); };
    Play(r, io);
  }
  long best = 0;
  for (long t = 1; t < static_cast<long>(live.size()); ++t) {  // tick t + 1 was played
    if (live[t - 1] >= 0 && (best == 0 || live[t - 1] > live[best - 1])) best = t;
  }
  if (best == 0) throw std::runtime_error(name + ": no tick to time");

  Moment m;
  m.tick = best;
  m.live = live[best - 1];
  WatchedIo io = NewIo(r);
  io.after_tick = [&](const Game& g) {
    if (io.ticks() == best) {
      m.game = std::make_unique<Game>(g);
      m.io = std::make_unique<HeadlessIo>(io);
    } else if (io.ticks() == best + 1) {
      m.next = Fingerprint(g, io);
      throw Reached{};
    }
  };
  Play(r, io);
  if (!m.game || m.next.empty()) throw std::runtime_error(name + ": moment not reached");
  return m;
}

// The time the thread has run. A tick's cost is timed on this clock, not the
// wall's: the machine that runs the benchmarks is shared, and a tick waiting
// for a core costs nothing more.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What reading that clock twice costs (a system call each, some 0.3 us):
// the median of many empty readings, taken off every tick's time.
double ClockCost() {
  static const double cost = [] {
    std::vector<double> gaps(2001);
    for (double& gap : gaps) {
      const double start = ThreadSeconds();
      gap = ThreadSeconds() - start;
    }
    std::nth_element(gaps.begin(), gaps.begin() + 1000, gaps.end());
    return gaps[1000];
  }();
  return cost;
}

// Times Tick from the moment, restored before every iteration: the thread's
// time in the tick is the figure, the wall's time (under a machine's load
// larger) a counter beside it.
void TimeTicks(benchmark::State& state, const Moment& m, const std::function<bool(const Game&)>& did_work) {
  auto g = std::make_unique<Game>(*m.game);
  HeadlessIo io = *m.io;
  auto restore = [&] {
    Restore(*g, *m.game);
    io = *m.io;
    g->io = &io;
  };
  auto check = [&]() -> bool {
    if (!m.next.empty() && Fingerprint(*g, io) != m.next) {
      state.SkipWithError("the restored tick differs from the game's own next tick");
      return false;
    }
    if (!did_work(*g)) {
      state.SkipWithError("the tick did not do its work");
      return false;
    }
    return true;
  };
  restore();
  Tick(*g);
  if (!check()) return;

  double wall = 0;
  for (auto _ : state) {
    restore();
    const auto wall_start = std::chrono::steady_clock::now();
    const double start = ThreadSeconds();
    Tick(*g);
    benchmark::ClobberMemory();
    const double cpu = ThreadSeconds() - start - ClockCost();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    state.SetIterationTime(std::max(cpu, 1e-9));
  }
  if (!check()) return;
  state.counters["wall"] = benchmark::Counter(wall, benchmark::Counter::kAvgIterations);
  state.counters["tick"] = static_cast<double>(m.tick + 1);
  state.counters["live"] = m.live;
  state.counters["window"] = m.game->br - m.game->bl + 1;
}

// ---------------------------------------------------------------------------
// One tick from the busiest moment of each recording

void BM_BusiestTick(benchmark::State& state, const char* name) {
  static std::map<std::string, Moment> moments;
  auto it = moments.find(name);
  if (it == moments.end()) it = moments.emplace(name, BusiestMoment(name)).first;
  const Moment& m = it->second;
  TimeTicks(state, m, [&m](const Game& g) { return g.T == m.game->T + 1; });
}
BENCHMARK_CAPTURE(BM_BusiestTick, pattern1, "pattern1")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestTick, pattern2, "pattern2")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestTick, pattern3, "pattern3")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestTick, pattern4, "pattern4")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestTick, boss1, "boss1_fight")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestTick, boss2, "boss2_fight")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestTick, boss3, "boss3_fight")->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The whole table in the window

// Every kind the waves, the bosses and the drops make, but the banner.
constexpr int kMixedKinds[] = {1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13,  14,  15,
                               16, 17, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -13};
constexpr int kMixCount = static_cast<int>(std::size(kMixedKinds));

// A monster wave at tick 610 (no clear of the screen due) with all 100001
// records of the table live, spread over the field, drifting left. With
// `age` -1 their ages run 0 to 39 (the turrets have not fired, no floater
// has slowed to its end, the splitting shots split, into a full table);
// with 100 every record dies of old age in the coming tick, and the empty
// window clears the table.
Moment FullTable(int age) {
  Moment m;
  m.io = std::make_unique<HeadlessIo>(KeyScript{}, kTickLimit);
  m.game = NewGame(1, m.io.get(), GameContent());
  Game& g = *m.game;
  g.Win = 0;
  g.L = 1;
  g.T = 610;
  for (int i = 0; i < kEntityCapacity; ++i) {
    const int kind = kMixedKinds[i % kMixCount];
    Entity& e = g.B[i];
    e.kind = kind;
    e.x = static_cast<float>(6 + (i * 7) % 23);
    e.y = static_cast<float>(2 + (i * 11) % 27) + (i % 2 != 0 ? 0.5f : 0.0f);
    e.vy = 0.25f;
    e.count = age < 0 ? i % 40 : age;
    if (kind <= -2 && kind >= -9) e.tag = static_cast<int>(e.x);  // the row an item bobs around
    if (kind == -13) e.tag = (i + 1) % kEntityCapacity;           // a fire orb's monster: the next record
    e.live = 1;
  }
  g.bl = 0;
  g.br = g.dirty = kEntityCapacity - 1;
  m.live = kEntityCapacity;
  m.tick = g.T;
  return m;
}

void BM_FullTableTick(benchmark::State& state) {
  static const Moment m = FullTable(-1);
  // The pass went through the whole window: the last record moved.
  TimeTicks(state, m, [](const Game& g) {
    return g.T == 611 && g.br == kEntityCapacity - 1 && g.B[g.br].y != m.game->B[g.br].y;
  });
}
BENCHMARK(BM_FullTableTick)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FullTableDyingTick(benchmark::State& state) {
  static const Moment m = FullTable(100);
  // Every record died and the empty window cleared the table.
  TimeTicks(state, m, [](const Game& g) { return g.T == 611 && g.br == -1 && g.dirty == -1; });
}
BENCHMARK(BM_FullTableDyingTick)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Whole games

// The won game of the golden replays, from the program's start to the
// victory; items are ticks.
void BM_WholeGame(benchmark::State& state) {
  static const Recording r = LoadRecording("game_won");
  long ticks = 0;
  long per_game = -1;
  for (auto _ : state) {
    HeadlessIo io(r.script, r.cl.ticks.value_or(kTickLimit));
    auto g = NewGame(r.seed, &io, GameContent());
    std::string error;
    ApplySets(*g, r.cl.sets, error);
    int status = -1;
    try {
      status = RunGame(*g);
    } catch (const RunStopped&) {
    }
    if (status != 0 || (per_game >= 0 && io.ticks() != per_game)) {
      state.SkipWithError("the game was not won, or not in the same ticks");
      return;
    }
    per_game = io.ticks();
    ticks += io.ticks();
  }
  state.SetItemsProcessed(ticks);
  state.counters["ticks_per_game"] = static_cast<double>(per_game);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flipline

BENCHMARK_MAIN();

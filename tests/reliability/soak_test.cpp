// Whole games, as many as FLIPLINE_SOAK_GAMES asks for: random seeds, random
// start states set through the named globals as --set sets them, arrows held
// and keys pressed at random, each game to the victory or to its tick limit,
// and the state held to its invariants after every tick. In the sanitizer
// build (scripts/test.sh) any undefined behaviour ends the run at once.
//
// A longer soak is one command:
//
//   FLIPLINE_SOAK_GAMES=20000 ./build-asan/tests/flipline_tests --gtest_filter='Soak*'
//
// FLIPLINE_SOAK_SEED picks another set of games (default 1). A failing game
// is named by its number; FLIPLINE_SOAK_FIRST=<number> FLIPLINE_SOAK_GAMES=1
// plays it alone, the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow.h"
#include "reliability/reliability.h"
#include "state/io.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::FieldText;
using testing::GameFixture;
using testing::SetNamed;

// Sized so that the whole soak stays under a minute in the sanitizer build.
constexpr long kDefaultGames = 300;
// A game that gets no tick done for this long is taken for hung.
constexpr int kHangSeconds = 30;

long EnvNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 0) {
    ADD_FAILURE() << name << " is not a count: " << text;
    return fallback;
  }
  return n;
}

// Everything random about one game comes from its own generator, seeded by
// the soak's seed and the game's number, so that a game plays the same
// however many games come before it.
class Dice {
 public:
  Dice(std::uint32_t soak_seed, long game) : gen_(Seeded(soak_seed, game)) {}

  int Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  bool OneIn(int n) { return Roll(1, n) == 1; }
  float Between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }
  std::uint32_t Seed() { return static_cast<std::uint32_t>(gen_()); }
  template <typename C>
  void Shuffle(C& c) {
    std::shuffle(c.begin(), c.end(), gen_);
  }

 private:
  static std::mt19937 Seeded(std::uint32_t soak_seed, long game) {
    // The high half by an unsigned shift: long has 32 bits on Windows.
    const auto high = static_cast<std::uint32_t>(static_cast<std::uint64_t>(game) >> 32);
    std::seed_seq seq{soak_seed, static_cast<std::uint32_t>(game), high};
    return std::mt19937(seq);
  }
  std::mt19937 gen_;
};

using Sets = std::vector<std::pair<std::string, std::string>>;

void Add(Sets& sets, std::string name, auto value) { sets.emplace_back(std::move(name), FieldText(value)); }

std::string Slot(const char* array, int i) { return std::string(array) + "[" + std::to_string(i) + "]"; }

// One power-up, poison or slow motion running, as its item or shot starts it.
Sets PowerUp(Dice& d, int which) {
  Sets s;
  switch (which) {
    case 0: Add(s, "Fire", d.Roll(1, 300)), Add(s, "Fir", d.Roll(0, 3)); break;
    case 1: Add(s, "Water", d.Roll(1, 200)); break;
    case 2: Add(s, "Wind", d.Roll(1, 70)), Add(s, "Ding", 28.25f); break;
    case 3: Add(s, "Thun", d.Roll(1, 200)); break;
    case 4: Add(s, "Magne", d.Roll(1, 300)); break;
    case 5: Add(s, "Biao", d.Roll(1, 40)); break;
    case 6: Add(s, "Drug", d.Roll(1, 100)); break;
    default: Add(s, "Ice", d.Roll(1, 400)); break;
  }
  return s;
}
constexpr int kPowerUps = 8;

// A game's seed and the --set list it starts from.
struct Start {
  std::uint32_t seed = 0;
  Sets sets;

  std::string Describe() const {
    std::string s = "--seed " + std::to_string(seed);
    for (const auto& [name, value] : sets) s += " --set " + name + "=" + value;
    return s;
  }
};

Start RandomStart(Dice& d) {
  Start start;
  start.seed = d.Seed();
  Sets& s = start.sets;

  // Any wave; the waves before it have used their patterns and bosses, each
  // a different one, as a game that got there would have.
  int win = d.Roll(0, 6);
  Add(s, "Win", win);
  std::array<int, 4> patterns{1, 2, 3, 4};
  std::array<int, 3> bosses{1, 2, 3};
  d.Shuffle(patterns);
  d.Shuffle(bosses);
  for (int w = 0; w < win; ++w) {
    if (w % 2 == 0) {
      Add(s, Slot("Ll", w / 2), patterns[w / 2]);
    } else {
      Add(s, Slot("Bl", w / 2), bosses[w / 2]);
    }
  }
  // Now and then a retry: the wave keeps the pattern or boss it had, and a
  // boss stands wherever it was left.
  if (d.OneIn(6)) {
    Add(s, "D", d.Roll(1, 3));
    if (win % 2 == 0) {
      Add(s, "L", patterns[win / 2]);
      Add(s, Slot("Ll", win / 2), patterns[win / 2]);
    } else {
      int boss = bosses[win / 2];
      Add(s, "Boss", boss);
      Add(s, Slot("Bl", win / 2), boss);
      Add(s, "Bx" + std::to_string(boss), d.Between(0, 30));
      Add(s, "By" + std::to_string(boss), d.Between(0, 30));
    }
  }

  // A talent, and a level with the hit points, regeneration and experience
  // it brings; a third of the figures are all but unkillable, so that their
  // games go on through the waves.
  int lv = d.Roll(1, 40);
  Add(s, "Ren", d.Roll(Talent::kShield, Talent::kAntiGravity));
  Add(s, "Lv", lv);
  Add(s, "Blomax", 100 + 5 * (lv - 1) + (d.OneIn(3) ? 100000 : 0));
  Add(s, "Hui", static_cast<float>(15 + lv - 1));
  Add(s, "Exp", d.Roll(0, 299));

  for (int which = 0; which < kPowerUps; ++which) {
    if (d.OneIn(3)) {
      for (auto& set : PowerUp(d, which)) s.push_back(set);
    }
  }

  // Half of the figures start anywhere, at any speed, in any jump.
  if (d.OneIn(2)) {
    Add(s, "X", d.Between(-10, 40));
    Add(s, "Y", d.Between(-10, 40));
    Add(s, "Vx", d.Between(-10, 10));
    Add(s, "Vy", d.Between(-10, 10));
    Add(s, "Up", d.Roll(0, 3));
    Add(s, "Down", d.Roll(0, 2));
    Add(s, "Upt", d.Roll(0, 30));
    Add(s, "u1", d.Roll(0, 1));
    Add(s, "u2", d.Roll(0, 1));
  }
  return start;
}

// The player's hand: each arrow goes down and comes up at random, held for
// a while or tapped, and now and then a key press waits: the space bar
// (which pauses until the next key), y or n, a stray letter.
class Hand {
 public:
  explicit Hand(Dice& d) : d_(d), press_(d.Roll(2, 40)), release_(d.Roll(1, 20)) {}

  void Tick(testing::TestIo& io) {
    for (bool& down : io.down) down = down ? !d_.OneIn(release_) : d_.OneIn(press_);
    if (d_.OneIn(400)) io.keys.push_back(' ');
    if (d_.OneIn(200)) io.keys.push_back(Stray());
  }

  // A key for a read that waits: the talent offer takes only y or n, the
  // pause any key.
  int Answer() {
    switch (d_.Roll(0, 4)) {
      case 0:
      case 1: return 'y';
      case 2: return 'n';
      case 3: return ' ';
      default: return Stray();
    }
  }

 private:
  int Stray() {
    static constexpr int kStray[] = {'a', 'q', 'z', 'Y', 'N', '1', '\t', 0x7F, kKeyUp, kKeyLeft, kKeyEscape};
    return kStray[d_.Roll(0, static_cast<int>(std::size(kStray)) - 1)];
  }

  Dice& d_;
  int press_, release_;
};

struct Tally {
  long games = 0, ticks = 0, victories = 0, deaths = 0, at_limit = 0, key_reads = 0;
  std::set<int> waves, patterns, bosses;
};

// Plays game number `game` of the soak; false when it broke an invariant.
bool PlayOne(std::uint32_t soak_seed, long game, Tally& tally, testing::Watchdog& dog) {
  Dice d(soak_seed, game);
  const Start start = RandomStart(d);
  const std::string where = "game " + std::to_string(game) + " (" + start.Describe() + ")";
  dog.Playing(where);

  GameFixture f(start.seed);
  Game& g = *f.g;
  for (const auto& [name, value] : start.sets) {
    if (!SetNamed(g, name, value)) return false;
  }
  Hand hand(d);
  // Two in three games hurry: a monster wave jumps to its last ticks, a boss
  // loses its hit points, so that games reach the later waves.
  const bool hurry = !d.OneIn(3);
  f.io.tick_limit = d.Roll(1000, 4000);

  bool broken = false;
  auto fail = [&](long tick, const std::string& what) {
    ADD_FAILURE() << where << ", tick " << tick << ": " << what;
    broken = true;
    throw RunStopped{1};
  };
  long reads = 0, sleeps = 0;
  int deaths_seen = g.D;
  f.io.on_tick = [&](long tick) {
    dog.Beat();
    reads = sleeps = 0;
    if (std::string what = testing::BrokenInvariant(g); !what.empty()) fail(tick, what);
    if (tick % 16 == 0) {
      if (std::string what = testing::BrokenGlyph(g); !what.empty()) fail(tick, what);
    }
    tally.waves.insert(g.Win);
    if (g.Boss == 0) tally.patterns.insert(g.L);
    if (g.Boss != 0) tally.bosses.insert(g.Boss);
    if (g.D > deaths_seen) tally.deaths += g.D - deaths_seen;
    deaths_seen = g.D;

    hand.Tick(f.io);
    if (d.OneIn(300)) {
      for (const auto& [name, value] : PowerUp(d, d.Roll(0, kPowerUps - 1))) SetNamed(g, name, value);
    }
    if (hurry && g.Win % 2 == 0 && g.T < 1390 && d.OneIn(500)) SetNamed(g, "T", 1390);
    if (hurry && g.Win % 2 != 0 && d.OneIn(400)) SetNamed(g, "Bblo", d.Roll(0, 1));
  };
  // A read or a sleep that comes again and again without a tick between is
  // a loop that never ends.
  f.io.on_read = [&] {
    if (++reads > 1000) fail(f.io.ticks, "a thousand key reads without a tick");
    tally.key_reads += 1;
    if (f.io.keys.empty()) f.io.keys.push_back(hand.Answer());
  };
  f.io.on_sleep = [&](int) {
    if (++sleeps > 10000) fail(f.io.ticks, "ten thousand sleeps without a tick");
  };

  bool won = false;
  try {
    won = RunGame(g) == 0;
  } catch (const RunStopped&) {
  }
  tally.games += 1;
  tally.ticks += f.io.ticks;
  if (won) {
    tally.victories += 1;
    EXPECT_EQ(g.Win, 6) << where;
  } else if (!broken) {
    tally.at_limit += 1;
    EXPECT_EQ(f.io.ticks, f.io.tick_limit) << where;
  }
  return !broken;
}

TEST(Soak, RandomGamesFromRandomStartsKeepEveryInvariant) {
  const long games = EnvNumber("FLIPLINE_SOAK_GAMES", kDefaultGames);
  const auto soak_seed = static_cast<std::uint32_t>(EnvNumber("FLIPLINE_SOAK_SEED", 1));
  const long first = EnvNumber("FLIPLINE_SOAK_FIRST", 0);
  testing::Watchdog dog(kHangSeconds);
  Tally tally;
  const auto began = std::chrono::steady_clock::now();
  int failed = 0;
  for (long game = first; game < first + games && failed < 3; ++game) {
    if (!PlayOne(soak_seed, game, tally, dog)) ++failed;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "[ soak     ] seed %u: %ld games, %ld ticks, %ld victories, %ld deaths, %ld to their tick limit, "
      "%ld keys read by pauses and talent offers, %.1f s\n",
      soak_seed, tally.games, tally.ticks, tally.victories, tally.deaths, tally.at_limit, tally.key_reads, seconds);
  RecordProperty("games", static_cast<int>(tally.games));
  RecordProperty("ticks", static_cast<int>(std::min(tally.ticks, 2147483647L)));

  // A soak of some size has been everywhere: every wave, pattern and boss,
  // pauses and talent offers, deaths, and victories.
  if (games >= 100 && failed == 0) {
    EXPECT_EQ(tally.waves, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(tally.patterns, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(tally.bosses, (std::set<int>{1, 2, 3}));
    EXPECT_GT(tally.key_reads, 0);
    EXPECT_GT(tally.deaths, 0);
    EXPECT_GT(tally.victories, 0);
  }
}

}  // namespace
}  // namespace flipline

// The power-ups played through the headless runner. Seed 3's first wave is
// the charger pattern; the drop machine is primed through Gd (Gd[1] the roll,
// Gd[3] the row) to send in an item on the first tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/headless.h"

namespace flipline {
namespace {

using testing::Headless;
using testing::HeadlessResult;

using Trace = std::vector<std::map<std::string, std::string>>;

Trace Play(std::vector<std::string> sets, int ticks, const std::string& names) {
  std::vector<std::string> args = {"--seed", "3", "--ticks", std::to_string(ticks), "--trace", names};
  for (const std::string& s : sets) {
    args.push_back("--set");
    args.push_back(s);
  }
  HeadlessResult r = Headless(args);
  EXPECT_EQ(r.status, 0) << r.err;
  Trace t = r.Trace();
  EXPECT_EQ(t.size(), static_cast<std::size_t>(ticks));
  return t;
}

int I(const std::string& s) { return std::atoi(s.c_str()); }
float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

TEST(FireScenario, ThreeOrbsLeaveOnConsecutiveTicksAndEachKillIsWorthTwo) {
  Trace t = Play({"Fire=300", "Fir=3"}, 12, "Fir,Exp,br");
  // Tick 1's orb finds no target yet (the chargers come in after it) and is
  // spent without a ball; then one a tick.
  std::vector<int> fir;
  for (auto& tick : t) fir.push_back(I(tick["Fir"]));
  EXPECT_EQ(std::vector<int>(fir.begin(), fir.begin() + 4), (std::vector<int>{3, 2, 1, 0}));
  // Five steps out, the three chargers die: two points each on top of the
  // tick's own (tick 1's two).
  EXPECT_EQ(I(t[5]["Exp"]), 2);
  EXPECT_EQ(I(t[8]["Exp"]), 2 + 3 * 2);
}

TEST(WindScenario, CarriesThePlayerOutAndBackWithTheBlastOnItsSixtySixthTick) {
  // A wind box on row 18 drifts into the standing player.
  Trace t = Play({"Gd[1]=3", "Gd[3]=18"}, 100, "Wind,Y,Ding,Exp,br,bl");
  auto taken = std::find_if(t.begin(), t.end(), [](auto& tick) { return tick["Wind"] == "70"; });
  ASSERT_NE(taken, t.end());
  int pickup = static_cast<int>(taken - t.begin()) + 1;
  EXPECT_EQ((*taken)["Ding"], "28.25");
  // Out to the far home column...
  float farthest = 0;
  for (int tick = pickup; tick < pickup + 60; ++tick) farthest = std::max(farthest, F(t[tick - 1]["Y"]));
  EXPECT_GE(farthest, 28.0f);
  // ...the blast on the 66th tick of the wind: every monster gone...
  int blast = pickup + 66;
  EXPECT_EQ(t[blast - 2]["Wind"], "5");
  EXPECT_EQ(t[blast - 1]["Wind"], "4");
  EXPECT_EQ(t[blast - 1]["Ding"], "6.25");
  EXPECT_EQ(t[blast - 1]["br"], "-1");
  // ...and back home four ticks later.
  EXPECT_LT(F(t[blast + 3]["Y"]), 8.0f);
}

TEST(ThunderScenario, SmashesWhatTouchesThePlayerAndStrikesOnItsLastTick) {
  Trace t = Play({"Thun=200"}, 200, "Thun,Exp,Blo");
  // The first three chargers, which would hurt the standing figure on tick
  // 49, are smashed on reaching it instead: two points each.
  EXPECT_EQ(I(t[47]["Exp"]) - I(t[45]["Exp"]), 6);
  for (auto& tick : t) EXPECT_EQ(tick["Blo"], "100");
  EXPECT_EQ(t[198]["Thun"], "1");
  EXPECT_EQ(t[199]["Thun"], "0");
  // After the strike on tick 200 no monster of the wave is left; what lives
  // was made by the timetable in that same tick, after the strike.
  HeadlessResult r = Headless({"--seed", "3", "--set", "Thun=200", "--ticks", "200", "--print", "entities"});
  int live_monsters = 0;
  for (const std::string& line : r.Lines()) {
    int index = 0, kind = 0, count = 0, var = 0, live = 0, tag = 0, hit = 0;
    float x, y, vx, vy;
    if (std::sscanf(line.c_str(), "%d %d %f %f %f %f %d %d %d %d %d", &index, &kind, &x, &y, &vx, &vy, &tag, &count,
                    &var, &live, &hit) != 11) {
      continue;
    }
    if (kind > 0 && live != 0) {
      ++live_monsters;
      EXPECT_EQ(count, 1) << line;
    }
  }
  EXPECT_GT(live_monsters, 0);
}

TEST(WaterScenario, DropsKillMonstersForTwoEach) {
  Trace dry = Play({}, 120, "Exp");
  Trace wet = Play({"Water=200"}, 120, "Exp,Blo");
  int gained = I(wet[119]["Exp"]) - I(dry[119]["Exp"]);
  EXPECT_GT(gained, 0);
  EXPECT_EQ(gained % 2, 0);
  // The first chargers never reach the figure.
  EXPECT_EQ(wet[48]["Blo"], "100");
}

TEST(DartScenario, ADartItemsFiveShotsLeaveOnFiveTicksAndEachTakesTenOffTheBoss) {
  // A boss wave from the start; a dart box on row 18.
  Trace t = Play({"Win=1", "Gd[1]=460", "Gd[3]=18"}, 60, "Biao,Bblo");
  auto taken = std::find_if(t.begin(), t.end(), [](auto& tick) { return tick["Biao"] == "5"; });
  ASSERT_NE(taken, t.end());
  int pickup = static_cast<int>(taken - t.begin()) + 1;
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(I(t[pickup + k - 1]["Biao"]), 5 - k) << k;
  // Each shot strikes within ten steps for 2 Lv + 8 = 10.
  EXPECT_EQ(t[pickup + 15]["Bblo"], "450");
}

}  // namespace
}  // namespace flipline

// A charger wave played through the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/headless.h"

namespace flipline {
namespace {

using testing::Headless;
using testing::HeadlessResult;

// Seed 3's first wave runs the charger pattern.
constexpr const char* kChargerSeed = "3";

// The --print entities lines: index kind x y vx vy tag count var live hit.
std::vector<std::string> Entities(const HeadlessResult& r) {
  std::vector<std::string> rows;
  bool in = false;
  for (const std::string& line : r.Lines()) {
    if (line.starts_with("--- ")) {
      in = line == "--- entities";
      continue;
    }
    if (in) rows.push_back(line);
  }
  return rows;
}

HeadlessResult After(int ticks, const char* print) {
  return Headless({"--seed", kChargerSeed, "--ticks", std::to_string(ticks), "--print", print});
}

TEST(ChargerWave, TheFirstThreeChargersComeInAtColumnTwentyEight) {
  HeadlessResult r = After(1, "state,screen,colors,entities");
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  ASSERT_NE(std::find(lines.begin(), lines.end(), "L=1"), lines.end());
  EXPECT_EQ(Entities(r), (std::vector<std::string>{"0 1 15 28 0 1 0 1 0 1 0", "1 1 17 28 0 1 0 1 0 1 0",
                                                   "2 1 19 28 0 1 0 1 0 1 0"}));
  auto screen = r.Screen();
  auto colors_at = [&](int row) {
    auto it = std::find(lines.begin(), lines.end(), "--- colors");
    return *(it + 1 + row);
  };
  for (int row : {15, 17, 19}) {
    EXPECT_TRUE(screen[row].ends_with("●  ")) << row;  // console columns 56 and 57
    EXPECT_EQ(colors_at(row).substr(56 * 2, 4), "0808") << row;
  }
}

TEST(ChargerWave, TheChargersHaltStepBackAndCharge) {
  struct Want {
    int tick;
    const char* first;  // record 0 after that tick
  } wants[] = {
      {4, "0 1 15 25 0 0 0 4 1 1 0"},      // halted at 25
      {30, "0 1 15 26.5 0 0 0 30 2 1 0"},  // a step back at age 30
      {35, "0 1 15 26.5 0 1.5 0 35 3 1 0"},
      {37, "0 1 15 23.5 0 1.5 0 37 3 1 0"},  // charging at 1.5 a tick
  };
  for (const Want& w : wants) {
    HeadlessResult r = After(w.tick, "entities");
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = Entities(r);
    ASSERT_FALSE(rows.empty()) << w.tick;
    EXPECT_EQ(rows[0], w.first) << "tick " << w.tick;
  }
}

TEST(ChargerWave, AChargerThatReachesTheStandingPlayerCostsFifteenOnce) {
  HeadlessResult r = Headless({"--seed", kChargerSeed, "--ticks", "60", "--trace", "Blo,Killb,Kill"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto trace = r.Trace();
  // Two chargers of the first three reach the figure's points together on
  // tick 49; the first hit's protection keeps off the second.
  EXPECT_EQ(trace[47]["Blo"], "100");
  EXPECT_EQ(trace[48]["Blo"], "85");
  EXPECT_EQ(trace[48]["Killb"], "20");
  EXPECT_EQ(trace[48]["Kill"], "1");
  float blo = 85.0f;
  for (int tick = 50; tick <= 60; ++tick) {
    blo = static_cast<float>(static_cast<double>(blo) + 15.0f / 100.0);
    EXPECT_EQ(std::strtof(trace[tick - 1]["Blo"].c_str(), nullptr), blo) << "tick " << tick;
  }
}

TEST(ChargerWave, AWaveSurvivedEndsAfterExactlyFourteenHundredTicks) {
  HeadlessResult r =
      Headless({"--seed", kChargerSeed, "--set", "Blomax=100000", "--ticks", "1401", "--trace", "T,Win,D"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto trace = r.Trace();
  ASSERT_EQ(trace.size(), 1401u);
  EXPECT_EQ(trace[1399]["T"], "1400");
  EXPECT_EQ(trace[1399]["Win"], "0");
  EXPECT_EQ(trace[1399]["D"], "0");
  EXPECT_EQ(trace[1400]["Win"], "1");
  EXPECT_EQ(trace[1400]["T"], "1401");
}

}  // namespace
}  // namespace flipline

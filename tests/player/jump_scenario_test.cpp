// Jumps and flips played through the headless runner: key script in, trace out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/headless.h"

namespace flipline {
namespace {

using testing::Headless;
using testing::HeadlessResult;

float F(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

struct Traced {
  std::vector<float> X, Vx;
  std::vector<int> Up, Down;
};

// Runs `ticks` ticks with the key script and traces X, Vx, Up, Down; index 0 is tick 1.
Traced Play(const std::string& keys, int ticks, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--seed", "1", "--ticks", std::to_string(ticks), "--trace", "X,Vx,Up,Down"};
  args.insert(args.end(), extra.begin(), extra.end());
  HeadlessResult r = Headless(args, keys);
  EXPECT_EQ(r.status, 0) << r.err;
  Traced t;
  for (auto& tick : r.Trace()) {
    t.X.push_back(F(tick["X"]));
    t.Vx.push_back(F(tick["Vx"]));
    t.Up.push_back(std::atoi(tick["Up"].c_str()));
    t.Down.push_back(std::atoi(tick["Down"].c_str()));
  }
  EXPECT_EQ(t.X.size(), static_cast<std::size_t>(ticks));
  return t;
}

TEST(JumpScenario, ANormalJumpRisesAndIsCaughtInItsThirteenthTick) {
  Traced t = Play("5 hold U\n6 hold -\n", 20);
  // Rises by 2.0, 1.65, 1.3, 0.95, 0.6, 0.25 from row 18: the gravity of 0.35
  // taken off in single precision each tick.
  float x = 18.0f, vx = 2.0f;
  for (int i = 0; i < 6; ++i) {
    x -= vx;
    vx = static_cast<float>(vx - 0.35);
    EXPECT_EQ(t.X[4 + i], x) << "tick " << 5 + i;
  }
  EXPECT_EQ(t.X[9], 11.25f);
  for (int tick = 5; tick <= 16; ++tick) EXPECT_EQ(t.Up[tick - 1], 1) << tick;
  EXPECT_LT(t.X[15], 18.0f);
  EXPECT_EQ(t.X[16], 18.0f);  // tick 17, the 13th of the jump
  EXPECT_EQ(t.Up[16], 0);
  EXPECT_EQ(t.Vx[16], 0.0f);
}

TEST(JumpScenario, TheSameJumpInSlowMotionTopsOutAt11_775) {
  Traced t = Play("5 hold U\n6 hold -\n", 30, {"--set", "Ice=100"});
  EXPECT_EQ(t.X[15], 11.775f);  // tick 16: 12 ticks of the jump
  for (int tick = 5; tick <= 15; ++tick) EXPECT_GT(t.X[tick - 1], 11.775f) << tick;
  EXPECT_GT(t.X[16], 11.775f);
  EXPECT_EQ(t.Up[26], 1);     // tick 27, the 23rd
  EXPECT_EQ(t.X[27], 18.0f);  // tick 28, the 24th
  EXPECT_EQ(t.Up[27], 0);
}

TEST(JumpScenario, FlipsDownAndUpAreCaughtInTheSameTick) {
  Traced t = Play("5 hold D\n6 hold -\n9 hold U\n10 hold -\n", 10);
  EXPECT_EQ(t.X[4], 22.0f);
  EXPECT_EQ(t.Down[4], 1);
  EXPECT_EQ(t.Vx[4], 0.0f);
  EXPECT_EQ(t.X[8], 18.0f);
  EXPECT_EQ(t.Down[8], 0);
  EXPECT_EQ(t.Up[8], 0);
}

TEST(JumpScenario, AFlipDownFromRow12PassesRow19AndIsCaughtTheTickAfter) {
  Traced t = Play("1 hold D\n", 3, {"--set", "X=12", "--set", "Up=1"});
  EXPECT_EQ(t.X[0], 19.0f);  // no rule catches it above row 22
  EXPECT_EQ(t.Down[0], 1);
  EXPECT_EQ(t.Up[0], 0);
  EXPECT_EQ(t.Vx[0], -7.0f);
  EXPECT_EQ(t.X[1], 22.0f);
  EXPECT_EQ(t.Vx[1], 0.0f);
  EXPECT_EQ(t.X[2], 22.0f);
}

TEST(JumpScenario, HoldingUpMakesOneJumpOnly) {
  Traced held = Play("5 hold U\n", 40);
  int jumps = 0;
  for (int i = 1; i < 40; ++i) jumps += held.Up[i] == 1 && held.Up[i - 1] == 0;
  EXPECT_EQ(jumps, 1);
  EXPECT_EQ(held.X[39], 18.0f);
  // Let go and press again: a second jump.
  Traced again = Play("5 hold U\n25 hold -\n26 hold U\n", 30);
  EXPECT_EQ(again.Up[25], 1);
  EXPECT_EQ(again.Vx[25], static_cast<float>(2.0f - 0.35));
}

TEST(JumpScenario, TheLandingRepairsTheGroundUnderTheFigure) {
  // Standing at row 19 the legs sit on the ground row and their erase leaves
  // blanks there; the catch after a jump writes the line back.
  auto keys = "5 hold U\n6 hold -\n";
  // From row 19 the jump lands in its 12th tick, tick 16.
  HeadlessResult before =
      Headless({"--seed", "1", "--set", "X=19", "--ticks", "15", "--trace", "X", "--print", "screen"}, keys);
  HeadlessResult after =
      Headless({"--seed", "1", "--set", "X=19", "--ticks", "16", "--trace", "X", "--print", "screen"}, keys);
  ASSERT_EQ(before.Screen().size(), 37u);
  ASSERT_EQ(after.Screen().size(), 37u);
  EXPECT_NE(before.Trace().back()["X"], "18");
  EXPECT_NE(before.Screen()[20], std::string(60, '='));
  EXPECT_EQ(after.Trace().back()["X"], "18");
  EXPECT_EQ(after.Screen()[20], std::string(60, '='));
}

}  // namespace
}  // namespace flipline

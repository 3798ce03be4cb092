#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "player/player.h"
#include "state/state.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

// One Move of the player at tick t.
void Step(Game& g, int t) {
  g.T = t;
  MovePlayer(g);
}

TEST(Motion, FieldLimitsActBeforeTheStep) {
  GameFixture f;
  Game& g = *f.g;
  g.Up = 1;  // in the air: no pull home to muddle the columns
  g.X = 10.0f;
  g.Y = 29.0f;
  g.Vy = 0.5f;
  Step(g, 1);
  EXPECT_EQ(g.Y, 29.5f);  // past the limit for one tick
  Step(g, 2);
  EXPECT_EQ(g.Y, 29.0f);
  EXPECT_EQ(g.Vy, 0.0f);
  g.Y = 1.0f;
  g.Vy = -0.5f;  // a left push acts for one step
  Step(g, 3);
  EXPECT_EQ(g.Y, 0.5f);
  EXPECT_EQ(g.Vy, 0.0f);
  Step(g, 4);
  EXPECT_EQ(g.Y, 1.0f);
  g.X = 2.0f;
  g.Vx = 0;
  Step(g, 5);
  EXPECT_EQ(g.X, 3.0f);
}

TEST(Motion, SpringsBackFromTheLeftWithAFadingPull) {
  GameFixture f;
  Game& g = *f.g;
  g.Ding = 6.25f;
  g.Y = 4.25f;  // two columns left of home
  Step(g, 1);
  EXPECT_EQ(g.Vy, 0.5f);  // renewed: still 1.25 or more left of home
  Step(g, 2);
  EXPECT_EQ(g.Y, 4.75f);
  EXPECT_EQ(g.Vy, 0.5f);  // 4.75 <= 5.0: sprung again
  Step(g, 3);
  EXPECT_EQ(g.Y, 5.25f);
  EXPECT_EQ(g.Vy, static_cast<float>(0.5 - 0.05));  // within the band: the pull fades
  Step(g, 4);
  EXPECT_EQ(g.Y, 5.25f + static_cast<float>(0.5 - 0.05));
}

TEST(Motion, SpringsBackFromTheRightThenSettlesByNudges) {
  GameFixture f;
  Game& g = *f.g;
  g.Ding = 6.25f;
  g.Y = 8.25f;
  std::vector<float> ys;
  for (int t = 1; t <= 8; ++t) {
    Step(g, t);
    ys.push_back(g.Y);
  }
  // Sprung left at 0.5 a step while 1.25 or more right of home, which a
  // negative push does for one step each time; then the nudge on tick 3 of six.
  EXPECT_EQ(g.Vy, 0.0f);
  EXPECT_EQ(ys[0], 8.25f);  // tick 1 only sets the push
  EXPECT_EQ(ys[1], 7.75f);
  EXPECT_EQ(ys[2], 6.75f);  // tick 3: the push of tick 2 plus the nudge
  EXPECT_EQ(ys[5], 6.75f);
  EXPECT_EQ(ys[7], 6.75f);
  Step(g, 9);  // 9 % 6 == 3 and Y >= home
  EXPECT_EQ(g.Y, 6.25f);
}

TEST(Motion, TheWindNudgesEveryTickAndNeverSpringsLeft) {
  GameFixture f;
  Game& g = *f.g;
  g.Ding = 28.25f;
  g.Wind = 30;
  g.Y = 20.0f;
  Step(g, 2);  // even tick, home to the right
  EXPECT_EQ(g.Y, 20.5f);
  EXPECT_EQ(g.Vy, 0.5f);
  g.Ding = 6.25f;
  g.Vy = 0;
  g.Y = 20.0f;
  Step(g, 3);  // odd tick, home to the left: nudged, never sprung left
  EXPECT_EQ(g.Y, 19.5f);
  EXPECT_EQ(g.Vy, 0.0f);
}

TEST(Motion, NoPullHomeInTheAir) {
  GameFixture f;
  Game& g = *f.g;
  g.Ding = 6.25f;
  g.Y = 10.0f;
  g.Up = 1;
  g.X = 12.0f;
  g.Vx = 0.5f;
  Step(g, 3);
  Step(g, 6);
  EXPECT_EQ(g.Y, 10.0f);
  EXPECT_EQ(g.Vy, 0.0f);
}

TEST(Motion, SlowMotionHalvesEveryStep) {
  GameFixture f;
  Game& g = *f.g;
  g.Ice = 50;
  g.Ding = 6.25f;
  g.Y = 6.25f;
  g.Vy = 0.3f;
  g.Up = 1;
  g.X = 15.0f;
  g.Vx = 1.0f;
  Step(g, 1);
  EXPECT_EQ(g.X, 14.5f);
  EXPECT_EQ(g.Y, static_cast<float>(6.25 + 0.3f / 2.0));
  EXPECT_EQ(g.Vy, static_cast<float>(0.3f - 0.025));
  EXPECT_EQ(g.Vx, static_cast<float>(1.0 - 0.175));
  // The nudge and spring are halved too.
  g.Up = 0;
  g.X = 18.0f;
  g.Vx = 0;
  g.Vy = 0;
  g.Y = 4.0f;
  Step(g, 6);
  EXPECT_EQ(g.Y, 4.25f);
  EXPECT_EQ(g.Vy, 0.25f);
}

TEST(Motion, AHoverCountsDownThenGravityTakesOver) {
  GameFixture f;
  Game& g = *f.g;
  g.Up = 3;
  g.Upt = 30;
  g.X = 8.0f;
  g.Vx = 1.0f;
  int t = 1;
  Step(g, t++);
  EXPECT_EQ(g.Vx, 0.75f);  // braking 0.25 a tick, down to 0
  while (g.Upt > 0) Step(g, t++);
  EXPECT_EQ(t, 31);
  EXPECT_EQ(g.Vx, 0.0f);
  Step(g, t++);
  EXPECT_EQ(g.Vx, static_cast<float>(-0.35));
}

TEST(Motion, ASlowHoverCountsOnEvenTicksOnly) {
  GameFixture f;
  Game& g = *f.g;
  g.Ice = 100;
  g.Up = 3;
  g.Upt = 4;
  g.X = 8.0f;
  Step(g, 1);
  EXPECT_EQ(g.Upt, 4);
  Step(g, 2);
  EXPECT_EQ(g.Upt, 3);
  EXPECT_EQ(g.Vx, 0.0f);
}

TEST(Motion, TheLastHoverTickErasesTheHoveringFigure) {
  GameFixture f;
  Game& g = *f.g;
  g.Up = 3;
  g.Upt = 1;
  g.X = 8.0f;
  g.Y = 6.0f;
  Setpos(g, 9, 4.5f);  // the hovering legs: row +1, column -1.5
  Out(g, "╱ >");
  MovePlayer(g);
  EXPECT_EQ(g.Upt, 0);
  EXPECT_EQ(g.scr.RowText(9).substr(9, 4), "    ");
}

TEST(Motion, StandingAndHangingFiguresMatchNoRule) {
  for (float row : {18.0f, 22.0f}) {
    GameFixture f;
    Game& g = *f.g;
    g.X = row;
    g.Down = row == 22.0f ? 1 : 0;
    Step(g, 1);
    EXPECT_EQ(g.X, row);
    EXPECT_EQ(g.Vx, 0.0f);
  }
}

TEST(Motion, TheAntiGravityJumpFallsBackUpToTheLine) {
  GameFixture f;
  Game& g = *f.g;
  g.X = 22.0f;
  g.Down = 2;
  g.Vx = -1.7f;
  int ticks = 0;
  float deepest = g.X;
  do {
    Step(g, ++ticks);
    deepest = std::max(deepest, g.X);
  } while (g.Down == 2 && ticks < 100);
  EXPECT_EQ(g.Down, 1);
  EXPECT_EQ(g.X, 22.0f);
  EXPECT_GT(deepest, 25.0f);
  EXPECT_LT(ticks, 100);
}

}  // namespace
}  // namespace flipline

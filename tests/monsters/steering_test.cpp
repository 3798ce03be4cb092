// How each kind steers from tick to tick in the entity pass.
#include <gtest/gtest.h>

#include "flow/game_content.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/test_io.h"
#include "world/entity_pass.h"
#include "world/rules_table.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A live record with its age and pose; returns its index.
int Put(Game& g, int kind, float x, float y, float vx, float vy, int count = 0, int var = 0) {
  int i = testing::AddRecord(g, kind, x, y, vx, vy);
  g.B[i].count = count;
  g.B[i].var = var;
  return i;
}

// The kind's steering alone, as the pass runs it once the age has grown.
void Steer(Game& g, int i) { GameContent().Rules(g.B[i].kind)->steer(g, i); }

TEST(Charger, HaltsAtTwentyFiveStepsBackAtThirtyAndChargesFromThirtyFive) {
  GameFixture f;
  Game& g = *f.g;
  int i = Put(g, Kind::kCharger, 10, 29, 0, 1);
  struct Want {
    int age;
    float y;
    int var;
  } wants[] = {
      {1, 28, 0}, {4, 25, 1}, {29, 25, 1}, {30, 26.5f, 2}, {34, 26.5f, 2}, {35, 26.5f, 3}, {36, 25, 3}, {37, 23.5f, 3},
  };
  int age = 0;
  for (const Want& w : wants) {
    while (age < w.age) {
      EntityPass(g);
      ++age;
    }
    EXPECT_EQ(g.B[i].count, w.age);
    EXPECT_EQ(g.B[i].y, w.y) << "age " << w.age;
    EXPECT_EQ(g.B[i].var, w.var) << "age " << w.age;
  }
}

TEST(Turrets, HaltAtTheirColumns) {
  for (auto [kind, column] : {std::pair{Kind::kTurret, 20.0f}, std::pair{Kind::kTrackingTurret, 21.0f}}) {
    GameFixture f;
    Game& g = *f.g;
    g.X = 12;  // level with the turret: no drift
    int i = Put(g, kind, 12, 29, 0, 1);
    for (int tick = 0; tick < 15; ++tick) EntityPass(g);
    EXPECT_EQ(g.B[i].y, column) << kind;
    EXPECT_EQ(g.B[i].x, 12.0f) << kind;
  }
}

TEST(Turrets, TheTrackingTurretDriftsTowardThePlayersRow) {
  // Above the player it drifts down only while young; below, for longer.
  struct Case {
    int kind, age;
    float x;
    float vx;
  } cases[] = {
      {Kind::kTrackingTurret, 30, 10, -0.2f},
      {Kind::kTrackingTurret, 31, 10, 0},
      {Kind::kTrackingTurret, 30, 25, 0.2f},
      {Kind::kTrackingTurret, 70, 25, 0.2f},
      {Kind::kTrackingTurret, 71, 25, 0},
      {Kind::kTrackingTurret, 20, 18, 0},
      {Kind::kTurret, 20, 10, 0},
      {Kind::kTurret, 20, 25, 0},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = 18;
    int i = Put(g, c.kind, c.x, 20, 0.5f, 0, c.age);
    Steer(g, i);
    EXPECT_EQ(g.B[i].vx, c.vx) << "kind " << c.kind << " age " << c.age << " row " << c.x;
  }
}

TEST(Turrets, BlinkEveryOtherTickAfterThirty) {
  GameFixture f;
  Game& g = *f.g;
  int i = Put(g, Kind::kTurret, 12, 20, 0, 0, 30);
  Steer(g, i);
  EXPECT_EQ(g.B[i].var, 0);
  g.B[i].count = 32;
  Steer(g, i);
  EXPECT_EQ(g.B[i].var, 1);
  g.B[i].count = 33;
  Steer(g, i);
  EXPECT_EQ(g.B[i].var, 1);
  g.B[i].count = 34;
  Steer(g, i);
  EXPECT_EQ(g.B[i].var, 0);
}

TEST(Spinner, TurnsEveryThirdTick) {
  GameFixture f;
  Game& g = *f.g;
  int i = Put(g, Kind::kSpinner, 12, 20, 0, 0);
  int turns[] = {0, 0, 1, 1, 1, 0, 0, 0, 1};  // after ages 1 to 9
  for (int age = 1; age <= 9; ++age) {
    g.B[i].count = age;
    Steer(g, i);
    EXPECT_EQ(g.B[i].var, turns[age - 1]) << "age " << age;
  }
}

TEST(Floaters, RedrawTheirPoseEveryFifthTick) {
  GameFixture f, twin;
  Game& g = *f.g;
  int i = Put(g, Kind::kFloater, 12, 20, 0.5f, 0.5f, 10, 7);
  twin.g->rng = g.rng;
  Steer(g, i);
  EXPECT_EQ(g.B[i].var, R(*twin.g, 4));
  g.B[i].count = 11;
  g.B[i].var = 7;
  Steer(g, i);
  EXPECT_EQ(g.B[i].var, 7);
}

TEST(SplittingShot, BreaksIntoFourDiagonalFragmentsAtSeven) {
  for (std::uint32_t seed : {1u, 2u, 3u, 99u}) {
    GameFixture f(seed), twin;
    Game& g = *f.g;
    g.X = 25;  // out of reach
    Put(g, Kind::kSplittingShot, 12, 20, 0, 1, 6);
    twin.g->rng = g.rng;
    EntityPass(g);
    // The draws: t and o in that order, again until one of them is above a half.
    float t = 0, o = 0;
    do {
      t = static_cast<float>(R(*twin.g, 41)) / 40.0f;
      o = static_cast<float>(R(*twin.g, 41)) / 40.0f;
    } while (t <= 0.5f && o <= 0.5f);
    EXPECT_EQ(g.B[0].live, 0);
    ASSERT_EQ(g.br, 4);
    const float speeds[4][2] = {{-t, -o}, {-o, t}, {t, o}, {o, -t}};
    for (int k = 0; k < 4; ++k) {
      const Entity& frag = g.B[1 + k];
      EXPECT_EQ(frag.kind, Kind::kSplittingShot);
      EXPECT_EQ(frag.vx, speeds[k][0]) << seed << " fragment " << k;
      EXPECT_EQ(frag.vy, speeds[k][1]) << seed << " fragment " << k;
      // Visited in the same pass: one step from the parent's place, one tick older.
      EXPECT_EQ(frag.x, 12.0f - speeds[k][0]) << seed << " fragment " << k;
      EXPECT_EQ(frag.y, 19.0f - speeds[k][1]) << seed << " fragment " << k;
      EXPECT_EQ(frag.count, 12) << seed << " fragment " << k;
    }
  }
}

TEST(HomingShot, SteersTowardThePlayerForItsFirstTwentyFiveTicks) {
  struct Case {
    int age;
    float x, y, vx, vy;
    float want_vx, want_vy;
  } cases[] = {
      {5, 10, 20, 0, 0, -0.2f, 0.2f},       // above and right of the player: down and left
      {24, 25, 2, 0, 0, 0.2f, -0.2f},       // below and left: up and right
      {25, 10, 20, 0, 0, 0, 0},             // too old to steer
      {5, 25, 20, 1.2f, 1.2f, 1.2f, 1.2f},  // at its top speed
      {5, 10, 2, -1.2f, -1.2f, -1.2f, -1.2f},
      {5, 18, 6, 0.5f, 0.5f, 0.5f, 0.5f},  // on the player
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = 18;
    g.Y = 6;
    int i = Put(g, Kind::kHomingShot, c.x, c.y, c.vx, c.vy, c.age);
    g.B[i].var = 9;
    Steer(g, i);
    EXPECT_EQ(g.B[i].vx, c.want_vx) << "age " << c.age;
    EXPECT_EQ(g.B[i].vy, c.want_vy) << "age " << c.age;
  }
}

TEST(BossThreeShots, LevelOffAtTheirRowAndTheSeekingShotHomes) {
  struct Case {
    int kind;
    float x, vx;
    int var;
    float want_vx;
    int want_var;
  } cases[] = {
      {Kind::kPlainShot, 10, 1, 10, 0, 0},  // reached its row exactly
      {Kind::kFrostShot, 10.5f, 1, 10, 1, 10},
      {Kind::kHeavyShot, 7, -1, 7, 0, 0},
      {Kind::kPlainShot, 0, 0, 0, 0, 0},                                    // no row to stop at
      {Kind::kSeekingShot, 10, -1, 0, static_cast<float>(-1.0f - 0.2), 0},  // above the player
      {Kind::kSeekingShot, 10, -1.2f, 0, -1.2f, 0},
      {Kind::kSeekingShot, 25, 1, 0, static_cast<float>(1.0f + 0.2), 0},
      {Kind::kSeekingShot, 25, 1.2f, 0, 1.2f, 0},
      {Kind::kPoisonShot, 10, 1, 0, 1, 0},  // the poison shot flies straight
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = 18;
    int i = Put(g, c.kind, c.x, 20, c.vx, 1, 3, c.var);
    const KindRules* rules = GameContent().Rules(c.kind);
    if (rules->steer) rules->steer(g, i);
    EXPECT_EQ(g.B[i].vx, c.want_vx) << "kind " << c.kind << " at " << c.x;
    EXPECT_EQ(g.B[i].var, c.want_var) << "kind " << c.kind << " at " << c.x;
  }
}

}  // namespace
}  // namespace flipline

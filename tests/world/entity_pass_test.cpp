// The entity pass: the window of the table, the border, water and age rules,
// the early end after a slow floater, and the fire orbs' target registers.
#include "world/entity_pass.h"

#include <gtest/gtest.h>

#include <vector>

#include "flow/game_content.h"
#include "state/kinds.h"
#include "state/state.h"
#include "support/test_io.h"
#include "world/rules_table.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A kind that only notes which records the renderer stepped, and stands still.
constexpr int kProbe = 50;
std::vector<int> stepped;
void ProbeStep(Game&, int i) { stepped.push_back(i); }

const Content& ProbeContent() {
  static const Content probe = [] {
    static const KindRules rules{.step = ProbeStep};
    Content c = GameContent();
    c.kinds[kProbe - Kind::kLowestKind] = &rules;
    return c;
  }();
  return probe;
}

struct PassFixture : GameFixture {
  PassFixture() : GameFixture(1, ProbeContent()) { stepped.clear(); }
  int Add(int kind, float x, float y, float vx = 0, float vy = 0) { return testing::AddRecord(*g, kind, x, y, vx, vy); }
};

TEST(EntityPass, TheWindowSlidesOverDeadRecordsAtItsLowEnd) {
  struct Case {
    const char* what;
    std::vector<int> dead;  // of records 0..5
    int bl, br;             // after one pass
  } cases[] = {
      {"record 2 dead, record 0 live", {2}, 0, 5},
      {"records 0, 1 and 2 dead", {0, 1, 2}, 3, 5},
      {"records 0 and 2 dead", {0, 2}, 1, 5},
      {"all dead: the last step resets the table", {0, 1, 2, 3, 4, 5}, 0, -1},
  };
  for (const Case& c : cases) {
    PassFixture f;
    Game& g = *f.g;
    for (int i = 0; i < 6; ++i) f.Add(kProbe, 10, 10);
    for (int i : c.dead) g.B[i].live = 0;
    EntityPass(g);
    EXPECT_EQ(g.bl, c.bl) << c.what;
    EXPECT_EQ(g.br, c.br) << c.what;
    // Dead records inside the window are still visited and blanked.
    EXPECT_EQ(stepped.size(), 6u) << c.what;
  }
}

TEST(EntityPass, AfterTheResetTheNextRecordLandsAtIndexZero) {
  PassFixture f;
  Game& g = *f.g;
  f.Add(kProbe, 10, 10);
  f.Add(kProbe, 10, 10);
  g.B[0].live = 0;
  g.B[1].live = 0;
  EntityPass(g);
  EXPECT_EQ(g.br, -1);
  EXPECT_EQ(g.B[1].kind, Kind::kNone);
  EXPECT_EQ(f.Add(kProbe, 10, 10), 0);
}

TEST(EntityPass, TheBorderRemovesWhatWouldLeaveTheField) {
  struct Case {
    int kind;
    float x, y, vx, vy;
    bool dies;
  } cases[] = {
      {kProbe, 6, 10, 1, 0, true},                // next row 5
      {kProbe, 6, 10, 0.5f, 0, false},            // next row 5.5
      {kProbe, 29, 10, -1, 0, true},              // next row 30
      {kProbe, 10, 1, 0, 1, true},                // next column 0
      {kProbe, 10, 1.5f, 0, 1, false},            // next column 0.5
      {kProbe, 10, 29, 0, -1, true},              // next column 30
      {Kind::kBannerBar, 10, 20, -25, 0, false},  // the banner runs where it likes
  };
  for (const Case& c : cases) {
    PassFixture f;
    Game& g = *f.g;
    f.Add(c.kind, c.x, c.y, c.vx, c.vy);
    f.Add(kProbe, 10, 10);  // keeps the window from emptying
    EntityPass(g);
    EXPECT_EQ(g.B[0].live == 0, c.dies) << c.kind << " at " << c.x << ", " << c.y;
  }
}

TEST(EntityPass, OldAgeEndsEveryKindBeforeItMoves) {
  for (int kind : {Kind::kCharger, Kind::kBannerBar}) {
    PassFixture f;
    Game& g = *f.g;
    f.Add(kind, 10, 20, 0, 4);
    g.B[0].count = 100;
    f.Add(kProbe, 10, 10);
    EntityPass(g);
    EXPECT_EQ(g.B[0].live, 0) << kind;
    EXPECT_EQ(g.B[0].y, 20.0f) << kind;
    EXPECT_EQ(g.bl, 1) << kind;
  }
}

TEST(EntityPass, AgeGrowsOnlyWhileLive) {
  PassFixture f;
  Game& g = *f.g;
  f.Add(kProbe, 10, 10);
  f.Add(kProbe, 10, 10);
  g.B[1].live = 0;
  EntityPass(g);
  EntityPass(g);
  EXPECT_EQ(g.B[0].count, 2);
  EXPECT_EQ(g.B[1].count, 0);
}

TEST(EntityPass, AWaterDropKillsAMonsterItReachesButNoItem) {
  struct Case {
    int kind;
    float x, y;
    bool hit;
  } cases[] = {
      {kProbe, 11.5f, 22, true},          // 1.5 rows off, 2 columns right of the drop
      {kProbe, 12, 20, false},            // 2 rows off
      {kProbe, 10, 22.5f, false},         // 2.5 columns right
      {kProbe, 10, 3, true},              // anywhere to the left
      {Kind::kBloodItem, 10, 20, false},  // an item
  };
  for (const Case& c : cases) {
    PassFixture f;
    Game& g = *f.g;
    g.I[4][0] = 10;
    g.I[4][1] = 20;
    f.Add(c.kind, c.x, c.y);
    f.Add(kProbe, 25, 10);
    EntityPass(g);
    EXPECT_EQ(g.B[0].live == 0, c.hit) << c.kind << " at " << c.x << ", " << c.y;
    EXPECT_EQ(g.Exp, c.hit ? 2 : 0) << c.kind << " at " << c.x << ", " << c.y;
    EXPECT_EQ(g.I[4][0], c.hit ? -1 : 10) << c.kind << " at " << c.x << ", " << c.y;
  }
}

TEST(EntityPass, EachMonsterSpendsOnlyTheFirstDropThatReachesItAndADeadOneNone) {
  struct Case {
    const char* what;
    std::vector<bool> live;  // records in reach of both drops, in order
    int exp;
    bool slot2_spent, slot7_spent;
  } cases[] = {
      {"one monster", {true}, 2, true, false},
      {"a dead record", {false}, 0, false, false},
      {"two monsters", {true, true}, 4, true, true},
      {"a dead record, then a monster", {false, true}, 2, true, false},
  };
  for (const Case& c : cases) {
    PassFixture f;
    Game& g = *f.g;
    g.I[2][0] = 10, g.I[2][1] = 20;
    g.I[7][0] = 10, g.I[7][1] = 20;
    for (bool live : c.live) g.B[f.Add(kProbe, 10.5f, 21)].live = live ? 1 : 0;
    f.Add(kProbe, 25, 10);
    EntityPass(g);
    EXPECT_EQ(g.Exp, c.exp) << c.what;
    EXPECT_EQ(g.I[2][0] == -1, c.slot2_spent) << c.what;
    EXPECT_EQ(g.I[7][0] == -1, c.slot7_spent) << c.what;
    for (std::size_t i = 0; i < c.live.size(); ++i) EXPECT_EQ(g.B[i].live, 0) << c.what << ", record " << i;
  }
}

TEST(EntityPass, ASpentDropIsBlankedAndOnTheGroundRowTheLineComesBack) {
  for (int row : {12, 20}) {
    PassFixture f;
    Game& g = *f.g;
    g.I[0][0] = row;
    g.I[0][1] = 20;
    g.scr.MoveCursor(row, 40);
    g.scr.Write("xxxx");
    f.Add(kProbe, static_cast<float>(row), 20);
    f.Add(kProbe, 25, 10);
    EntityPass(g);
    EXPECT_EQ(g.scr.RowText(row).substr(40, 4), row == 20 ? "===x" : "   x") << row;
  }
}

TEST(EntityPass, ASlowFloaterAtFiftyEndsThePassThere) {
  struct Case {
    int kind;
    float vx, vy;
    bool removed;
  } cases[] = {
      {Kind::kFloater, 0, 0, true},
      {Kind::kSplittingShot, 0.2f, -3, true},
      {Kind::kHomingShot, -1, -1, true},  // fast, but both speeds below a quarter
      {Kind::kHomingShot, 1.2f, 0, false},
  };
  for (const Case& c : cases) {
    PassFixture f;
    Game& g = *f.g;
    f.Add(c.kind, 10, 20, c.vx, c.vy);
    g.B[0].count = 49;
    g.Y = 25;  // not steering the homing shot's column speed up to a quarter
    g.X = 10;
    f.Add(kProbe, 12, 10);
    EntityPass(g);
    EXPECT_EQ(g.B[0].live == 0, c.removed) << c.kind;
    EXPECT_EQ(stepped.empty(), c.removed) << c.kind;  // the record after it waits
    if (c.removed) {
      EXPECT_EQ(g.bl, 1) << c.kind;
    }
  }
}

TEST(EntityPass, TheTargetRegistersKeepTheNearestMonsterAheadAndTheNearestOther) {
  PassFixture f;
  Game& g = *f.g;
  g.X = 18;
  g.Y = 6;
  f.Add(kProbe, 20, 10);  // ahead: 4 + 16 = 20
  f.Add(kProbe, 18, 12);  // ahead but farther (36): it competes for the other register
  f.Add(kProbe, 22, 12);  // four rows off, and farther still (52)
  f.Add(kProbe, 18, 8);   // ahead and nearest, but an orb has claimed it
  g.B[3].tag = 1;
  f.Add(Kind::kBloodItem, 18, 7);  // an item
  EntityPass(g);
  EXPECT_EQ(g.Dis, 20);
  EXPECT_EQ(g.Disb, 0);
  EXPECT_EQ(g.Dis1, 36);
  EXPECT_EQ(g.Disb1, 1);

  f.Add(kProbe, 19, 3);  // behind the player: 1 + 9 = 10
  EntityPass(g);
  EXPECT_EQ(g.Dis1, 10);
  EXPECT_EQ(g.Disb1, 5);
}

TEST(EntityPass, ATurretsBeamIsVisitedInTheSamePass) {
  PassFixture f;
  Game& g = *f.g;
  f.Add(Kind::kTurret, 12, 20);
  g.B[0].count = 44;
  EntityPass(g);
  EXPECT_EQ(g.B[0].live, 0);
  ASSERT_EQ(g.br, 1);
  const Entity& beam = g.B[1];
  EXPECT_EQ(beam.kind, Kind::kBeam);
  EXPECT_EQ(beam.x, 12.0f);
  EXPECT_EQ(beam.y, 29.0f);
  EXPECT_EQ(beam.vy, 3.0f);
  EXPECT_EQ(beam.count, 1);
}

}  // namespace
}  // namespace flipline

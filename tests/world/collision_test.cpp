/*
 * Checks the collision step Pan against a fresh game for each case. Scene builds a new game on a
 * TestIo with the player at (18, 10), appends records through AddRecord and hands a record's own
 * place, index and a chosen class to Pan. The tests then read the game's fields for the player's
 * test points, the class each kind gets from the content's rules, exact reach limits, hit costs,
 * protection, smashing while wind or thunder runs, and what each pickup does. Because every case
 * builds its own Scene, no hit, protection or window change carries over into the next case.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "console/console.h"
#include "flow/game_content.h"
#include "state/kinds.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/test_io.h"
#include "world/collision.h"
#include "world/rules_table.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A fresh game with the player standing on the line at column 10: its points
// are (18, 10), (19, 9.5) and (17, 9.5).
struct Scene {
  // The constructor puts the player at (18, 10) over whatever NewGame set; tests that need another
  // X, Y or Down set them after construction.
  Scene() {
    g.X = 18;
    g.Y = 10;
  }

  // A live record at (x, y); the first one appended sits at bl.
  int Add(int kind, float x, float y, float vy = 0) { return testing::AddRecord(g, kind, x, y, 0, vy); }
  // A turret far off (never tested), so the window does not empty behind a
  // record that is taken or removed.
  void AddBystander() { Add(Kind::kTurret, 8, 25); }

  // The class comes from the caller rather than from the content's rules, so a test chooses the
  // pairing of kind and class itself.
  void Touch(int cls, int i) { Pan(g, cls, g.B[i].x, g.B[i].y, i); }

  // A '#' in the cell of (x, y). Every erase of a record covers its own
  // cell, so the mark is gone once the record has been blanked there.
  void Mark(float x, float y) {
    // Setpos places the screen cursor on the cell for (x, y); the mark's cell is read from the
    // cursor before Write moves it.
    Setpos(g, x, y);
    mark = {g.scr.CursorRow(), g.scr.CursorCol()};
    g.scr.Write("#");
  }
  // True once anything other than '#' is in the marked cell, whatever was written there.
  bool MarkGone() const { return g.scr.At(mark.first, mark.second).ch != U'#'; }

  // f must stay declared before g: members are built in declaration order, and g binds to the game
  // that f's constructor makes.
  GameFixture f;
  Game& g = *f.g;
  std::pair<int, int> mark{0, 0};
};

// The value the cases expect for a point that is not part of the figure, set far enough away that
// nothing can reach it.
constexpr TestPoint kAbsent{-10, -10};

// The kinds that hurt by touch, each with its own class.
constexpr std::pair<Kind, PanClass> kTouches[] = {
    {Kind::kSpinner, PanClass::kSpinnerTouch},
    {Kind::kFloater, PanClass::kFloaterTouch},
    {Kind::kHomingShot, PanClass::kHomingShotTouch},
    {Kind::kSplittingShot, PanClass::kSplittingShotTouch},
    {Kind::kBomb, PanClass::kBombTouch},
    {Kind::kBouncingBomb, PanClass::kBouncingBombTouch},
    {Kind::kReturningBomb, PanClass::kReturningBombTouch},
};

// Point 0 is always (X, Y). Point 1 is (X+1, Y-0.5) or (X-1, Y-0.5) depending on Down and X. Point
// 2, the upper (X-1, Y-0.5), appears only when the player hangs at 22 or has Down 0 with X at 18
// or more.
TEST(TestPoints, ByPlayerStateInTestOrder) {
  struct Case {
    const char* what;
    float X;
    int Down;
    std::array<TestPoint, 3> want;
  } cases[] = {
      {"hanging under the line", 22, 1, {{{22, 10}, {23, 9.5f}, {21, 9.5f}}}},
      {"flipping, just left the line", 18, 1, {{{18, 10}, {17, 9.5f}, kAbsent}}},
      {"flipping, not yet at 22", 21.5f, 1, {{{21.5f, 10}, {20.5f, 9.5f}, kAbsent}}},
      {"flipping, past 22", 22.5f, 1, {{{22.5f, 10}, {21.5f, 9.5f}, kAbsent}}},
      {"jumping down at 22", 22, 2, {{{22, 10}, {23, 9.5f}, kAbsent}}},
      {"jumping down, high up", 15, 2, {{{15, 10}, {16, 9.5f}, kAbsent}}},
      {"in the air", 17.5f, 0, {{{17.5f, 10}, {16.5f, 9.5f}, kAbsent}}},
      {"standing", 18, 0, {{{18, 10}, {19, 9.5f}, {17, 9.5f}}}},
      {"below 18 without a flip", 20, 0, {{{20, 10}, {21, 9.5f}, {19, 9.5f}}}},
  };
  // Each case gets a new Scene, so X and Down are the only things that differ from the start.
  for (const Case& c : cases) {
    Scene s;
    s.g.X = c.X;
    s.g.Down = c.Down;
    auto got = TestPoints(s.g);
    // The expected values are whole numbers or halves, so an exact float comparison holds.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(got[k].x, c.want[k].x) << c.what << ", point " << k;
      EXPECT_EQ(got[k].y, c.want[k].y) << c.what << ", point " << k;
    }
  }
}

// A spinner (reach d < 1.5) put exactly on the place of the lower point
// (X + 1, Y - 0.5) or of the upper one (X - 1, Y - 0.5) is 1.5 away from
// (X, Y): it hits only when that point is part of the figure.
TEST(TestPoints, SpinnerOnAPointHitsOnlyWhenThePointCounts) {
  // lower and upper say whether the record hits from point (X+1, Y-0.5) or from (X-1, Y-0.5), one
  // flag for each side the loop below tries.
  struct Case {
    const char* what;
    float X;
    int Down;
    bool lower, upper;
  } cases[] = {
      {"standing", 18, 0, true, true},  {"in the air", 15, 0, false, true},   {"hanging at 22", 22, 1, true, true},
      {"flipping", 21, 1, false, true}, {"jumping down", 23, 2, true, false},
  };
  // side 1 puts the spinner on the lower point's place and side -1 on the upper one's; its row and
  // column offsets from (X, Y) add up to 1 + 0.5 = 1.5, which is not under 1.5.
  for (const Case& c : cases) {
    for (int side : {1, -1}) {
      Scene s;
      s.g.X = c.X;
      s.g.Down = c.Down;
      // 10 - 0.5 is Y - 0.5, because Scene keeps Y at 10.
      int i = s.Add(Kind::kSpinner, c.X + side, 10 - 0.5f);
      s.Touch(PanClass::kSpinnerTouch, i);
      bool want = side == 1 ? c.lower : c.upper;
      // 80 is the starting 100 hit points less the spinner's 20; 100 means nothing touched the
      // player.
      EXPECT_EQ(s.g.Blo, want ? 80.0f : 100.0f) << c.what << (side == 1 ? ", lower point" : ", upper point");
    }
  }
}

// Reads pan_class straight from the content's rules; a kind with no rules counts as kNeverTested,
// just as the lambda below treats it.
TEST(PanClasses, AsTheRendererPassesThem) {
  const Content& c = GameContent();
  auto cls = [&c](int kind) {
    const KindRules* r = c.Rules(kind);
    return r ? r->pan_class : PanClass::kNeverTested;
  };
  for (int kind : {Kind::kSmallGem, Kind::kBigGem}) EXPECT_EQ(cls(kind), PanClass::kGemPickup) << kind;
  // This loop assumes the item kinds are numbered in one run from kExpItem to kDartItem.
  for (int kind = Kind::kExpItem; kind <= Kind::kDartItem; ++kind) {
    EXPECT_EQ(cls(kind), PanClass::kItemPickup) << kind;
  }
  for (int kind : std::initializer_list<int>{Kind::kCharger, Kind::kPlainShot, Kind::kFrostShot, Kind::kHeavyShot,
                                             Kind::kSeekingShot, Kind::kPoisonShot, Kind::kBannerBar,
                                             Kind::kFirstBannerLetter, 350, Kind::kLastBannerLetter}) {
    EXPECT_EQ(cls(kind), PanClass::kThin) << kind;
  }
  for (auto [kind, want] : kTouches) EXPECT_EQ(cls(kind), want) << kind;
  EXPECT_EQ(cls(Kind::kBeam), PanClass::kBeamLine);
  for (int kind : {Kind::kFireOrb, Kind::kDartShot, Kind::kTurret, Kind::kTrackingTurret, Kind::kEraser}) {
    EXPECT_EQ(cls(kind), PanClass::kNeverTested) << kind;
  }
}

// Where each class reaches, all comparisons strict. The player stands at
// (18, 10); records to its right are nearest to (18, 10).
TEST(PanReach, ExactReachIsNotEnough) {
  // Each case puts one record at (x, y) and says whether its class reaches the player standing at
  // (18, 10).
  struct Case {
    const char* what;
    int kind, cls;
    float x, y;
    bool reached;
  } cases[] = {
      {"gem at 1.5 to the right", Kind::kSmallGem, PanClass::kGemPickup, 18, 11.5f, false},
      {"gem at 1.5 to the left", Kind::kSmallGem, PanClass::kGemPickup, 18, 8.5f, false},
      {"gem at 1.5 below the lower point", Kind::kSmallGem, PanClass::kGemPickup, 20.5f, 9.5f, false},
      {"gem at 1.5 above the upper point", Kind::kSmallGem, PanClass::kGemPickup, 15.5f, 9.5f, false},
      {"gem just inside", Kind::kSmallGem, PanClass::kGemPickup, 18, 11.49f, true},
      {"gem just inside below", Kind::kSmallGem, PanClass::kGemPickup, 20.49f, 9.5f, true},
      {"item at 2.5 to the right", Kind::kWaterItem, PanClass::kItemPickup, 18, 12.5f, false},
      {"item at 2.5 below the lower point", Kind::kWaterItem, PanClass::kItemPickup, 21.5f, 9.5f, false},
      {"item just inside", Kind::kWaterItem, PanClass::kItemPickup, 18, 12.49f, true},
      {"item just inside below", Kind::kWaterItem, PanClass::kItemPickup, 21.49f, 9.5f, true},
      {"charger half a row off", Kind::kCharger, PanClass::kThin, 18.5f, 10, false},
      {"charger just under half a row off", Kind::kCharger, PanClass::kThin, 18.49f, 10, true},
      {"charger a column to the right", Kind::kCharger, PanClass::kThin, 18, 11, false},
      {"charger a column to the left", Kind::kCharger, PanClass::kThin, 18, 9, false},
      {"charger just inside a column", Kind::kCharger, PanClass::kThin, 18, 10.99f, true},
      {"charger in the corner of its box", Kind::kCharger, PanClass::kThin, 18.4f, 10.9f, true},
      {"beam head on the player", Kind::kBeam, PanClass::kBeamLine, 18, 10, true},
      {"beam tail on the player", Kind::kBeam, PanClass::kBeamLine, 18, 18, true},
      {"beam tail just past the player", Kind::kBeam, PanClass::kBeamLine, 18, 18.01f, false},
      {"beam head just short of the player", Kind::kBeam, PanClass::kBeamLine, 18, 9.99f, false},
      {"beam just under a row off", Kind::kBeam, PanClass::kBeamLine, 18.99f, 10, true},
      {"beam a row below the lower point", Kind::kBeam, PanClass::kBeamLine, 20, 9.5f, false},
      {"beam a row above the upper point", Kind::kBeam, PanClass::kBeamLine, 16, 12, false},
      {"beam on the upper point", Kind::kBeam, PanClass::kBeamLine, 17, 9.5f, true},
      {"beam just inside the lower point", Kind::kBeam, PanClass::kBeamLine, 19.99f, 9.5f, true},
  };
  // In the beam cases the reached span runs from the record's y back to y - 8: a record at y 18
  // reaches 10, at 18.01 it ends at 10.01 and misses.
  for (const Case& c : cases) {
    Scene s;
    int i = s.Add(c.kind, c.x, c.y);
    // Without a second live record, taking the only one empties the table and resets it (see
    // LastRecordTakenEmptiesTheTable), which would hide what live reports.
    s.AddBystander();
    s.Touch(c.cls, i);
    // Pickups show a reach by being taken (live 0), while hurting kinds show it by Kill 1; either
    // one counts.
    bool reached = s.g.B[i].live == 0 || s.g.Kill == 1;
    EXPECT_EQ(reached, c.reached) << c.what;
  }
}

// 11.5 is 1.5 columns right of (18, 10) and misses; 11.49 hits. At 8.5 the nearest point is still
// 1.5 away, because the upper point (17, 9.5) adds a row and a half column.
TEST(PanReach, TouchClassesReachUnderOneAndAHalf) {
  for (auto [kind, cls] : kTouches) {
    // Each pair is a column for the record and whether a touch class should reach the player from
    // there.
    for (auto [y, reached] : {std::pair{11.5f, false}, std::pair{11.49f, true}, std::pair{8.5f, false}}) {
      Scene s;
      int i = s.Add(kind, 18, y);
      s.AddBystander();
      s.Touch(cls, i);
      EXPECT_EQ(s.g.Kill == 1, reached) << "class " << cls << " at column " << y;
    }
  }
}

// Each kind at the player's own place. A sliver of hit points to start with
// shows the banner's two subtractions apart from a single one of 25.
TEST(PanHit, WhatEachKindCostsAndWhatIsLeftOfIt) {
  // With a sliver this small, 0.0785 - 10 - 15 in float need not equal 0.0785 - 25, so an exact
  // comparison tells a banner's two steps apart from one.
  constexpr float kBlo = 0.0785f;
  struct Case {
    int kind, cls;
    // A Case holds the cost as one or two subtractions, what Ice and Drug should be afterwards,
    // and whether the record dies, moves bl, and takes the renderer's extra step.
    float first, then;  // hit points taken, in two steps where the kind has two
    int ice, drug;      // from 7 and 9
    bool dies, advances_bl, steps_again;
  } cases[] = {
      {Kind::kCharger, PanClass::kThin, 15, 0, 7, 9, false, false, true},
      {Kind::kBannerBar, PanClass::kThin, 10, 15, 7, 9, false, false, true},
      {Kind::kFirstBannerLetter, PanClass::kThin, 10, 15, 7, 9, false, false, true},
      {350, PanClass::kThin, 10, 15, 7, 9, false, false, true},
      {Kind::kLastBannerLetter, PanClass::kThin, 10, 15, 7, 9, false, false, true},
      {Kind::kPlainShot, PanClass::kThin, 10, 0, 7, 9, true, false, false},
      {Kind::kFrostShot, PanClass::kThin, 15, 0, 100, 9, true, false, false},
      {Kind::kHeavyShot, PanClass::kThin, 20, 0, 0, 9, true, false, false},
      {Kind::kSeekingShot, PanClass::kThin, 10, 0, 7, 9, true, false, false},
      {Kind::kPoisonShot, PanClass::kThin, 5, 0, 7, 100, true, false, false},
      {Kind::kSpinner, PanClass::kSpinnerTouch, 20, 0, 7, 9, false, false, false},
      {Kind::kBeam, PanClass::kBeamLine, 25, 0, 7, 9, false, false, false},
      {Kind::kFloater, PanClass::kFloaterTouch, 15, 0, 7, 9, true, true, false},
      {Kind::kHomingShot, PanClass::kHomingShotTouch, 10, 0, 7, 9, true, true, false},
      {Kind::kSplittingShot, PanClass::kSplittingShotTouch, 15, 0, 7, 9, true, true, false},
      {Kind::kBomb, PanClass::kBombTouch, 15, 0, 7, 9, true, true, false},
      {Kind::kBouncingBomb, PanClass::kBouncingBombTouch, 15, 0, 7, 9, true, true, false},
      {Kind::kReturningBomb, PanClass::kReturningBombTouch, 15, 0, 7, 9, true, true, false},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    g.Blo = kBlo;
    g.Ice = 7;
    g.Drug = 9;
    // A vy of 1 makes the renderer's extra step visible: a survivor ends at y 9, and a record that
    // died stays at 10.
    int i = s.Add(c.kind, 18, 10, 1);
    s.AddBystander();
    // The mark sits on the record's own cell so that blanking a dead record can be checked below.
    s.Mark(18, 10);
    s.Touch(c.cls, i);

    // The expected value is built in the same order as the hit applies it, first then then, so the
    // float rounding matches.
    float want = kBlo - c.first;
    if (c.then != 0) want -= c.then;
    EXPECT_EQ(g.Blo, want) << "kind " << c.kind;
    EXPECT_EQ(g.Ice, c.ice) << "kind " << c.kind;
    EXPECT_EQ(g.Drug, c.drug) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].hit, 1) << "kind " << c.kind;
    // After a hit, Killb is set to 20 and Kill to 1 for every kind listed, whatever that kind
    // costs.
    EXPECT_EQ(g.Killb, 20) << "kind " << c.kind;
    EXPECT_EQ(g.Kill, 1) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].live, c.dies ? 0 : 1) << "kind " << c.kind;
    EXPECT_EQ(g.bl, c.advances_bl ? 1 : 0) << "kind " << c.kind;
    // The renderer's step without collision: a survivor moves once more, a
    // record that died is blanked where it stood and does not move.
    EXPECT_EQ(g.B[i].y, c.steps_again ? 9.0f : 10.0f) << "kind " << c.kind;
    if (c.dies) {
      EXPECT_TRUE(s.MarkGone()) << "kind " << c.kind << " not blanked";
    }
    EXPECT_EQ(g.Exp, 0) << "kind " << c.kind;
  }
}

// The beam sets Vy to -1 and moves Y 0.5 left from 10.3. It takes 25 and leaves X and Vx alone,
// while the beam stays live and is not stepped again.
TEST(PanHit, BeamPushesThePlayerLeftAndStays) {
  Scene s;
  Game& g = s.g;
  g.Y = 10.3f;
  g.Vy = 0.75f;
  g.Vx = 0.5f;
  // A vy of 3 would move y off 12 if the record were stepped, so the last check below can see it.
  int i = s.Add(Kind::kBeam, 18, 12, 3);  // the player lies 1.7 columns inside its span
  s.Touch(PanClass::kBeamLine, i);
  EXPECT_EQ(g.Blo, 75.0f);
  EXPECT_EQ(g.Vy, -1.0f);
  EXPECT_EQ(g.Y, 10.3f - 0.5f);
  EXPECT_EQ(g.Vx, 0.5f);
  EXPECT_EQ(g.X, 18.0f);
  EXPECT_EQ(g.B[i].live, 1);
  EXPECT_EQ(g.B[i].hit, 1);
  EXPECT_EQ(g.B[i].y, 12.0f);  // not stepped again
}

// Two points in reach still cost only one 20: 100 - 20 = 80, not 60. The spinner survives and does
// not step again.
TEST(PanHit, SpinnerWithinReachOfTwoPointsCostsTwentyOnce) {
  Scene s;
  int i = s.Add(Kind::kSpinner, 18.5f, 9.75f, 1);  // 0.75 from (18, 10) and from (19, 9.5)
  s.Touch(PanClass::kSpinnerTouch, i);
  EXPECT_EQ(s.g.Blo, 80.0f);
  EXPECT_EQ(s.g.B[i].live, 1);
  EXPECT_EQ(s.g.B[i].y, 9.75f);
}

// The window moves only when the removed record is the one at bl.
TEST(PanHit, RemovedRecordAboveTheWindowStartLeavesBl) {
  // The bystander is appended first, so it sits at index 0, which is bl; the homing shot lands at
  // index 1.
  Scene s;
  s.AddBystander();
  int i = s.Add(Kind::kHomingShot, 18, 10);
  s.Touch(PanClass::kHomingShotTouch, i);
  EXPECT_EQ(s.g.B[i].live, 0);
  EXPECT_EQ(s.g.bl, 0);
  // 90 is 100 less the homing shot's 10.
  EXPECT_EQ(s.g.Blo, 90.0f);
}

// These cases show the limits. Protection of 15 guards alone, while 14 does not. With the shield
// talent, protection as low as 1 guards, but anti-gravity at 1 does not. Wind or thunder smash the
// record even with the hit flag set and protection at 20.
TEST(PanGuard, HitFlagAndProtection) {
  enum Outcome { kHurt, kNothing, kSmashed };
  struct Case {
    const char* what;
    int hit, Killb, Ren, Wind, Thun;
    Outcome want;
  } cases[] = {
      {"unprotected, shield", 0, 0, Talent::kShield, 0, 0, kHurt},
      {"record has hit before", 1, 0, Talent::kWarp, 0, 0, kNothing},
      {"protection 15", 0, 15, Talent::kWarp, 0, 0, kNothing},
      {"protection 14", 0, 14, Talent::kWarp, 0, 0, kHurt},
      {"protection 14, shield", 0, 14, Talent::kShield, 0, 0, kNothing},
      {"protection 1, shield", 0, 1, Talent::kShield, 0, 0, kNothing},
      {"protection 1, anti-gravity", 0, 1, Talent::kAntiGravity, 0, 0, kHurt},
      {"wind over hit flag and protection", 1, 20, Talent::kShield, 5, 0, kSmashed},
      {"thunder over hit flag and protection", 1, 20, Talent::kShield, 0, 5, kSmashed},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    g.Killb = c.Killb;
    g.Ren = c.Ren;
    g.Wind = c.Wind;
    g.Thun = c.Thun;
    int i = s.Add(Kind::kSpinner, 18, 10, 1);
    // The record's hit flag is set before the touch, so a case can show that a record which hit
    // before stays harmless.
    g.B[i].hit = static_cast<std::uint8_t>(c.hit);
    s.AddBystander();
    s.Mark(18, 10);
    s.Touch(PanClass::kSpinnerTouch, i);
    switch (c.want) {
      case kHurt:
        EXPECT_EQ(g.Blo, 80.0f) << c.what;
        EXPECT_EQ(g.Killb, 20) << c.what;
        EXPECT_EQ(g.Kill, 1) << c.what;
        EXPECT_EQ(g.B[i].hit, 1) << c.what;
        EXPECT_EQ(g.B[i].live, 1) << c.what;
        EXPECT_EQ(g.Exp, 0) << c.what;
        break;
      case kNothing:
        EXPECT_EQ(g.Blo, 100.0f) << c.what;
        EXPECT_EQ(g.Killb, c.Killb) << c.what;
        EXPECT_EQ(g.Kill, 0) << c.what;
        // When nothing happens, the hit flag and Killb are left as the case set them.
        EXPECT_EQ(g.B[i].hit, c.hit) << c.what;
        EXPECT_EQ(g.B[i].live, 1) << c.what;
        EXPECT_EQ(g.Exp, 0) << c.what;
        break;
      case kSmashed:
        EXPECT_EQ(g.Blo, 100.0f) << c.what;
        EXPECT_EQ(g.Killb, c.Killb) << c.what;
        EXPECT_EQ(g.Kill, 0) << c.what;
        EXPECT_EQ(g.B[i].live, 0) << c.what;
        // A smashed spinner gives 2 experience, dies in place, leaves bl at 0 and has its cell
        // blanked.
        EXPECT_EQ(g.Exp, 2) << c.what;
        EXPECT_EQ(g.bl, 0) << c.what;
        EXPECT_TRUE(s.MarkGone()) << c.what;
        break;
    }
  }
}

// Wind and thunder: anything within 2.5 of a point is smashed for 2
// experience (nothing for the banner), costs nothing, and dies where it is
// without moving the window.
TEST(PanSmash, WithinReachWhileWindOrThunderRuns) {
  // Each case runs with Ice 7 and Drug 9 so that any change from a hit would show; a smash must
  // leave both alone and cost no hit points.
  struct Case {
    const char* what;
    int kind, cls;
    float x, y;
    int wind, thun;
    bool smashed;
    int exp;
  } cases[] = {
      {"spinner at 2.49", Kind::kSpinner, PanClass::kSpinnerTouch, 18, 12.49f, 5, 0, true, 2},
      {"spinner at 2.5", Kind::kSpinner, PanClass::kSpinnerTouch, 18, 12.5f, 5, 0, false, 0},
      {"charger outside its own reach", Kind::kCharger, PanClass::kThin, 18, 12, 0, 5, true, 2},
      {"poison shot on the player", Kind::kPoisonShot, PanClass::kThin, 18, 10, 0, 5, true, 2},
      {"frost shot below the lower point", Kind::kFrostShot, PanClass::kThin, 21.4f, 9.5f, 5, 0, true, 2},
      {"floater", Kind::kFloater, PanClass::kFloaterTouch, 18, 12, 5, 5, true, 2},
      {"returning bomb", Kind::kReturningBomb, PanClass::kReturningBombTouch, 16, 9, 5, 0, true, 2},
      {"beam within 2.5", Kind::kBeam, PanClass::kBeamLine, 18, 12, 5, 0, true, 2},
      {"banner bar", Kind::kBannerBar, PanClass::kThin, 18, 11, 5, 0, true, 0},
      {"banner letter", 450, PanClass::kThin, 18, 10, 0, 5, true, 0},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    g.Wind = c.wind;
    g.Thun = c.thun;
    g.Ice = 7;
    g.Drug = 9;
    int i = s.Add(c.kind, c.x, c.y, 1);
    s.AddBystander();
    s.Mark(c.x, c.y);
    s.Touch(c.cls, i);
    EXPECT_EQ(g.B[i].live, c.smashed ? 0 : 1) << c.what;
    EXPECT_EQ(g.Exp, c.exp) << c.what;
    EXPECT_EQ(g.Blo, 100.0f) << c.what;
    EXPECT_EQ(g.Ice, 7) << c.what;
    EXPECT_EQ(g.Drug, 9) << c.what;
    EXPECT_EQ(g.Killb, 0) << c.what;
    EXPECT_EQ(g.Kill, 0) << c.what;
    EXPECT_EQ(g.bl, 0) << c.what;
    EXPECT_EQ(g.B[i].y, c.y) << c.what;            // blanked, not stepped
    if (c.smashed && c.kind < Kind::kBannerBar) {  // the banner has no erase
      EXPECT_TRUE(s.MarkGone()) << c.what;
    }
  }
}

// The beam's own smash reach: less than 1.5 rows from a point anywhere along
// its nine columns, even when it is 2.5 or more away.
TEST(PanSmash, BeamAlongItsSpan) {
  // x is the beam's row and y its column; wind stands for the storm, because the cases above show
  // that thunder smashes the same way.
  struct Case {
    const char* what;
    float x, y;
    int wind;
    bool smashed;
  } cases[] = {
      {"1.4 rows off, tail at the player", 11.4f, 18, 5, true},
      {"1.4 rows off, player mid-span", 11.4f, 13, 5, true},
      {"1.5 rows off", 11.5f, 18, 5, false},
      {"tail just past the player", 11.4f, 18.01f, 5, false},
      {"1.4 rows above the upper point", 7.6f, 17.5f, 5, true},
      {"no wind: out of its reach", 11.4f, 18, 0, false},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    // At X 10 with Down 0 the figure has two points; 11.4 is 1.4 rows below (10, 10), and 7.6 is
    // 1.4 rows above the upper point (9, 9.5).
    g.X = 10;  // in the air: (10, 10) and (9, 9.5)
    g.Wind = c.wind;
    int i = s.Add(Kind::kBeam, c.x, c.y, 3);
    s.AddBystander();
    // With no wind, a beam 1.4 rows off is outside its hurting reach of under a row, so nothing
    // happens and Blo stays 100.
    s.Touch(PanClass::kBeamLine, i);
    EXPECT_EQ(g.B[i].live, c.smashed ? 0 : 1) << c.what;
    EXPECT_EQ(g.Exp, c.smashed ? 2 : 0) << c.what;
    EXPECT_EQ(g.Blo, 100.0f) << c.what;
    EXPECT_EQ(g.bl, 0) << c.what;
  }
}

// An item or gem taken while the wind or thunder runs is still within 2.5 of
// the point that took it, and is smashed as well.
TEST(PanSmash, PickupsInTheStorm) {
  // exp counts 2 for the smash on top of whatever the pickup gives. The big gem at 2 columns is
  // outside its pickup reach of 1.5 but inside 2.5, so it is smashed without being taken.
  struct Case {
    const char* what;
    int kind, cls;
    float y;
    int wind, thun;
    int exp, biao, bl;
  } cases[] = {
      {"dart item taken", Kind::kDartItem, PanClass::kItemPickup, 10, 5, 0, 5 + 2, 5, 1},
      {"big gem taken", Kind::kBigGem, PanClass::kGemPickup, 10, 0, 5, 2 + 2, 0, 1},
      {"small gem taken", Kind::kSmallGem, PanClass::kGemPickup, 11.49f, 5, 0, 1 + 2, 0, 1},
      {"big gem at 2, not taken", Kind::kBigGem, PanClass::kGemPickup, 12, 5, 0, 2, 0, 0},
      {"small gem at 1.5, not taken", Kind::kSmallGem, PanClass::kGemPickup, 11.5f, 0, 5, 2, 0, 0},
      {"small gem at 2.5 left alone", Kind::kSmallGem, PanClass::kGemPickup, 12.5f, 5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    g.Wind = c.wind;
    g.Thun = c.thun;
    int i = s.Add(c.kind, 18, c.y);
    s.AddBystander();
    s.Touch(c.cls, i);
    EXPECT_EQ(g.Exp, c.exp) << c.what;
    EXPECT_EQ(g.Biao, c.biao) << c.what;
    EXPECT_EQ(g.bl, c.bl) << c.what;
    // Any experience at all means the record is gone, whether it was taken or smashed.
    EXPECT_EQ(g.B[i].live, c.exp > 0 ? 0 : 1) << c.what;
  }
}

// Holds every field a pickup touches, so one comparison covers both the effect and the fields that
// should stay unchanged.
struct Stats {
  int Exp, Biao, Fire, Fir, Water, Wind, Thun, Magne, Ice, Drug;
  float Blo, Ding, Vx, Vy, Y;
};

Stats Read(const Game& g) {
  return {g.Exp, g.Biao, g.Fire, g.Fir,  g.Water, g.Wind, g.Thun, g.Magne,
          g.Ice, g.Drug, g.Blo,  g.Ding, g.Vx,    g.Vy,   g.Y};
}

void Write(Game& g, const Stats& s) {
  g.Exp = s.Exp;
  g.Biao = s.Biao;
  g.Fire = s.Fire;
  g.Fir = s.Fir;
  g.Water = s.Water;
  g.Wind = s.Wind;
  g.Thun = s.Thun;
  g.Magne = s.Magne;
  g.Ice = s.Ice;
  g.Drug = s.Drug;
  g.Blo = s.Blo;
  g.Ding = s.Ding;
  g.Vx = s.Vx;
  g.Vy = s.Vy;
  g.Y = s.Y;
}

// One EXPECT per field, so a failure names the field that differs, tagged with the kind.
void ExpectStats(const Stats& got, const Stats& want, int kind) {
  EXPECT_EQ(got.Exp, want.Exp) << "kind " << kind;
  EXPECT_EQ(got.Biao, want.Biao) << "kind " << kind;
  EXPECT_EQ(got.Fire, want.Fire) << "kind " << kind;
  EXPECT_EQ(got.Fir, want.Fir) << "kind " << kind;
  EXPECT_EQ(got.Water, want.Water) << "kind " << kind;
  EXPECT_EQ(got.Wind, want.Wind) << "kind " << kind;
  EXPECT_EQ(got.Thun, want.Thun) << "kind " << kind;
  EXPECT_EQ(got.Magne, want.Magne) << "kind " << kind;
  EXPECT_EQ(got.Ice, want.Ice) << "kind " << kind;
  EXPECT_EQ(got.Drug, want.Drug) << "kind " << kind;
  EXPECT_EQ(got.Blo, want.Blo) << "kind " << kind;
  EXPECT_EQ(got.Ding, want.Ding) << "kind " << kind;
  EXPECT_EQ(got.Vx, want.Vx) << "kind " << kind;
  EXPECT_EQ(got.Vy, want.Vy) << "kind " << kind;
  EXPECT_EQ(got.Y, want.Y) << "kind " << kind;
}

TEST(PickupEffect, EachItemAndGem) {
  // Ice 40 and Drug 30 start above zero so that clearing them shows; Blo 50.3 plus 20 stays under
  // the cap; Fir starts at 1 so the fire item's 3 is seen as set.
  const Stats start{10, 3, 0, 1, 0, 0, 0, 0, 40, 30, 50.3f, 6.25f, 0.5f, 0.25f, 10};
  struct Case {
    int kind, cls;
    void (*effect)(Stats&);
  } cases[] = {
      {Kind::kDartItem, PanClass::kItemPickup, [](Stats& s) { s.Exp += 5, s.Biao += 5; }},
      {Kind::kFireItem, PanClass::kItemPickup, [](Stats& s) { s.Fire = 300, s.Ice = 0, s.Fir = 3; }},
      {Kind::kWaterItem, PanClass::kItemPickup, [](Stats& s) { s.Water = 200; }},
      // The wind and the thunder it starts smash the item it came from.
      {Kind::kWindItem, PanClass::kItemPickup,
       [](Stats& s) { s.Wind = 70, s.Ding = 28.25f, s.Ice = 0, s.Vy = 5, s.Exp += 2; }},
      {Kind::kThunderItem, PanClass::kItemPickup, [](Stats& s) { s.Thun = 200, s.Exp += 2; }},
      {Kind::kMagnetItem, PanClass::kItemPickup, [](Stats& s) { s.Magne = 300; }},
      {Kind::kBloodItem, PanClass::kItemPickup, [](Stats& s) { s.Ice = 0, s.Drug = 0, s.Blo = 50.3f + 20.0f; }},
      {Kind::kExpItem, PanClass::kItemPickup, [](Stats& s) { s.Exp += 20; }},
      {Kind::kBigGem, PanClass::kGemPickup, [](Stats& s) { s.Exp += 2; }},
      {Kind::kSmallGem, PanClass::kGemPickup, [](Stats& s) { s.Exp += 1; }},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    Write(g, start);
    int i = s.Add(c.kind, 18, 10);
    s.AddBystander();
    s.Touch(c.cls, i);
    Stats want = start;
    c.effect(want);
    ExpectStats(Read(g), want, c.kind);
    EXPECT_EQ(g.B[i].live, 0) << "kind " << c.kind;
    EXPECT_EQ(g.bl, 1) << "kind " << c.kind;
    EXPECT_EQ(g.B[i].hit, 0) << "kind " << c.kind;
    EXPECT_EQ(g.Killb, 0) << "kind " << c.kind;
    EXPECT_EQ(g.Kill, 0) << "kind " << c.kind;
  }
}

// Vy becomes 5 while Y is under 27.25 and 0 from 27.25 on. Vx becomes -5 when Up is 2 and 5 when
// Down is 2, and Down 2 wins over Up 1; otherwise Vx stays 0.5. Ding is always 28.25 and the
// player's place stays where it was.
TEST(PickupEffect, WindItemSetsOffTowardTheNewHomeColumn) {
  struct Case {
    const char* what;
    float X, Y;
    int Up, Down;
    float vy, vx;  // Vy and Vx afterwards, from 0.25 and 0.5
  } cases[] = {
      {"left of the old home column too", 18, 5, 0, 0, 5, 0.5f},
      {"right of the old home column", 18, 10, 0, 0, 5, 0.5f},
      {"just left of 27.25", 18, 27.2f, 0, 0, 5, 0.5f},
      {"at 27.25", 18, 27.25f, 0, 0, 0, 0.5f},
      {"right of 27.25", 18, 28, 0, 0, 0, 0.5f},
      {"jumping up", 12, 10, 2, 0, 5, -5},
      {"jumping down", 23, 10, 0, 2, 5, 5},
      {"jump stage and jump down", 23, 10, 1, 2, 5, 5},
      {"hanging", 22, 10, 0, 1, 5, 0.5f},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    g.X = c.X;
    g.Y = c.Y;
    g.Up = c.Up;
    g.Down = c.Down;
    g.Ding = 6.25f;
    g.Vy = 0.25f;
    g.Vx = 0.5f;
    g.Ice = 40;
    int i = s.Add(Kind::kWindItem, c.X, c.Y);
    s.AddBystander();
    s.Touch(PanClass::kItemPickup, i);
    EXPECT_EQ(g.Vy, c.vy) << c.what;
    EXPECT_EQ(g.Vx, c.vx) << c.what;
    EXPECT_EQ(g.Wind, 70) << c.what;
    EXPECT_EQ(g.Ding, 28.25f) << c.what;
    EXPECT_EQ(g.Ice, 0) << c.what;
    EXPECT_EQ(g.X, c.X) << c.what;
    EXPECT_EQ(g.Y, c.Y) << c.what;
  }
}

// "color 1F", 20 ms, "color 6F", 10 ms, "color 0F": each recolours the whole
// screen and leaves the characters where they are.
TEST(PickupEffect, ThunderItemFlashesTheScreen) {
  Scene s;
  Game& g = s.g;
  OutAt(g, 2, 3, "ABC");
  std::vector<std::array<int, 3>> seen;  // ms, then the attributes of two far corners
  // Each sleep records its length together with the attributes of two opposite corners, which
  // shows the colour the whole screen had just then.
  s.f.io.on_sleep = [&](int ms) {
    seen.push_back({ms, g.scr.At(0, 0).attr, g.scr.At(kScreenRows - 1, kScreenCols - 1).attr});
  };
  int i = s.Add(Kind::kThunderItem, 18, 10);
  s.AddBystander();
  s.Touch(PanClass::kItemPickup, i);
  std::vector<std::array<int, 3>> want = {{20, 0x1F, 0x1F}, {10, 0x6F, 0x6F}};
  EXPECT_EQ(seen, want);
  // The TestIo's sleep log must show the same two pauses, 20 then 10 ms, with nothing more.
  EXPECT_EQ(s.f.io.sleeps, (std::vector<int>{20, 10}));
  EXPECT_EQ(g.scr.At(0, 0).attr, 0x0F);
  EXPECT_EQ(g.scr.At(kScreenRows - 1, kScreenCols - 1).attr, 0x0F);
  // The cell holding the written text is recoloured to 0x0F like the rest, while its characters
  // stay as OutAt wrote them.
  EXPECT_EQ(g.scr.At(2, 6).attr, 0x0F);
  EXPECT_EQ(g.scr.RowText(2).substr(6, 3), "ABC");
  EXPECT_EQ(g.Thun, 200);
}

// Blood adds 20 up to Blomax: 85.5 + 20 is capped at 100, and under a Blomax of 105, 84.9 + 20 =
// 104.9 stands. Experience adds 20 up to 300: 280 and 290 reach 300, while 279 gives 299.
TEST(PickupEffect, BloodAndExperienceStopAtTheirMaximum) {
  struct Case {
    int kind, Blomax;
    float Blo;
    int Exp;
    float want_blo;
    int want_exp;
  } cases[] = {
      {Kind::kBloodItem, 100, 100, 0, 100, 0},
      {Kind::kBloodItem, 100, 85.5f, 0, 100, 0},
      {Kind::kBloodItem, 105, 84.9f, 0, 84.9f + 20.0f, 0},
      {Kind::kExpItem, 100, 100, 290, 100, 300},
      {Kind::kExpItem, 100, 100, 280, 100, 300},
      {Kind::kExpItem, 100, 100, 279, 100, 299},
  };
  for (const Case& c : cases) {
    Scene s;
    Game& g = s.g;
    g.Blomax = c.Blomax;
    g.Blo = c.Blo;
    g.Exp = c.Exp;
    int i = s.Add(c.kind, 18, 10);
    s.AddBystander();
    s.Touch(PanClass::kItemPickup, i);
    EXPECT_EQ(g.Blo, c.want_blo) << "kind " << c.kind << " from " << c.Blo;
    EXPECT_EQ(g.Exp, c.want_exp) << "kind " << c.kind << " from " << c.Exp;
  }
}

// Pickups are not held back by protection or by the record's hit flag.
TEST(PickupEffect, TakenWhileProtected) {
  // With Killb 20 and the hit flag set, either of which stops a hurting kind, the magnet item is
  // still taken.
  Scene s;
  Game& g = s.g;
  g.Killb = 20;
  int i = s.Add(Kind::kMagnetItem, 18, 10);
  g.B[i].hit = 1;
  s.AddBystander();
  s.Touch(PanClass::kItemPickup, i);
  EXPECT_EQ(g.Magne, 300);
  EXPECT_EQ(g.B[i].live, 0);
}

// The last live record taken moves bl past br, and the renderer's step that
// follows finds the window empty and starts the table over.
TEST(PickupEffect, LastRecordTakenEmptiesTheTable) {
  // With no bystander the gem is the only record. Taking it leaves br at -1, bl at 0 and the
  // slot's kind at kNone, because the table starts over.
  Scene s;
  Game& g = s.g;
  int i = s.Add(Kind::kBigGem, 18, 10);
  s.Touch(PanClass::kGemPickup, i);
  EXPECT_EQ(g.Exp, 2);
  EXPECT_EQ(g.br, -1);
  EXPECT_EQ(g.bl, 0);
  EXPECT_EQ(g.B[i].kind, Kind::kNone);
}

// A gem taken above the start of the window leaves bl where it is.
TEST(PickupEffect, TakenAboveTheWindowStartLeavesBl) {
  // The bystander holds index 0 and the gem index 1, so taking the gem leaves bl at 0 and br at 1.
  Scene s;
  Game& g = s.g;
  s.AddBystander();
  int i = s.Add(Kind::kSmallGem, 18, 10);
  s.Touch(PanClass::kGemPickup, i);
  EXPECT_EQ(g.Exp, 1);
  EXPECT_EQ(g.B[i].live, 0);
  EXPECT_EQ(g.bl, 0);
  EXPECT_EQ(g.br, 1);
}

}  // namespace
}  // namespace flipline

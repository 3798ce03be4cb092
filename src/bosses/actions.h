// The bosses' actions and the slots of their counters (BossState::go, which
// --set, --trace and --print state call Bgo1, Bgo2 and Bgo3), by name. The
// numbers are the game's own: an action is drawn as a number, and the named
// fields show it.
#pragma once

namespace flipline {

// Slot 1 of every boss counts the ticks of its action. In a roam (the wander
// of bosses 1 and 2, boss 1's dash) it counts the ticks since the speed last
// changed instead, and slot 2 the roam's own.
constexpr int kActionTick = 1;
constexpr int kSpeedTick = 1;
constexpr int kRoamTick = 2;

namespace boss1 {

enum Action : int { kIdle, kWander, kSpray, kHoming, kBeam, kDash, kSplit };

constexpr int kArmRow = 2;     // beam: the arm tip, a row higher each tick
constexpr int kArmColumn = 3;  //   and its column
constexpr int kQuadrant = 3;   // dash: 1 to 4; 1 and 2 head down, odd ones right
constexpr int kHurt = 4;       // 1 once the action has hurt the player
constexpr int kAimRow = 5;     // beam: the point it fires through, where the
constexpr int kAimColumn = 6;  //   player stood on its sixth tick

}  // namespace boss1

namespace boss2 {

enum Action : int { kIdle, kWander, kCross, kStrike, kBomb, kBouncingBomb, kReturningBomb };

// Cross: the slots of point i (1 to 3), 2 and 3 for point 1 and so on.
constexpr int PointRowSlot(int i) { return 2 * i; }
constexpr int PointColumnSlot(int i) { return 2 * i + 1; }
constexpr int kOrientation = 2;  // strike: 0 a column, 1 a row
constexpr int kMarkers = 3;      // strike: the markers shown: 0 above and below, 1 beside
constexpr int kTargetRow = 4;    // strike: where the player stood
constexpr int kTargetColumn = 5;
constexpr int kHurt = 8;  // 1 once the action has hurt the player

}  // namespace boss2

namespace boss3 {

// Actions 2 to 6 fire one shot each, of the kind they are named after.
enum Action : int {
  kIdle,
  kFan,
  kPlainShot,
  kFrostShot,
  kHeavyShot,
  kSeekingShot,
  kPoisonShot,
  kFrostFan,
  kHeavyFan,
  kPair,
  kFour,
  kBanner,
};

constexpr int kTaunt = 2;  // banner: which taunt it shows, 0 to 4

}  // namespace boss3

}  // namespace flipline

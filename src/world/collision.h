// What happens when a record meets the player: pickups, hits and smashes.
#pragma once
#include <array>

namespace flipline {

struct Game;

struct TestPoint {
  float x, y;  // row, column
};

// The points of the figure that count, in the order they are tested: three
// standing on the line or hanging under it, two in the air or on the way
// under. An absent point lies at (-10, -10), out of every reach.
std::array<TestPoint, 3> TestPoints(const Game& g);

namespace pan_classes {

// How a record meets the player. Most classes carry the number of the kind
// that first had them.
enum PanClass : int {
  kNeverTested = 0,
  kItemPickup = -2,      // items, taken within 2.5
  kGemPickup = -1,       // gems, taken within 1.5
  kThin = 1,             // chargers, boss 3's shots, the banner: half a row, one column
  kSpinnerTouch = 2,     // hurts within 1.5 and stays where it is
  kBeamLine = 4,         // the nine columns left of the beam's head
  kFloaterTouch = 6,     // the round ones below hurt within 1.5 and then
  kHomingShotTouch = 8,  // die or stay as their hurt says
  kSplittingShotTouch = 9,
  kBombTouch = 10,
  kBouncingBombTouch = 11,
  kReturningBombTouch = 12,
};

}  // namespace pan_classes

using PanClass = pan_classes::PanClass;

// Record `index`, of collision class `cls`, at (x, y) against the player.
void Pan(Game& g, int cls, float x, float y, int index);

}  // namespace flipline

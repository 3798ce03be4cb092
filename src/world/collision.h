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

// Record `index`, of collision class `cls`, at (x, y) against the player.
// Classes: -1 gems, -2 items, 1 chargers, boss-3 shots and the banner, 4 the
// beam, and the record's own kind for 2, 6, 8, 9, 10, 11 and 12.
void Pan(Game& g, int cls, float x, float y, int index);

}  // namespace flipline

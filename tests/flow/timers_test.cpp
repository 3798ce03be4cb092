// The timers the tick counts down, the values it clears on its own beat, and
// what the attempt and the wave set when they start.
#include <gtest/gtest.h>

#include "flow/flow.h"
#include "state/fields.h"
#include "state/state.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;
using testing::KindlessContent;

TEST(Timers, EachStartsCountsAndEndsAsTheTickHasIt) {
  struct Case {
    const char* name;
    const char* start;  // set at program start
    int ticks;          // run from the first tick of the game
    const char* after;
  } cases[] = {
      // Counted down by one a tick while above zero.
      {"Killb", "20", 5, "15"},
      {"Killb", "3", 5, "0"},
      {"Li", "5", 7, "0"},
      {"Ice", "100", 10, "90"},
      {"Drug", "100", 10, "90"},
      {"Magne", "300", 7, "293"},
      // Counted down after their power-up has acted.
      {"Fire", "300", 4, "296"},
      {"Water", "200", 4, "196"},
      {"Wind", "70", 4, "66"},
      {"Thun", "200", 4, "196"},
      // Cleared on the ticks whose T is a multiple of 20.
      {"Kill", "1", 19, "1"},
      {"Kill", "1", 20, "0"},
      {"Lvl", "3", 19, "3"},
      {"Lvl", "3", 20, "0"},
      // One point on ticks 1, 21, 41, ... and one on ticks 1, 51, 101, ...
      {"Exp", "0", 1, "2"},
      {"Exp", "0", 20, "2"},
      {"Exp", "0", 21, "3"},
      {"Exp", "0", 51, "5"},
      {"Exp", "0", 1400, "98"},
      // Set by the attempt start.
      {"Upt", "30", 1, "0"},
      {"T", "777", 1, "1"},
      {"bl", "40", 1, "0"},
      {"I[7][1]", "12", 1, "-1"},
      // Set by the wave start: hit points a hundred times the maximum, capped
      // within the first tick; the home column; the bosses' counters.
      {"Blo", "3", 1, "100"},
      {"Ding", "28.25", 1, "6.25"},
      {"Bgo1[3]", "7", 1, "0"},
      {"Bgo3[9]", "7", 1, "0"},
      // Carried through both.
      {"Lv", "4", 1, "4"},
      {"Ren", "3", 1, "3"},
      {"Gd[2]", "3", 1, "3"},
  };
  for (const Case& c : cases) {
    GameFixture f(1, KindlessContent());
    Game& g = *f.g;
    FieldRef field;
    ASSERT_TRUE(FindField(g, c.name, field)) << c.name;
    ASSERT_TRUE(SetField(field, c.start)) << c.name;
    f.io.tick_limit = c.ticks;
    try {
      RunGame(g);
    } catch (const RunStopped&) {
    }
    EXPECT_EQ(FieldValue(g, c.name), c.after) << c.name << " from " << c.start << " after " << c.ticks << " ticks";
  }
}

}  // namespace
}  // namespace flipline

#include "platform/script/demo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/content.h"
#include "flow/flow.h"
#include "platform/headless/headless_io.h"
#include "platform/headless/runner.h"
#include "state/state.h"

namespace flipline {
namespace {

using Args = std::vector<std::string>;

// The built-in recording is the golden replay of a whole game won, with the
// seed and the sets of its header: played as the demo plays it, it wins.
TEST(Demo, TheBuiltInRecordingWinsTheWholeGame) {
  Demo demo;
  std::string error;
  ASSERT_TRUE(ReadDemo(DemoRecording(), demo, error)) << error;
  EXPECT_EQ(demo.seed, 3u);
  EXPECT_EQ(demo.sets, (Args{"Biao=1000000", "Blomax=100000"}));

  HeadlessIo io(demo.script, 1000000, {}, nullptr);
  auto g = NewGame(demo.seed, &io, GameContent());
  ASSERT_TRUE(ApplySets(*g, demo.sets, error)) << error;
  EXPECT_TRUE(UndoneSets(*g, demo.sets).empty());
  try {
    RunGame(*g);
  } catch (const RunStopped&) {
    FAIL() << "the demo stopped before the victory, at tick " << io.ticks() << " in wave " << g->Win;
  }
  EXPECT_EQ(g->Win, 6);
  EXPECT_EQ(g->D, 0) << "the figure died on the way";
  EXPECT_NE(g->scr.RowText(15).find("YOU WIN !"), std::string::npos) << g->scr.RowText(15);
  // Long enough to watch, short enough to sit through.
  EXPECT_GT(io.clock_ms(), 60'000);
  EXPECT_LT(io.clock_ms(), 600'000);
}

TEST(Demo, TakesTheSeedAndTheSetsOfTheHeaderAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    unsigned seed;
    Args sets;
    std::string error;  // its start
  } cases[] = {
      {"# seed 9\n# args: --set Win=5 --set=Blomax=7\n1 hold U\n", true, 9, {"Win=5", "Blomax=7"}, ""},
      {"# seed 9\n# args: --seed 12\n", true, 12, {}, ""},
      {"# args: --seed=4\n", true, 4, {}, ""},
      {"# seed 9\n", true, 9, {}, ""},
      {"1 hold U\n", false, 0, {}, "the recording names no seed"},
      {"# seed 9\n1 hold Q\n", false, 0, {}, "line 2: keys are letters of LRUD"},
      {"# seed 9\n# args: --set Win=9\n", false, 0, {}, "# args: --set Win takes a whole number from 0 to 6, not '9'"},
      {"# seed 9\n# args: --fly\n", false, 0, {}, "# args: unknown option: '--fly'"},
      {"# seed 9\n# args: --record r.keys\n", false, 0, {}, "# args: only --seed and --set"},
      {"# seed 9\n# args: --trace T --trace-file t\n", false, 0, {}, "# args: only --seed and --set"},
      {"# seed 9\n# args: --help\n", false, 0, {}, "# args: only --seed and --set"},
      {"# seed 9\n# args: --headless --ticks 5\n", false, 0, {}, "# args: only --seed and --set"},
      {"# seed 9\n# args: --demo\n", false, 0, {}, "# args: only --seed and --set"},
  };
  for (const Case& c : cases) {
    Demo demo;
    demo.sets = {"left over"};
    std::string error;
    ASSERT_EQ(ReadDemo(c.text, demo, error), c.ok) << c.text << error;
    if (c.ok) {
      EXPECT_EQ(demo.seed, c.seed) << c.text;
      EXPECT_EQ(demo.sets, c.sets) << c.text;
    } else {
      EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
    }
  }
}

}  // namespace
}  // namespace flipline

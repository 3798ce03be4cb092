#include "platform/script/demo.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/headless/headless_io.h"
#include "state/state.h"

namespace flipline {
namespace {

using Args = std::vector<std::string>;

// The built-in recording is a game really played: nothing in it sets a value
// (no --set in its header or anywhere in its text), and from its seed alone,
// as the demo plays it, it wins the whole game. The last wave is won without
// a death, as every golden replay's figure lives to its end.
TEST(Demo, TheBuiltInRecordingWinsTheWholeGameWithNothingSet) {
  EXPECT_EQ(DemoRecording().find("--set"), std::string_view::npos);
  Demo demo;
  std::string error;
  ASSERT_TRUE(ReadDemo(DemoRecording(), CommandLine{}, demo, error)) << error;
  EXPECT_EQ(demo.sets, Args{});

  HeadlessIo io(demo.script, 1000000);
  auto g = NewGame(demo.seed, &io, GameContent());
  try {
    RunGame(*g);
  } catch (const RunStopped&) {
    FAIL() << "the demo stopped before the victory, at tick " << io.ticks() << " in wave " << g->Win;
  }
  EXPECT_EQ(g->Win, 6);
  EXPECT_EQ(g->D, 0) << "the figure died in the last wave";
  EXPECT_NE(g->scr.RowText(15).find("YOU WIN !"), std::string::npos) << g->scr.RowText(15);
  // Long enough to watch, short enough to sit through.
  EXPECT_GT(io.clock_ms(), 60'000);
  EXPECT_LT(io.clock_ms(), 600'000);
}

// The header starts the demo as any key script's starts its run
// (script_start.h); the demo needs a seed, and the command line brings only
// --lang.
TEST(Demo, TakesTheSeedTheSetsAndTheLanguageOfTheHeader) {
  struct Case {
    const char* text;
    Args command_line;
    bool ok;
    unsigned seed;
    Args sets;
    Language language;
    std::string error;  // its start
  } cases[] = {
      {"# seed 9\n# args: --set Win=5 --set=Blomax=7\n1 hold U\n",
       {},
       true,
       9,
       {"Win=5", "Blomax=7"},
       Language::kZh,
       ""},
      {"# seed 9\n# args: --seed 12\n", {}, true, 12, {}, Language::kZh, ""},
      {"# args: --seed=4\n", {}, true, 4, {}, Language::kZh, ""},
      {"# seed 9\n", {"--lang", "en"}, true, 9, {}, Language::kEn, ""},
      {"# seed 9\n# args: --lang en\n", {}, true, 9, {}, Language::kEn, ""},
      {"# seed 9\n# args: --lang en\n", {"--lang", "zh"}, true, 9, {}, Language::kZh, ""},
      {"1 hold U\n", {}, false, 0, {}, Language::kZh, "the recording names no seed"},
      {"# seed 9\n1 hold Q\n", {}, false, 0, {}, Language::kZh, "line 2: keys are letters of LRUD"},
      {"# seed 9\n# args: --set Win=9\n",
       {},
       false,
       0,
       {},
       Language::kZh,
       "line 2: # args: --set Win takes a whole number from 0 to 6, not '9'"},
      {"# seed 9\n# args: --record r.keys\n",
       {},
       false,
       0,
       {},
       Language::kZh,
       "line 2: # args: only --seed, --set, --lang and --speed go here, not --record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.command_line, false, cl, error)) << error;
    Demo demo;
    demo.sets = {"left over"};
    ASSERT_EQ(ReadDemo(c.text, cl, demo, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(demo.seed, c.seed);
      EXPECT_EQ(demo.sets, c.sets);
      EXPECT_EQ(demo.language, c.language);
    } else {
      EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
  }
}

}  // namespace
}  // namespace flipline

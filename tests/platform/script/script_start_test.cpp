#include "platform/script/script_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace flipline {
namespace {

using Args = std::vector<std::string>;

// The command line wins over the script's '# args:', which wins over its
// '# seed N'; the script's sets come first, so that the command line's value
// of a name is the one left.
TEST(ScriptStart, TheCommandLineWinsOverTheArgsLineOverTheSeedComment) {
  struct Case {
    const char* script;
    Args command_line;
    std::optional<std::uint32_t> seed;
    Args sets;
    Language language;
  } cases[] = {
      {"1 hold U\n", {}, std::nullopt, {}, Language::kZh},
      {"# seed 3\n", {}, 3u, {}, Language::kZh},
      {"# seed 3\n", {"--seed", "8"}, 8u, {}, Language::kZh},
      {"# seed 3\n# args: --seed 5\n", {}, 5u, {}, Language::kZh},
      {"# seed 3\n# args: --seed 5\n", {"--seed", "8"}, 8u, {}, Language::kZh},
      {"# seed 4294967295\n", {}, 4294967295u, {}, Language::kZh},
      {"# seed 3\n# seed 99999999999999999999\n", {}, 3u, {}, Language::kZh},
      {"# seed x\n", {}, std::nullopt, {}, Language::kZh},
      // A seed out of range is no matter when another one wins.
      {"# seed 99999999999999999999\n", {"--seed", "8"}, 8u, {}, Language::kZh},
      {"# seed -1\n# args: --seed 5\n", {}, 5u, {}, Language::kZh},
      {"# args: --set Win=1 --set=Blomax=250\n", {}, std::nullopt, {"Win=1", "Blomax=250"}, Language::kZh},
      {"# args: --set Win=1 --set Blomax=250\n",
       {"--set", "Blomax=300", "--set", "X=2.5"},
       std::nullopt,
       {"Win=1", "Blomax=250", "Blomax=300", "X=2.5"},
       Language::kZh},
      {"# args: --lang en\n", {}, std::nullopt, {}, Language::kEn},
      {"# args: --lang en\n", {"--lang", "zh"}, std::nullopt, {}, Language::kZh},
      {"1 hold U\n", {"--lang", "en"}, std::nullopt, {}, Language::kEn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.script, script, error)) << error;
    CommandLine cl;
    ASSERT_TRUE(ParseCommandLine(c.command_line, false, cl, error)) << error;
    ScriptStart start;
    ASSERT_TRUE(StartOfScript(script, cl, start, error)) << error;
    EXPECT_EQ(start.seed, c.seed);
    EXPECT_EQ(start.sets, c.sets);
    EXPECT_EQ(start.language, c.language);
  }
}

// The pace a recording keeps is the one it is watched at, unless the
// command line gives its own.
TEST(ScriptStart, TheArgsLinesPaceUnderTheCommandLines) {
  struct Case {
    const char* script;
    Args command_line;
    std::optional<int> speed;
  } cases[] = {
      {"# seed 1\n", {}, std::nullopt},
      {"# seed 1\n# args: --lang en --speed 50\n", {}, 50},
      {"# seed 1\n# args: --speed 50\n", {"--speed", "100"}, 100},
      {"# seed 1\n", {"--speed", "30"}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.script, script, error)) << error;
    CommandLine cl;
    ASSERT_TRUE(ParseCommandLine(c.command_line, false, cl, error)) << error;
    ScriptStart start;
    ASSERT_TRUE(StartOfScript(script, cl, start, error)) << error;
    EXPECT_EQ(start.speed, c.speed);
  }
}

// Only how the game was started goes on the line; anything else, and a bad
// value, is named with the line it stands on; so is a seed comment whose
// number is no seed, when the seed is to come from it.
TEST(ScriptStart, AnArgsLineHoldsOnlySeedSetLangAndSpeed) {
  struct Case {
    const char* script;
    std::string error;
  } cases[] = {
      {"# seed 1\n\n# args: --set Win=9\n", "line 3: # args: --set Win takes a whole number from 0 to 6, not '9'"},
      {"# args: --seed=x\n", "line 1: # args: --seed takes a whole number from 0 to 4294967295, not 'x'"},
      {"# args: --lang fr\n", "line 1: # args: --lang takes zh or en, not 'fr'"},
      {"# args: --lang en --lang zh\n", "line 1: # args: --lang may be given only once"},
      {"# args: --fly\n", "line 1: # args: unknown option: '--fly'"},
      {"# args: play\n", "line 1: # args: unknown option: 'play'"},
      {"# args: --set X=\x1b[2J\n", "line 1: # args: --set X takes a number, not '?[2J'"},
      {"# args: --keys k.keys\n", "line 1: # args: only --seed, --set, --lang and --speed go here, not --keys"},
      {"# args: --record=r.keys\n", "line 1: # args: only --seed, --set, --lang and --speed go here, not --record"},
      {"# args: --set Win=1 --replay r.keys\n",
       "line 1: # args: only --seed, --set, --lang and --speed go here, not --replay"},
      {"# args: --trace T --trace-file t\n",
       "line 1: # args: only --seed, --set, --lang and --speed go here, not --trace"},
      {"# args: --headless --ticks 5\n",
       "line 1: # args: only --seed, --set, --lang and --speed go here, not --headless"},
      {"# args: --ticks 5\n", "line 1: # args: only --seed, --set, --lang and --speed go here, not --ticks"},
      {"# args: --demo\n", "line 1: # args: only --seed, --set, --lang and --speed go here, not --demo"},
      {"# args: -h\n", "line 1: # args: only --seed, --set, --lang and --speed go here, not --help"},
      {"# seed 99999999999999999999\n",
       "line 1: the seed '99999999999999999999' is out of range: a seed is a whole number from 0 to 4294967295"},
      {"\n# seed 4294967296\n# seed 7\n",
       "line 2: the seed '4294967296' is out of range: a seed is a whole number from 0 to 4294967295"},
      {"# seed -1\n", "line 1: the seed '-1' is out of range: a seed is a whole number from 0 to 4294967295"},
  };
  for (const Case& c : cases) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.script, script, error)) << error;
    ScriptStart start;
    EXPECT_FALSE(StartOfScript(script, CommandLine{}, start, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

}  // namespace
}  // namespace flipline

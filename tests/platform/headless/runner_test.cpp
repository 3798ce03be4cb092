#include "platform/headless/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/headless.h"

namespace flipline {
namespace {

using testing::Headless;
using testing::HeadlessResult;
using testing::TempFile;

TEST(Headless, FirstTickShowsTheStatusRowsGroundLineAndHelp) {
  HeadlessResult r = Headless({"--seed", "1", "--ticks", "1", "--print", "state,screen"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  auto at = [&](const std::string& want) { return std::find(lines.begin(), lines.end(), want) != lines.end(); };
  EXPECT_TRUE(at("T=1"));
  EXPECT_TRUE(at("ticks=1"));
  EXPECT_TRUE(at("clock_ms=55"));
  auto screen = std::find(lines.begin(), lines.end(), "--- screen");
  ASSERT_EQ(lines.end() - screen, 38);
  std::vector<std::string> rows(screen + 1, lines.end());
  EXPECT_EQ(rows[20], std::string(60, '='));
  EXPECT_NE(rows[1].find("血量: 100"), std::string::npos);
  EXPECT_NE(rows[1].find("死亡次数: 0"), std::string::npos);
  EXPECT_NE(rows[2].find("级别: 1"), std::string::npos);
  EXPECT_NE(rows[2].find("经验: 2"), std::string::npos);
  EXPECT_NE(rows[4].find("↑/↓ 跳跃/下翻"), std::string::npos);
  EXPECT_NE(rows[10].find("空格可以暂停。"), std::string::npos);
}

TEST(Headless, PrintsSectionsInTheOrderAsked) {
  // A boss wave: no monster crosses the ground line yet.
  HeadlessResult r = Headless({"--set", "Win=1", "--ticks=2", "--print", "colors,entities,state"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  ASSERT_EQ(lines[0], "--- colors");
  std::string ground_colors;  // the ground line: bright white on black
  for (int i = 0; i < 60; ++i) ground_colors += "0F";
  EXPECT_EQ(lines[21], ground_colors);
  EXPECT_EQ(lines[38], "--- entities");
  EXPECT_EQ(lines[39], "X=18");
}

TEST(Headless, SetAndTraceUseTheGameNames) {
  HeadlessResult r = Headless({"--set", "Exp=10", "--set", "Ll[1]=3", "--ticks", "3", "--trace", "T,Exp,Ll[1],Y"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{"tick=1 T=1 Exp=12 Ll[1]=3 Y=6",
                                                     "tick=2 T=2 Exp=12 Ll[1]=3 Y=6",
                                                     "tick=3 T=3 Exp=12 Ll[1]=3 Y=6"}));
}

TEST(Headless, ARunEndsWhenAWaitingReadFindsTheScriptEmpty) {
  TempFile keys("# pause at tick 3 and never resume\n3 type space\n");
  HeadlessResult r = Headless({"--keys", keys.path, "--print", "state"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ticks=2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Sy=1"), lines.end());
}

TEST(Headless, ARecordingBringsItsSeedAndItsEnd) {
  TempFile recorded("# seed 5\n30 end\n");
  HeadlessResult from_script = Headless({"--keys", recorded.path, "--print", "state"});
  HeadlessResult given = Headless({"--seed", "5", "--ticks", "30", "--print", "state"});
  ASSERT_EQ(from_script.status, 0) << from_script.err;
  EXPECT_EQ(from_script.out, given.out);
  HeadlessResult seed_wins = Headless({"--keys", recorded.path, "--seed", "6", "--print", "state"});
  HeadlessResult six = Headless({"--seed", "6", "--ticks", "30", "--print", "state"});
  EXPECT_EQ(seed_wins.out, six.out);
  auto lines = six.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ticks=30"), lines.end());
}

TEST(Headless, UsageErrorsExitWithStatusTwo) {
  TempFile bad_keys("1 hold U\n\n# fine so far\n7 hold UX\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option"},
      {{"--seed", "x"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed"}, "needs a value"},
      {{"--ticks", "0"}, "--ticks"},
      {{"--set", "Nope=1"}, "unknown name 'Nope'"},
      {{"--set", "X"}, "NAME=VALUE"},
      {{"--set", "X=high"}, "bad value for X"},
      {{"--set", "br=-2"}, "bad value for br"},
      {{"--set", "Ll[4]=1"}, "unknown name 'Ll[4]'"},
      {{"--trace", "T,Nope"}, "unknown name 'Nope'"},
      {{"--print", "state,everything"}, "unknown section 'everything'"},
      {{"--keys", "/nonexistent/keys"}, "cannot read"},
      {{"--keys", bad_keys.path}, "line 4"},
  };
  for (const Case& c : cases) {
    HeadlessResult r = Headless(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace flipline

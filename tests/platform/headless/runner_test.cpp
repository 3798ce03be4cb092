#include "platform/headless/runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <algorithm>
#include <string>
#include <vector>

namespace flipline {
namespace {

struct Result {
  int status;
  std::string out, err;
};

std::string Slurp(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

Result Headless(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  int status = RunHeadless(args, 7, out, err);
  return {status, Slurp(out), Slurp(err)};
}

// A key script in a temporary file, removed with the object.
struct KeyFile {
  explicit KeyFile(const std::string& text) {
    char name[] = "/tmp/flipline-keys-XXXXXX";
    int fd = mkstemp(name);
    close_fd(fd);
    path = name;
    std::ofstream(path) << text;
  }
  ~KeyFile() { std::remove(path.c_str()); }
  static void close_fd(int fd) {
    if (fd >= 0) ::close(fd);
  }
  std::string path;
};

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(s.substr(start, nl - start));
  }
  return lines;
}

TEST(Headless, FirstTickShowsTheStatusRowsGroundLineAndHelp) {
  Result r = Headless({"--seed", "1", "--ticks", "1", "--print", "state,screen"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = Lines(r.out);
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
  Result r = Headless({"--ticks=2", "--print", "colors,entities,state"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines[0], "--- colors");
  EXPECT_EQ(lines[21], std::string(120, 'F').replace(0, 120, [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "0F";
    return s;
  }()));
  EXPECT_EQ(lines[38], "--- entities");
  EXPECT_EQ(lines[39], "X=18");
}

TEST(Headless, SetAndTraceUseTheGameNames) {
  Result r = Headless({"--set", "Exp=10", "--set", "Ll[1]=3", "--ticks", "3", "--trace", "T,Exp,Ll[1],Y"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"tick=1 T=1 Exp=12 Ll[1]=3 Y=6",
                                                     "tick=2 T=2 Exp=12 Ll[1]=3 Y=6",
                                                     "tick=3 T=3 Exp=12 Ll[1]=3 Y=6"}));
}

TEST(Headless, ARunEndsWhenAWaitingReadFindsTheScriptEmpty) {
  KeyFile keys("# pause at tick 3 and never resume\n3 type space\n");
  Result r = Headless({"--keys", keys.path, "--print", "state"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = Lines(r.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ticks=2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Sy=1"), lines.end());
}

TEST(Headless, UsageErrorsExitWithStatusTwo) {
  KeyFile bad_keys("1 hold U\n\n# fine so far\n7 hold UX\n");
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
    Result r = Headless(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace flipline

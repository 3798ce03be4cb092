
/*
 * Runs the headless game through the Headless helper and checks its exit status, standard output
 * and standard error. Each test builds an argument list and, in most tests, compares two runs that
 * must print the same: a key script against the same options given on the command line, English
 * against Chinese, or the C locale against a decimal-comma locale. The checks cover the sections
 * printed by --print, the per-tick lines of --trace, warnings, and usage errors. HeadlessResult's
 * Lines, Screen and Trace split the output into whole lines, screen rows and per-tick
 * name-to-value maps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/comma_locale.h"
#include "support/headless.h"

namespace flipline {
namespace {

using testing::CommaLocale;
using testing::Headless;
using testing::HeadlessResult;
using testing::InCommaLocale;
using testing::TempFile;

TEST(Headless, FirstTickShowsTheStatusRowsGroundLineAndHelp) {
  HeadlessResult r = Headless({"--seed", "1", "--ticks", "1", "--print", "state,screen"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  // Matches whole lines only, so "ticks=1" does not match a longer line that merely contains it.
  auto at = [&](const std::string& want) { return std::find(lines.begin(), lines.end(), want) != lines.end(); };
  EXPECT_TRUE(at("T=1"));
  EXPECT_TRUE(at("ticks=1"));
  EXPECT_TRUE(at("clock_ms=55"));
  auto screen = std::find(lines.begin(), lines.end(), "--- screen");
  // The screen section is its "--- screen" header followed by every row up to the end of the
  // output. A distance of 38 is the header plus 37 rows, so rows[0..36] are the screen and
  // rows[20] is the ground line.
  ASSERT_EQ(lines.end() - screen, 38);
  std::vector<std::string> rows(screen + 1, lines.end());
  EXPECT_EQ(rows[20], std::string(60, '='));
  // The status rows are rows 1 and 2, and the help text starts at row 4. Each is checked with find
  // because the values sit among padding.
  EXPECT_NE(rows[1].find("血量: 100"), std::string::npos);
  EXPECT_NE(rows[1].find("死亡次数: 0"), std::string::npos);
  EXPECT_NE(rows[2].find("级别: 1"), std::string::npos);
  EXPECT_NE(rows[2].find("经验: 2"), std::string::npos);
  EXPECT_NE(rows[4].find("↑/↓ 跳跃/下翻"), std::string::npos);
  EXPECT_NE(rows[10].find("空格可以暂停。"), std::string::npos);
}

// The English texts in the cells of the Chinese ones: the numbers after them
// where they stand in Chinese, the help lines from the same column.
TEST(Headless, LangEnShowsEnglishTextsInTheCellsOfTheChineseOnes) {
  // Both runs use seed 2, so the English and Chinese screens can differ only in their texts.
  HeadlessResult zh = Headless({"--seed", "2", "--ticks", "1", "--print", "screen"});
  HeadlessResult en = Headless({"--seed", "2", "--ticks", "1", "--print", "screen", "--lang", "en"});
  ASSERT_EQ(en.status, 0) << en.err;
  std::vector<std::string> rows = en.Screen(), chinese = zh.Screen();
  // 37 rows, the same count as the header-less screen section in the first test.
  ASSERT_EQ(rows.size(), 37u);
  EXPECT_TRUE(rows[1].starts_with("  HP:   100       Deaths:   0  ")) << rows[1];
  EXPECT_TRUE(rows[2].starts_with("  Lvl:  1         XP:   2  ")) << rows[2];
  EXPECT_TRUE(rows[4].starts_with("            ↑/↓ jump/flip, ←→ nudge (back if let go)")) << rows[4];
  EXPECT_TRUE(rows[6].starts_with("            Boxes unlock powers; full XP (300) levels up.")) << rows[6];
  EXPECT_TRUE(rows[8].starts_with("            Beat 7 waves to win. BOSS: new perk.")) << rows[8];
  EXPECT_TRUE(rows[10].starts_with("                              Space pauses.")) << rows[10];
  // Outside the texts, the same screen.
  for (int r : {0, 3, 5, 7, 20}) EXPECT_EQ(rows[r], chinese[r]) << r;
}

TEST(Headless, PrintsSectionsInTheOrderAsked) {
  // A boss wave: no monster crosses the ground line yet.
  HeadlessResult r = Headless({"--set", "Win=1", "--ticks=2", "--print", "colors,entities,state"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  // Colors was asked for first, so it is printed first even though the game's own order may
  // differ.
  ASSERT_EQ(lines[0], "--- colors");
  std::string ground_colors;  // the ground line: bright white on black
  for (int i = 0; i < 60; ++i) ground_colors += "0F";
  // The colors header is lines[0] and color rows 0..36 are lines[1..37], so ground row 20 is
  // lines[21] and the entities header follows at lines[38]. Each of the 60 cells takes two
  // characters, giving 120 in all.
  EXPECT_EQ(lines[21], ground_colors);
  EXPECT_EQ(lines[38], "--- entities");
  // The first entity line directly follows its header; the state section comes after the entities
  // and is not checked here.
  EXPECT_EQ(lines[39], "X=18");
}

TEST(Headless, SetAndTraceUseTheGameNames) {
  // --set takes effect before tick 1. Ll[1]=3 holds through all three ticks, while Exp already
  // reads 12 at tick 1, so the run itself moves Exp after the set. Trace columns follow the order
  // of the names given.
  HeadlessResult r = Headless({"--set", "Exp=10", "--set", "Ll[1]=3", "--ticks", "3", "--trace", "T,Exp,Ll[1],Y"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Lines(), (std::vector<std::string>{"tick=1 T=1 Exp=12 Ll[1]=3 Y=6", "tick=2 T=2 Exp=12 Ll[1]=3 Y=6",
                                                 "tick=3 T=3 Exp=12 Ll[1]=3 Y=6"}));
}

// With no --ticks, only the key script bounds the run.
TEST(Headless, ARunEndsWhenAWaitingReadFindsTheScriptEmpty) {
  TempFile keys("# pause at tick 3 and never resume\n3 type space\n");
  // The script pauses at tick 3 and has nothing left. The paused game's wait for a key finds the
  // script empty and ends the run with status 0, after 2 completed ticks.
  HeadlessResult r = Headless({"--keys", keys.path, "--print", "state"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto lines = r.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ticks=2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Sy=1"), lines.end());
}

// The script's "# seed 5" and "30 end" must act exactly like --seed 5 --ticks 30.
TEST(Headless, ARecordingBringsItsSeedAndItsEnd) {
  TempFile recorded("# seed 5\n30 end\n");
  HeadlessResult from_script = Headless({"--keys", recorded.path, "--print", "state"});
  HeadlessResult given = Headless({"--seed", "5", "--ticks", "30", "--print", "state"});
  ASSERT_EQ(from_script.status, 0) << from_script.err;
  EXPECT_EQ(from_script.out, given.out);
  // A --seed on the command line beats the script's seed, while the script's end still stops the
  // run at tick 30.
  HeadlessResult seed_wins = Headless({"--keys", recorded.path, "--seed", "6", "--print", "state"});
  HeadlessResult six = Headless({"--seed", "6", "--ticks", "30", "--print", "state"});
  EXPECT_EQ(seed_wins.out, six.out);
  auto lines = six.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ticks=30"), lines.end());
}

// Every usage error exits with status 2, prints nothing on standard output, and gives its message
// as the first line of standard error.
TEST(Headless, UsageErrorsExitWithStatusTwoAndTheUsage) {
  TempFile bad_keys("1 hold U\n\n# fine so far\n7 hold UX\n");
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the first line of standard error
    bool usage;           // followed by the usage lines
  } cases[] = {
      {{"--bogus"}, "flipline: unknown option: '--bogus'", true},
      {{"--seed", "x", "--ticks", "1"}, "flipline: --seed takes a whole number from 0 to 4294967295, not 'x'", true},
      {{"--keys="}, "flipline: --keys needs a value: --keys FILE", true},
      {{"--seed", "1"},
       "flipline: --headless needs something to run or show: --ticks N, --keys FILE, --print SECTIONS "
       "or --trace NAMES",
       true},
      {{"--ticks", "1", "--set", "Win=99"}, "flipline: --set Win takes a whole number from 0 to 6, not '99'", true},
      {{"--ticks", "1", "--record", "r.keys"},
       "flipline: --record is an option of the terminal game, not of --headless",
       true},
      {{"--ticks", "1", "--help"},
       "flipline: --help and --version are answered by flipline itself, not by a run",
       true},
      {{"--version"}, "flipline: --help and --version are answered by flipline itself, not by a run", true},
      // The script is read after the command line: its faults are its own.
      {{"--keys", "/nonexistent/keys"},
       "flipline: cannot read the key script '/nonexistent/keys': No such file or directory",
       false},
      {{"--keys", bad_keys.path},
       "flipline: '" + bad_keys.path + "': line 4: keys are letters of LRUD, or -: '7 hold UX'",
       false},
  };
  for (const Case& c : cases) {
    HeadlessResult r = Headless(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    // If err has no newline, find returns npos and substr keeps the whole of err.
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first, c.message);
    // The usage must begin on a later line than the message, so it is looked for only after a
    // newline.
    EXPECT_EQ(r.err.find("\nusage: flipline ") != std::string::npos, c.usage) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// A key script's '# args:' line starts the run as the recorded game was
// started, with the command line's own options over it; a bad one names the
// file and the line, without the usage.
TEST(Headless, AKeyScriptBringsTheOptionsOfItsArgsLine) {
  // The "# args:" line is the script's second line, and "20 end" stands for --ticks 20.
  TempFile boss("# seed 3\n# args: --set Win=1 --set Blomax=250 --lang en\n20 end\n");
  // The run with the script must print exactly what the spelled-out command line prints, trace and
  // screen alike.
  HeadlessResult own = Headless({"--keys", boss.path, "--trace", "Win,Boss,Blomax", "--print", "screen"});
  HeadlessResult given = Headless({"--seed", "3", "--set", "Win=1", "--set", "Blomax=250", "--lang", "en", "--ticks",
                                   "20", "--trace", "Win,Boss,Blomax", "--print", "screen"});
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.out, given.out);
  ASSERT_FALSE(own.Trace().empty());
  // Trace()[0] holds tick 1's values by name, as strings.
  EXPECT_EQ(own.Trace()[0]["Win"], "1");
  EXPECT_NE(own.Trace()[0]["Boss"], "0");

  // Command-line --set Blomax=300 and --lang zh override the script's values; its --set Win=1 and
  // seed still apply.
  HeadlessResult over =
      Headless({"--keys", boss.path, "--set", "Blomax=300", "--lang", "zh", "--trace", "Blomax", "--print", "screen"});
  // This comparison run has no --lang, so its equality with over shows that --lang zh prints the
  // same as the default.
  HeadlessResult over_given = Headless({"--seed", "3", "--set", "Win=1", "--set", "Blomax=300", "--ticks", "20",
                                        "--trace", "Blomax", "--print", "screen"});
  ASSERT_EQ(over.status, 0) << over.err;
  EXPECT_EQ(over.out, over_given.out);
  EXPECT_EQ(over.Trace()[0]["Blomax"], "300");

  TempFile bad("# seed 3\n# args: --set Win=1 --keys other.keys\n20 end\n");
  HeadlessResult refused = Headless({"--keys", bad.path, "--ticks", "5"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "flipline: '" + bad.path +
                             "': line 2: # args: only --seed, --set, --lang and --speed go here, not --keys\n");
  EXPECT_EQ(refused.out, "");
}

// Numbers are read from the command line and written in the trace, the
// state, the entities and the status rows alike in every locale, even one
// that writes a decimal comma.
TEST(Headless, RunsAndPrintsAlikeInADecimalCommaLocale) {
  // Skips, with the reason given, where no decimal-comma locale can be set up on the machine.
  if (!CommaLocale::Get().ok()) GTEST_SKIP() << CommaLocale::Get().why_not();
  // A boss wave: the figure's hit points on the bar with one decimal, and
  // the boss's shots in the entity table.
  const std::vector<std::string> args = {
      "--seed",  "3",       "--set", "Win=1",   "--set", "X=12.75", "--set",
      "Hui=2.5", "--ticks", "40",    "--trace", "X,Hui", "--print", "state,screen,entities"};
  HeadlessResult in_c = Headless(args);
  ASSERT_EQ(in_c.status, 0) << in_c.err;
  // Checked in the C run first, so the comparison below has a decimal value to lose.
  ASSERT_EQ(in_c.Trace()[0]["Hui"], "2.5");
  // What is compared holds decimals: on the screen and among the entities.
  const std::regex decimal("[0-9]\\.[0-9]");
  // Everything from the entities header to the end of output.
  std::string screen, entities = in_c.out.substr(in_c.out.find("--- entities"));
  for (const std::string& row : in_c.Screen()) screen += row + "\n";
  EXPECT_TRUE(std::regex_search(screen, decimal)) << screen;
  EXPECT_TRUE(std::regex_search(entities, decimal)) << entities;
  HeadlessResult in_comma;
  {
    // Only the second run is made inside this block, so the C-locale run above serves as the
    // reference.
    InCommaLocale comma;
    in_comma = Headless(args);
  }
  EXPECT_EQ(in_comma.status, 0) << in_comma.err;
  EXPECT_EQ(in_comma.err, in_c.err);
  EXPECT_EQ(in_comma.out, in_c.out);
}

TEST(Headless, TakesTheExplicitModeAndBothFormsOfAValue) {
  // --trace given twice adds to the names in order (T, then Win), the same as "T,Win". The
  // explicit --headless leaves standard error empty.
  HeadlessResult joined = Headless({"--headless", "--seed=3", "--ticks=2", "--trace=T", "--trace", "Win"});
  HeadlessResult apart = Headless({"--seed", "3", "--ticks", "2", "--trace", "T,Win"});
  ASSERT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(joined.err, "");
  EXPECT_EQ(joined.out, "tick=1 T=1 Win=0\ntick=2 T=2 Win=0\n");
  EXPECT_EQ(apart.out, joined.out);
}

// A set that the start undoes is taken with a warning, and the run goes on.
TEST(Headless, WarnsOfASetThatTheStartUndoes) {
  // Blomax=50 survives the start and Blo is then shown as 50, even though Blo=0 was set. T and
  // I[2][0] show the start's values, not the set ones.
  HeadlessResult r = Headless({"--set", "Blomax=50", "--set", "Blo=0", "--set", "T=9", "--set", "I[2][0]=5", "--ticks",
                               "1", "--trace", "Blo,T,I[2][0]"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "flipline: warning: --set Blo=0 is undone: the start of the wave sets Blo anew\n"
            "flipline: warning: --set T=9 is undone: the start of the attempt sets T anew\n"
            "flipline: warning: --set I[2][0]=5 is undone: the start of the attempt sets I[2][0] anew\n");
  // Each warned set is indeed replaced in the trace, and the one set that was not warned about,
  // Blomax, shows through in Blo.
  EXPECT_EQ(r.out, "tick=1 Blo=50 T=1 I[2][0]=-1\n") << "the warnings tell the truth";

  HeadlessResult boss =
      Headless({"--set", "Win=1", "--set", "Boss=2", "--set", "Bl[0]=2", "--ticks", "1", "--trace", "Boss"});
  ASSERT_EQ(boss.status, 0) << boss.err;
  EXPECT_EQ(boss.err,
            "flipline: warning: --set Boss=2 is undone: the start of wave 1 (its first try: D=0) sets Boss anew\n"
            "flipline: warning: --set Bl[0]=2 is undone: the start of wave 1 (a boss wave's first try: D=0) sets "
            "Bl[0] anew\n");
  EXPECT_NE(boss.out, "tick=1 Boss=2\n") << "boss 2 counts as used and is not drawn";

  // A retry keeps the pattern and the boss: no warning, and the values last.
  HeadlessResult kept = Headless({"--set", "D=1", "--set", "L=2", "--set", "Boss=0", "--ticks", "1", "--trace", "L,D"});
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.err, "");
  EXPECT_EQ(kept.out, "tick=1 L=2 D=1\n");
}

}  // namespace
}  // namespace flipline

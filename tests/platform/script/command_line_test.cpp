/*
 * Checks ParseCommandLine, which turns a list of words into a CommandLine and either returns true
 * or returns false with a one-line message in its error argument, along with the helpers CheckSet,
 * SplitCommas and ParseSeed. Passing cases go through Parsed, which expects success and an empty
 * error, and then compare the CommandLine's fields. Failing cases sit in tables of words and the
 * exact message they must give; a message ending in "..." is compared by its start only. The bool
 * passed beside the words says whether the line is the headless runner's own, where --headless may
 * be left out.
 */
#include "platform/script/command_line.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace flipline {
namespace {

using Args = std::vector<std::string>;
using Request = CommandLine::Request;

// Passing the default false treats the words as a plain command line, so terminal-game and
// --headless rules both apply. On a failed parse the CommandLine is still returned, so the
// caller's field checks report too.
CommandLine Parsed(const Args& args, bool headless = false) {
  CommandLine cl;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(args, headless, cl, error)) << error;
  EXPECT_EQ(error, "");
  return cl;
}

// The whole test runs twice, once with each option and its value as separate words and once with
// them joined by '='. Every expectation must therefore hold for both spellings.
TEST(CommandLine, TakesBothFormsOfEveryValue) {
  for (bool joined : {false, true}) {
    SCOPED_TRACE(joined ? "--name=value" : "--name value");
    // Rebuilds a word list in the spelling chosen for this pass. A word is joined to the next one
    // only when that next word does not start with "--". For example, {"--seed", "42",
    // "--headless"} becomes {"--seed=42", "--headless"}, and {"--set", "Win=6"} becomes
    // {"--set=Win=6"}, so the parser must split at the first '=' only.
    auto form = [&](Args words) {
      Args args;
      for (std::size_t i = 0; i < words.size(); ++i) {
        // The bound check keeps the last word from reading past the end; a trailing flag such as
        // "--no-sleep" stays alone.
        bool has_value = i + 1 < words.size() && !words[i + 1].starts_with("--");
        if (joined && has_value) {
          args.push_back(words[i] + "=" + words[i + 1]);
          // Skips the value just folded into the joined word so it is not pushed a second time.
          ++i;
        } else {
          args.push_back(words[i]);
        }
      }
      return args;
    };
    // The headless case uses every value option --headless allows. --trace and --print values are
    // split at commas into separate entries.
    CommandLine h = Parsed(form({"--headless", "--seed", "42", "--keys", "k.keys", "--ticks", "20", "--set", "Win=6",
                                 "--trace", "X,Vx", "--print", "state,screen"}));
    EXPECT_EQ(h.request, Request::kRun);
    EXPECT_TRUE(h.headless);
    EXPECT_EQ(h.seed, 42u);
    EXPECT_EQ(h.keys_file, "k.keys");
    EXPECT_EQ(h.ticks, 20);
    EXPECT_EQ(h.sets, (Args{"Win=6"}));
    EXPECT_EQ(h.trace, (Args{"X", "Vx"}));
    EXPECT_EQ(h.print, (Args{"state", "screen"}));

    // Terminal mode. 4294967295, the largest 32-bit unsigned value, is the top of the seed range
    // and must be accepted.
    CommandLine t =
        Parsed(form({"--seed", "4294967295", "--record", "r.keys", "--trace", "T", "--trace-file", "t.txt"}));
    EXPECT_FALSE(t.headless);
    EXPECT_EQ(t.seed, 4294967295u);
    EXPECT_EQ(t.record_file, "r.keys");
    EXPECT_EQ(t.trace_file, "t.txt");
    EXPECT_EQ(Parsed(form({"--replay", "p.keys", "--set", "Ren=3"})).replay_file, "p.keys");
    // --ticks is allowed in the terminal game with --replay, and --freeze-at stays unset when not
    // given.
    CommandLine m = Parsed(form({"--replay", "p.keys", "--ticks", "7", "--no-sleep"}));
    EXPECT_EQ(m.ticks, 7);
    EXPECT_TRUE(m.no_sleep);
    EXPECT_FALSE(m.freeze_at.has_value());
    // --freeze-at and --ticks exclude each other (see the refusals below), so each case checks
    // that the other stays empty.
    CommandLine f = Parsed(form({"--replay", "p.keys", "--freeze-at", "40", "--no-sleep"}));
    EXPECT_EQ(f.freeze_at, 40);
    EXPECT_FALSE(f.ticks.has_value());
    EXPECT_FALSE(t.no_sleep);
    // --lang in both modes.
    EXPECT_EQ(Parsed(form({"--headless", "--lang", "en", "--ticks", "1"})).language, Language::kEn);
    EXPECT_EQ(Parsed(form({"--lang", "en", "--record", "r.keys"})).language, Language::kEn);
    EXPECT_EQ(Parsed(form({"--replay", "p.keys", "--lang", "zh"})).language, Language::kZh);
    // Not given: the game's own Chinese, or a key script's --lang.
    EXPECT_EQ(t.language, std::nullopt);
    EXPECT_EQ(h.language, std::nullopt);
    // --demo is a terminal-game option. --trace is accepted here because --trace-file comes with
    // it.
    CommandLine d = Parsed(form({"--demo", "--trace", "T", "--trace-file", "t.txt"}));
    EXPECT_TRUE(d.demo);
    EXPECT_EQ(d.trace_file, "t.txt");
    EXPECT_FALSE(t.demo);
  }
}

// --set, --trace and --print may repeat; their values are appended in the order given. Separate
// and joined forms are mixed, and a repeated trace name such as T is kept, not merged.
TEST(CommandLine, RepeatedSetTraceAndPrintAddUpInOrder) {
  CommandLine cl = Parsed({"--headless", "--set", "Win=1", "--trace", "T", "--print", "screen", "--set=Win=3",
                           "--trace=X,T", "--print", "state", "--set", "Bl[1]=2"});
  EXPECT_EQ(cl.sets, (Args{"Win=1", "Win=3", "Bl[1]=2"}));
  EXPECT_EQ(cl.trace, (Args{"T", "X", "T"}));
  EXPECT_EQ(cl.print, (Args{"screen", "state"}));
  // The defaults with nothing to switch them on: not headless, scores kept, no sets and no tick
  // limit.
  CommandLine none = Parsed({"--seed", "1"});
  EXPECT_FALSE(none.headless);
  EXPECT_FALSE(none.no_scores);
  EXPECT_TRUE(Parsed({"--no-scores", "--replay", "p.keys"}).no_scores);
  EXPECT_TRUE(none.sets.empty());
  EXPECT_FALSE(none.ticks.has_value());
}

// With the runner flag set, headless is true without the word, and --ticks counts as something to
// run.
TEST(CommandLine, TheRunnersOwnLineMayLeaveOutHeadless) {
  CommandLine cl = Parsed({"--ticks", "3"}, true);
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.ticks, 3);
  // An explicit --headless is still accepted when the runner flag is set; it is not treated as
  // given twice.
  EXPECT_TRUE(Parsed({"--headless", "--ticks", "3"}, true).headless);
  // A value may start with "--" in the joined form only.
  EXPECT_EQ(Parsed({"--trace-file=--odd", "--trace", "T"}).trace_file, "--odd");
}

// --help, -h and --version make ParseCommandLine succeed even on lines that would fail otherwise.
// The commented cases name the refusal each would meet alone, and when both are present the first
// one on the line decides.
TEST(CommandLine, HelpAndVersionAnswerWhereverTheyStand) {
  struct Case {
    Args args;
    Request want;
  } cases[] = {
      {{"--help"}, Request::kHelp},
      {{"-h"}, Request::kHelp},
      {{"--version"}, Request::kVersion},
      {{"--version", "--headless"}, Request::kVersion},
      {{"--headless", "--ticks", "5", "--version"}, Request::kVersion},
      {{"--record", "r.keys", "--headless", "--help"}, Request::kHelp},  // a mode error
      {{"--fly", "--help"}, Request::kHelp},                             // an unknown option
      {{"--seed", "--version"}, Request::kVersion},                      // a missing value
      {{"--seed", "abc", "--help"}, Request::kHelp},                     // a bad value
      {{"--headless", "-h"}, Request::kHelp},                            // nothing to run
      {{"--version", "--help"}, Request::kVersion},                      // the first wins
      {{"--help", "--version"}, Request::kHelp},
      {{"--scores"}, Request::kScores},
      {{"--scores", "--help"}, Request::kHelp},  // --scores goes alone, but --help wins
  };
  for (const Case& c : cases) {
    CommandLine cl;
    std::string error;
    // The failure output adds the last word, which is where most cases put the help or version
    // word.
    EXPECT_TRUE(ParseCommandLine(c.args, false, cl, error)) << c.args.back() << ": " << error;
    EXPECT_EQ(cl.request, c.want) << c.args.front() << " ... " << c.args.back();
  }
}

// The upper bound is built from long's maximum, so the expected text matches the width of long on
// the build platform.
const std::string kTicksTake =
    "--ticks takes a whole number from 1 to " + std::to_string(std::numeric_limits<long>::max()) + ", not ";

// Each line must be refused, and the error must equal the message, or begin with it when the
// message ends in "...". The later cases fix the order of checks: an unknown word or a missing
// value is reported before any bad value, and among bad values the first on the line wins.
TEST(CommandLine, RefusesBadLinesWithAMessageThatSaysWhy) {
  struct Case {
    Args args;
    std::string message;  // the whole message, or its start when it ends in "..."
  } cases[] = {
      // Words that are no options.
      {{"--fly"}, "unknown option: '--fly'"},
      {{"--fly=high"}, "unknown option: '--fly'"},
      {{"play"}, "unknown option: 'play'"},
      {{"-x"}, "unknown option: '-x'"},
      {{"--"}, "unknown option: '--'"},
      {{"--headless=yes", "--ticks", "1"}, "--headless takes no value"},
      // Values: missing, empty, or taken for the next option.
      {{"--seed"}, "--seed needs a value: --seed N"},
      {{"--seed="}, "--seed needs a value: --seed N"},
      {{"--seed", "--set", "X=1"}, "--seed needs a value: --seed N"},
      {{"--headless", "--keys="}, "--keys needs a value: --keys FILE"},
      {{"--headless", "--keys"}, "--keys needs a value: --keys FILE"},
      {{"--headless", "--ticks="}, "--ticks needs a value: --ticks N"},
      {{"--headless", "--print="}, "--print needs a value: --print SECTIONS"},
      {{"--trace="}, "--trace needs a value: --trace NAMES"},
      {{"--set="}, "--set needs a value: --set NAME=VALUE"},
      {{"--record="}, "--record needs a value: --record FILE"},
      {{"--replay", ""}, "--replay needs a value: --replay FILE"},
      {{"--trace", "T", "--trace-file"}, "--trace-file needs a value: --trace-file FILE"},
      {{"--headless", "--ticks", "1", "--lang"}, "--lang needs a value: --lang LANG"},
      // Bad values, repeated in the message.
      {{"--seed", "abc"}, "--seed takes a whole number from 0 to 4294967295, not 'abc'"},
      {{"--seed", "-1"}, "--seed takes a whole number from 0 to 4294967295, not '-1'"},
      {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--seed", "1.5"}, "--seed takes a whole number from 0 to 4294967295, not '1.5'"},
      {{"--headless", "--ticks", "0"}, kTicksTake + "'0'"},
      {{"--headless", "--ticks", "ten"}, kTicksTake + "'ten'"},
      {{"--freeze-at", "0"}, "--freeze-at" + kTicksTake.substr(7) + "'0'"},
      {{"--freeze-at=-3"}, "--freeze-at" + kTicksTake.substr(7) + "'-3'"},
      {{"--trace", "X,", "--trace-file", "t"}, "--trace: an empty name in 'X,'"},
      {{"--headless", "--trace", ",X"}, "--trace: an empty name in ',X'"},
      {{"--headless", "--trace", "X,,Y"}, "--trace: an empty name in 'X,,Y'"},
      {{"--headless", "--trace", "T,Foo"}, "--trace: unknown name 'Foo'; the names are X Y Vx ..."},
      {{"--headless", "--trace", "Ll[4]"}, "--trace: unknown name 'Ll[4]' (Ll is Ll[0..3])"},
      {{"--headless", "--trace", "I[3]"}, "--trace: unknown name 'I[3]' (I is I[0..19][0..1])"},
      {{"--headless", "--print", "state,"}, "--print: an empty section in 'state,'"},
      {{"--headless", "--print", "state,everything"},
       "--print: unknown section 'everything' (state, screen, colors, entities)"},
      {{"--set", "X"}, "--set takes NAME=VALUE, not 'X'"},
      {{"--set", "=5"}, "--set takes NAME=VALUE, not '=5'"},
      {{"--set", "Nope=1"}, "--set: unknown name 'Nope'; the names are X Y Vx ..."},
      {{"--set", "Bway[1008][0]=1"}, "--set: unknown name 'Bway[1008][0]' (Bway is Bway[0..1007][0..1])"},
      {{"--set", "Win=99"}, "--set Win takes a whole number from 0 to 6, not '99'"},
      {{"--set", "Win=-1"}, "--set Win takes a whole number from 0 to 6, not '-1'"},
      {{"--set", "T=-5"}, "--set T takes a whole number from 0 to 2147483647, not '-5'"},
      {{"--set", "Win="}, "--set Win takes a whole number from 0 to 6, not ''"},
      {{"--set", "X=high"}, "--set X takes a number, not 'high'"},
      {{"--set", "Hui=nan"}, "--set Hui takes a finite number, not 'nan': the game never makes NaN or an infinity"},
      {{"--set", "Y=-inf"}, "--set Y takes a finite number, not '-inf': the game never makes NaN or an infinity"},
      {{"--lang", "fr"}, "--lang takes zh or en, not 'fr'"},
      {{"--headless", "--ticks", "1", "--lang=EN"}, "--lang takes zh or en, not 'EN'"},
      // Options of the other mode.
      {{"--keys", "k.keys"}, "--keys goes with --headless: flipline --headless --keys FILE"},
      {{"--headless", "--ticks", "5", "--no-sleep"}, "--no-sleep is an option of the terminal game, not of --headless"},
      {{"--no-sleep=yes"}, "--no-sleep takes no value"},
      {{"--print", "state"}, "--print goes with --headless: flipline --headless --print SECTIONS"},
      {{"--headless", "--record", "r.keys"}, "--record is an option of the terminal game, not of --headless"},
      {{"--replay", "p.keys", "--headless"}, "--replay is an option of the terminal game, not of --headless"},
      {{"--headless", "--trace-file", "t", "--trace", "X"},
       "--trace-file is an option of the terminal game, not of --headless"},
      {{"--headless", "--no-scores", "--ticks", "1"},
       "--no-scores is an option of the terminal game, not of --headless"},
      {{"--scores", "--headless"}, "--scores is an option of the terminal game, not of --headless"},
      {{"--headless", "--freeze-at", "3"},
       "--freeze-at is an option of the terminal game, not of --headless (there --ticks N --print screen shows tick "
       "N)"},
      // Options given twice.
      {{"--seed", "1", "--seed", "2"}, "--seed may be given only once"},
      {{"--headless", "--ticks", "1", "--headless"}, "--headless may be given only once"},
      {{"--headless", "--keys", "a", "--keys=b"}, "--keys may be given only once"},
      {{"--headless", "--ticks", "1", "--ticks", "2"}, "--ticks may be given only once"},
      {{"--record", "a", "--record", "b"}, "--record may be given only once"},
      {{"--replay", "a", "--replay", "b"}, "--replay may be given only once"},
      {{"--trace", "X", "--trace-file", "a", "--trace-file", "b"}, "--trace-file may be given only once"},
      {{"--lang", "en", "--headless", "--ticks", "1", "--lang", "en"}, "--lang may be given only once"},
      {{"--demo", "--demo"}, "--demo may be given only once"},
      {{"--demo=1"}, "--demo takes no value"},
      {{"--headless", "--demo"}, "--demo is an option of the terminal game, not of --headless"},
      // Options that do not go together.
      {{"--record", "r.keys", "--replay", "p.keys"}, "--record and --replay do not go together"},
      {{"--seed", "1", "--scores"}, "--scores goes alone"},
      {{"--scores", "--no-scores"}, "--scores goes alone"},
      {{"--set", "Win=6", "--record", "r.keys"},
       "--set and --record do not go together (a recording carries only keys)"},
      {{"--trace", "X"}, "--trace needs --trace-file FILE (the terminal shows the game)"},
      {{"--replay", "p.keys", "--freeze-at", "9", "--ticks", "9"},
       "--freeze-at and --ticks do not go together (each ends the run after its tick)"},
      // The demo brings its own seed and sets, and is not recorded.
      {{"--demo", "--record", "r.keys"}, "--demo and --record do not go together"},
      {{"--replay", "p.keys", "--demo"}, "--demo and --replay do not go together"},
      {{"--demo", "--seed", "1"}, "--demo and --seed do not go together"},
      {{"--set", "Win=6", "--demo"}, "--demo and --set do not go together"},
      {{"--demo", "--trace", "X"}, "--trace needs --trace-file FILE (the terminal shows the game)"},
      {{"--headless"},
       "--headless needs something to run or show: --ticks N, --keys FILE, --print SECTIONS or --trace NAMES"},
      {{"--headless", "--seed", "1", "--set", "Win=6"}, "--headless needs something to run or show: ..."},
      // A word that is no option, or lacks its value, is named before any bad
      // value; among bad values the first on the line.
      {{"--seed", "x", "--fly"}, "unknown option: '--fly'"},
      {{"--seed", "x", "--set", "Win=9"}, "--seed takes a whole number from 0 to 4294967295, not 'x'"},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    std::string error;
    std::string line;
    // Joins the words with a leading space only to show the line when an expectation fails.
    for (const std::string& a : c.args) line += " " + a;
    EXPECT_FALSE(ParseCommandLine(c.args, false, cl, error)) << line;
    if (c.message.ends_with("...")) {
      // Drops the three dots from both sides, so "--headless needs something to run or show: ..."
      // matches any error starting with "--headless needs something to run or show: ".
      EXPECT_EQ(error.substr(0, c.message.size() - 3), c.message.substr(0, c.message.size() - 3)) << line;
    } else {
      EXPECT_EQ(error, c.message) << line;
    }
  }
}

// --speed takes a percent of the game's own pace from 10 to 100, in the
// terminal game only, and never with --no-sleep, whose pauses are all gone.
TEST(CommandLine, SpeedTakesAPercentFromTenToAHundred) {
  // --speed's refusal starts with this text, followed by the quoted value.
  const std::string kTakes = "--speed takes a whole number from 10 to 100 (percent of the game's own pace), not ";
  struct Case {
    Args args;
    int speed;            // what is taken, or 0: refused
    std::string message;  // the refusal
  } cases[] = {
      {{}, 100, ""},
      {{"--speed", "10"}, 10, ""},
      {{"--speed", "50"}, 50, ""},
      {{"--speed=100"}, 100, ""},
      {{"--replay", "p.keys", "--speed", "75"}, 75, ""},
      {{"--demo", "--speed", "20"}, 20, ""},
      {{"--speed", "0"}, 0, kTakes + "'0'"},
      {{"--speed", "9"}, 0, kTakes + "'9'"},
      {{"--speed", "101"}, 0, kTakes + "'101'"},
      {{"--speed", "-50"}, 0, kTakes + "'-50'"},
      {{"--speed", "abc"}, 0, kTakes + "'abc'"},
      {{"--speed", "50%"}, 0, kTakes + "'50%'"},
      {{"--speed", "50.0"}, 0, kTakes + "'50.0'"},
      {{"--speed", " 50"}, 0, kTakes + "' 50'"},
      {{"--speed", "99999999999999999999"}, 0, kTakes + "'99999999999999999999'"},
      {{"--speed="}, 0, "--speed needs a value: --speed PERCENT"},
      {{"--speed"}, 0, "--speed needs a value: --speed PERCENT"},
      {{"--speed", "50", "--speed", "60"}, 0, "--speed may be given only once"},
      {{"--headless", "--ticks", "5", "--speed", "50"},
       0,
       "--speed is an option of the terminal game, not of --headless"},
      {{"--speed", "100", "--no-sleep"},
       0,
       "--speed and --no-sleep do not go together (--no-sleep skips the pauses --speed lengthens)"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " " + a;
    CommandLine cl;
    std::string error;
    bool ok = ParseCommandLine(c.args, false, cl, error);
    // A line must parse exactly when a speed is expected, and the error must equal the case's
    // message, which is empty when parsing succeeds.
    EXPECT_EQ(ok, c.speed != 0) << line;
    EXPECT_EQ(error, c.message) << line;
    if (ok) {
      // Without --speed the field is unset, so value_or(100) maps that to the game's own pace.
      // This lets the empty line expect 100.
      EXPECT_EQ(cl.speed.value_or(100), c.speed) << line;
    }
  }
}

// A number outside its range is told with both ends of the range, a blank
// on either side of a value is refused alike, and what the line held is
// quoted as a message shows it: control bytes as '?', 80 characters at most.
TEST(CommandLine, RangeErrorsNameBothEndsAndQuoteWhatTheyGot) {
  // The text a float value outside float's range must end with. Both ends are given, as is the gap
  // around 0, so 1e-50 is refused even though its magnitude is tiny rather than huge.
  const std::string kFloatRange =
      "(from -3.40282347e+38 to 3.40282347e+38, and nothing nearer 0 than 1.40129846e-45 but 0)";
  // A hundred characters, more than the 80 a quoted value keeps. The message shows the first 80
  // followed by "...".
  const std::string kLong(100, '7');
  struct Case {
    Args args;
    std::string message;
  } cases[] = {
      // Past every bound of the type, or of the field.
      {{"--headless", "--ticks", "9223372036854775808"}, kTicksTake + "'9223372036854775808'"},
      {{"--headless", "--ticks", "-1"}, kTicksTake + "'-1'"},
      {{"--set", "Blomax=2147483648"}, "--set Blomax takes a whole number from 1 to 2147483647, not '2147483648'"},
      {{"--set", "Biao=99999999999999999999"},
       "--set Biao takes a whole number from 0 to 2147483647, not '99999999999999999999'"},
      {{"--set", "Bblo=-2147483649"},
       "--set Bblo takes a whole number from -2147483648 to 2147483647, not '-2147483649'"},
      {{"--set", "X=1e39"}, "--set X: '1e39' is out of a float's range " + kFloatRange},
      {{"--set", "Vy=-1e39"}, "--set Vy: '-1e39' is out of a float's range " + kFloatRange},
      {{"--set", "Blo=1e-50"}, "--set Blo: '1e-50' is out of a float's range " + kFloatRange},
      // Blanks, on either side, for every kind of number.
      {{"--set", "X= 3.5"}, "--set X takes a number, not ' 3.5'"},
      {{"--set", "X=3.5 "}, "--set X takes a number, not '3.5 '"},
      {{"--set", "Win= 3"}, "--set Win takes a whole number from 0 to 6, not ' 3'"},
      {{"--set", "Win=3 "}, "--set Win takes a whole number from 0 to 6, not '3 '"},
      {{"--headless", "--ticks", " 5"}, kTicksTake + "' 5'"},
      {{"--headless", "--ticks", "5 "}, kTicksTake + "'5 '"},
      {{"--seed", "5\t"}, "--seed takes a whole number from 0 to 4294967295, not '5?'"},
      // Numbers in other forms.
      {{"--set", "X=+3"}, "--set X takes a number, not '+3'"},
      {{"--set", "X=0x1p3"}, "--set X takes a number, not '0x1p3'"},
      {{"--set", "X=3,5"}, "--set X takes a number, not '3,5'"},
      // Whatever the line holds comes back as plain text on one line.
      {{"--fly\x1b[2J"}, "unknown option: '--fly?[2J'"},
      {{"--set", "X=\x1b]0;owned\x07"}, "--set X takes a number, not '?]0;owned?'"},
      {{"--set", "Win=\xff\xc3"},
       "--set Win takes a whole number from 0 to 6, not '?"
       "?'"},
      {{"--set", "Nope\r=1"}, "--set: unknown name 'Nope?'; the names are X Y ..."},
      {{"--set", "Win"}, "--set takes NAME=VALUE, not 'Win'"},
      {{"--seed", kLong}, "--seed takes a whole number from 0 to 4294967295, not '" + kLong.substr(0, 80) + "...'"},
      {{"--lang",
        "\x9b"
        "31m"},
       "--lang takes zh or en, not '?31m'"},
      {{"--headless", "--print", "st\nate"}, "--print: unknown section 'st?ate' (state, screen, colors, entities)"},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, false, cl, error)) << c.message;
    // Unlike the test above, a message ending in "...'" is compared whole. There the dots belong
    // to a quoted value cut at 80 characters, not to a shortened message.
    if (c.message.ends_with("...") && !c.message.ends_with("...'")) {
      EXPECT_EQ(error.substr(0, c.message.size() - 3), c.message.substr(0, c.message.size() - 3));
    } else {
      EXPECT_EQ(error, c.message);
    }
  }
}

// An unknown --set name makes the error list every name. Each expected entry is padded with spaces
// so a short name like X cannot match inside a longer one, and arrays appear with their index
// ranges.
TEST(CommandLine, AnUnknownNameListsTheScalarsAndTheArrays) {
  CommandLine cl;
  std::string error;
  ASSERT_FALSE(ParseCommandLine({"--set", "Blox=1"}, false, cl, error));
  for (const char* name : {" X ", " Blo ", " Win ", " Ren ", " bl ", " br ", " Ll[0..3] ", " Gd[0..9] ", " Bl[0..3] ",
                           " Bgo1[0..9] ", " I[0..19][0..1] "}) {
    EXPECT_NE(error.find(name), std::string::npos) << name << " in " << error;
  }
  // Bway's entry ends the list, and the whole list stays on one line.
  EXPECT_TRUE(error.ends_with(" Bway[0..1007][0..1]")) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// CheckSet validates one NAME=VALUE against each name's range without building a game. It fills
// error exactly when it returns false: out-of-range integers, NaN and infinities are refused,
// while a large finite float such as 1e30 is accepted.
TEST(CommandLine, ChecksEveryValueWithoutAGame) {
  struct Case {
    const char* set;
    bool ok;
  } cases[] = {{"Win=6", true},
               {"Win=7", false},
               {"Ren=1", true},
               {"Ren=0", false},
               {"L=4", true},
               {"L=5", false},
               {"Boss=3", true},
               {"Boss=4", false},
               {"D=0", true},
               {"D=-1", false},
               {"Blomax=100000", true},
               {"Blomax=0", false},
               {"Biao=1000000", true},
               {"Gd[3]=18", true},
               {"Gd[1]=1001", false},
               {"X=-2.5", true},
               {"Bl[1]=1", true},
               {"I[19][1]=-1", true},
               {"Blo=0", true},
               {"br=-2", false},
               {"X=1e30", true},
               {"Hui=nan", false},
               {"X=inf", false},
               {"Bx2=-inf", false},
               {"Bway[5][1]=-nan", false},
               {"Vy=-3.40282347e+38", true}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(CheckSet(c.set, error), c.ok) << c.set << ": " << error;
    // The error must be empty after success and non-empty after a refusal.
    EXPECT_EQ(error.empty(), c.ok) << c.set;
  }
}

TEST(CommandLine, SplitsCommasAndReadsSeeds) {
  // Empty pieces are kept rather than dropped, so callers can report an empty name. An empty input
  // gives one empty piece.
  EXPECT_EQ(SplitCommas("a,b,,c"), (Args{"a", "b", "", "c"}));
  EXPECT_EQ(SplitCommas(""), (Args{""}));
  // The seed starts at 7, so reading "0" proves ParseSeed wrote to it.
  std::uint32_t seed = 7;
  EXPECT_TRUE(ParseSeed("0", seed));
  EXPECT_EQ(seed, 0u);
  // Only plain decimal digits within 32 bits are read: a sign, a blank on either side, hex, and
  // one past the maximum are all refused.
  for (const char* bad : {"", "-0", "+1", " 1", "1 ", "0x10", "4294967296"}) EXPECT_FALSE(ParseSeed(bad, seed)) << bad;
}

}  // namespace
}  // namespace flipline

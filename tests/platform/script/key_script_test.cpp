#include "platform/script/key_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "flow/game_content.h"
#include "platform/posix/pty_harness.h"
#include "platform/script/key_recorder.h"
#include "platform/script/scripted_keys.h"
#include "platform/text/quote.h"
#include "state/io.h"
#include "state/state.h"
#include "support/headless.h"
#include "support/test_io.h"

namespace flipline {
namespace {

TEST(KeyScript, ParsesHoldsAndTypesInTickOrder) {
  KeyScript s;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("# comment\n\n  10 hold LU\n5 type space\n5 type y\r\n3 hold -\n10 hold D\n"
                     "2 type n\n",
                     s, error))
      << error;
  ASSERT_EQ(s.holds.size(), 3u);
  EXPECT_EQ(s.holds[0].tick, 3);
  EXPECT_EQ(s.holds[0].keys, 0u);
  EXPECT_EQ(s.holds[1].keys, kBitLeft | kBitUp);
  EXPECT_EQ(s.holds[2].keys, static_cast<unsigned>(kBitDown));  // the later line of tick 10
  ASSERT_EQ(s.types.size(), 3u);
  EXPECT_EQ(s.types[0].key, 'n');
  EXPECT_EQ(s.types[1].key, ' ');
  EXPECT_EQ(s.types[2].key, 'y');
}

TEST(KeyScript, NamesTheMalformedLine) {
  const char* bad[] = {
      "5 hold X",       "x hold U",  "5 type ab", "5 jump U", "5 hold", "-3 hold U", "5 type é",
      "5 hold U extra", "5 type Up", "5 type f1", "end",      "x end",  "5 end now",
  };
  for (const char* line : bad) {
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(std::string("1 hold -\n") + line + "\n", s, error)) << line;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

// A bad line is quoted as text: whatever it holds (escape sequences that
// would retitle or clear the terminal, broken UTF-8, ten megabytes), the
// message is one short line without a control character.
TEST(KeyScript, QuotesTheBadLineAsShortPlainText) {
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"a title change", "5 hold \x1b]0;owned\x07"},
      {"a cleared screen and a fake prompt", "5 type \x1b[2J\x1b[H\r$ "},
      {"broken UTF-8 and C1 controls", "5 type \xff\xc2\x9b"},
      {"ten megabytes", "5 hold " + std::string(10 << 20, 'U') + "x"},
  };
  for (const auto& c : cases) {
    KeyScript s;
    std::string error;
    ASSERT_FALSE(ParseKeyScript("1 hold -\n" + c.line + "\n", s, error)) << c.name;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << c.name << ": " << Printable(error);
    EXPECT_TRUE(error.ends_with(": " + Quoted(c.line))) << c.name << ": " << Printable(error);
    EXPECT_LT(error.size(), 200u) << c.name;
    // The lines here hold nothing but ASCII worth showing.
    EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
        << c.name << ": " << Printable(error);
  }
}

// An editor may put a byte-order mark before the first line; anywhere else
// it is no part of a script.
TEST(KeyScript, TakesAByteOrderMarkBeforeTheFirstLine) {
  KeyScript s;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("\xEF\xBB\xBF# seed 5\n1 hold U\n", s, error)) << error;
  EXPECT_EQ(s.seed, 5u);
  EXPECT_EQ(s.holds.size(), 1u);
  ASSERT_TRUE(
      ParseKeyScript("\xEF\xBB\xBF"
                     "3 type y\n",
                     s, error))
      << error;
  ASSERT_EQ(s.types.size(), 1u);
  EXPECT_EQ(s.types[0].key, 'y');
  EXPECT_FALSE(
      ParseKeyScript("1 hold U\n\xEF\xBB\xBF"
                     "2 hold -\n",
                     s, error));
  EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
}

// A key script is a file of a sane size: a directory, a device or a file
// larger than any recording is refused at once, with the reason and the
// name quoted; so is a file that is not there.
TEST(LoadKeyScript, ReadsOnlyAFileOfASaneSizeAndSaysWhyNot) {
  testing::TempDir tmp;
  const std::string too_large =
      "it is larger than " + std::to_string(kMostKeyScriptBytes) + " bytes, more than any recording";
  const struct {
    const char* name;
    std::string path;
    std::string says;  // after "cannot read the key script 'PATH': "
  } cases[] = {
      {"a directory", tmp.File("folder.keys"), "Is a directory"},
      {"a file that is not there", tmp.File("missing.keys"), "No such file or directory"},
      {"a name with an escape sequence", tmp.File("a\x1b]0;owned\x07.keys"), "No such file or directory"},
      {"a file larger than any recording", tmp.File("large.keys"), too_large},
      {"a device", "/dev/null", "it is a character device, not a file"},
  };
  std::filesystem::create_directory(tmp.File("folder.keys"));
  {
    std::ofstream large(tmp.File("large.keys"));
    large << "# seed 1\n";
  }
  std::filesystem::resize_file(tmp.File("large.keys"), kMostKeyScriptBytes + 1);
  for (const auto& c : cases) {
    KeyScript s;
    std::string error;
    EXPECT_FALSE(LoadKeyScript(c.path, s, error)) << c.name;
    EXPECT_EQ(error.substr(0, 300), "cannot read the key script " + Quoted(c.path) + ": " + c.says) << c.name;
  }
  // At the limit it is read, and a bad line's message names the file quoted.
  std::filesystem::resize_file(tmp.File("large.keys"), kMostKeyScriptBytes);
  KeyScript s;
  std::string error;
  EXPECT_FALSE(LoadKeyScript(tmp.File("large.keys"), s, error));
  EXPECT_EQ(error.rfind(Quoted(tmp.File("large.keys")) + ": line 2: bad tick: '", 0), 0u) << error.substr(0, 300);
}

// A key script saved as UTF-16 with its mark (PowerShell 5.1's `>`,
// Notepad's "Unicode") is the same script as in UTF-8; one that is no UTF-16
// after its mark is refused, saying so.
TEST(LoadKeyScript, ReadsAScriptSavedAsUtf16) {
  testing::TempDir tmp;
  const std::string script = "# seed 12\r\n# args: --set Win=5\r\n3 hold L\r\n9 type space\r\n20 end\r\n";
  KeyScript want;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(script, want, error)) << error;
  for (bool little : {true, false}) {
    std::string utf16 = little ? "\xff\xfe" : "\xfe\xff";
    for (char c : script) utf16 += little ? std::string{c, '\0'} : std::string{'\0', c};
    const std::string path = tmp.File(little ? "le.keys" : "be.keys");
    std::ofstream(path, std::ios::binary) << utf16;
    KeyScript s;
    ASSERT_TRUE(LoadKeyScript(path, s, error)) << error;
    EXPECT_EQ(s.seed, want.seed);
    EXPECT_EQ(s.args, want.args);
    EXPECT_EQ(s.args_line, want.args_line);
    EXPECT_EQ(s.end, want.end);
    ASSERT_EQ(s.holds.size(), 1u);
    EXPECT_EQ(s.holds[0].tick, 3);
    EXPECT_EQ(s.holds[0].keys, kBitLeft);
    ASSERT_EQ(s.types.size(), 1u);
    EXPECT_EQ(s.types[0].key, ' ');
    // Cut short by a byte, it is no UTF-16.
    std::ofstream(path, std::ios::binary) << utf16.substr(0, utf16.size() - 1);
    EXPECT_FALSE(LoadKeyScript(path, s, error));
    EXPECT_EQ(error.rfind("cannot read the key script " + Quoted(path) + ": it is saved as UTF-16", 0), 0u) << error;
  }
}

TEST(KeyScript, FormatsWhatItParses) {
  KeyScript s;
  std::string error;
  std::string text = FormatHold(4, kBitLeft | kBitDown) + "\n" + FormatHold(9, 0) + "\n" + FormatType(12, ' ') + "\n" +
                     FormatType(13, 'Y') + "\n";
  ASSERT_TRUE(ParseKeyScript(text, s, error)) << error;
  EXPECT_EQ(s.holds[0].keys, kBitLeft | kBitDown);
  EXPECT_EQ(s.holds[1].tick, 9);
  EXPECT_EQ(s.types[0].key, ' ');
  EXPECT_EQ(s.types[1].key, 'Y');
}

TEST(KeyScript, NamesTheKeysThatAreNoCharacters) {
  const struct {
    const char* name;
    int key;
  } cases[] = {{"space", ' '},
               {"up", kKeyUp},
               {"down", kKeyDown},
               {"left", kKeyLeft},
               {"right", kKeyRight},
               {"escape", kKeyEscape},
               {"enter", '\r'},
               {"tab", '\t'},
               {"backspace", '\b'},
               {"y", 'y'},
               {"#", '#'}};
  for (const auto& c : cases) {
    KeyScript s;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(std::string("3 type ") + c.name + "\n", s, error)) << c.name << error;
    EXPECT_EQ(s.types.at(0).key, c.key) << c.name;
    EXPECT_EQ(KeyName(c.key), c.name);
  }
  EXPECT_EQ(KeyName(0x7F), "");
}

TEST(KeyScript, ReadsTheSeedCommentAndTheEarliestEnd) {
  KeyScript s;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("# flipline key script\n# seed 4000000000\n# seed 7\n40 end\n5 hold U\n30 end\n", s, error))
      << error;
  ASSERT_TRUE(s.seed.has_value());
  EXPECT_EQ(*s.seed, 4000000000u);
  ASSERT_TRUE(s.end.has_value());
  EXPECT_EQ(*s.end, 30);
  KeyScript plain;
  ASSERT_TRUE(ParseKeyScript("# seedless\n# seed x\n", plain, error));
  EXPECT_FALSE(plain.seed.has_value());
  EXPECT_FALSE(plain.end.has_value());
  EXPECT_TRUE(plain.args.empty());
}

TEST(KeyScript, ReadsTheFirstArgsComment) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  } cases[] = {
      {"# args: --set Biao=1000000\t--set  Blomax=100000\n1 hold U\n",
       {"--set", "Biao=1000000", "--set", "Blomax=100000"}},
      {"# seed 3\n# args: --set Win=5\n# args: --set Win=1\n", {"--set", "Win=5"}},
      {"# args:\n# args: --set Win=1\n", {}},  // an empty first line still counts
      {"#args: --set Win=5\n# arguments: --seed 1\n# trace: none\n", {}},
  };
  for (const Case& c : cases) {
    KeyScript s;
    std::string error;
    s.args = {"left over"};
    ASSERT_TRUE(ParseKeyScript(c.text, s, error)) << c.text << error;
    EXPECT_EQ(s.args, c.args) << c.text;
  }
}

TEST(ScriptedKeys, AnswersByTickAndHandsOutPressesInOrder) {
  KeyScript s;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("2 hold U\n4 hold RU\n6 hold -\n3 type a\n3 type b\n9 type up\n12 end\n", s, error));
  ScriptedKeys keys(s);
  std::string ups;
  for (long tick = 1; tick <= 7; ++tick) ups += keys.KeyDown(Arrow::kUp, tick) ? 'U' : '-';
  EXPECT_EQ(ups, "-UUUU--");
  EXPECT_FALSE(keys.KeyWaiting(2));
  EXPECT_TRUE(keys.KeyWaiting(3));
  EXPECT_EQ(keys.NextPress(), 'a');
  EXPECT_EQ(keys.NextPress(), 'b');
  EXPECT_FALSE(keys.KeyWaiting(8));
  EXPECT_EQ(keys.NextPress(), kKeyUp) << "a waiting read takes the next press whatever its tick";
  EXPECT_EQ(keys.NextPress(), std::nullopt);
  EXPECT_FALSE(keys.EndsAfter(11));
  EXPECT_TRUE(keys.EndsAfter(12));
}

TEST(KeyRecorder, WritesAScriptThatParsesBackToWhatWasRecorded) {
  std::FILE* f = std::tmpfile();
  OutputFile out("the recording", "rec", fdopen(dup(fileno(f)), "w"));
  KeyRecorder rec(out, 31337);
  rec.Hold(1, 0);  // no change from the start: no line
  rec.Hold(3, kBitUp);
  rec.Hold(4, kBitUp);
  rec.Type(4, kKeyUp);
  rec.Hold(5, kBitLeft | kBitDown);
  rec.Type(9, ' ');
  rec.Type(9, 'x');
  rec.Hold(12, 0);
  rec.End(15);
  ASSERT_TRUE(out.Close()) << out.Problem();
  std::string text = testing::ReadAll(f);
  KeyScript s;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(text, s, error)) << error << text;
  EXPECT_EQ(*s.seed, 31337u);
  EXPECT_EQ(*s.end, 15);
  ASSERT_EQ(s.holds.size(), 3u) << text;
  EXPECT_EQ(s.holds[0].tick, 3);
  EXPECT_EQ(s.holds[1].keys, kBitLeft | kBitDown);
  EXPECT_EQ(s.holds[2].keys, 0u);
  ASSERT_EQ(s.types.size(), 3u);
  EXPECT_EQ(s.types[0].key, kKeyUp);
  EXPECT_EQ(s.types[2].key, 'x');
}

// The recording of a game as it plays: the arrows of each tick's first poll,
// which every poll of the tick then sees (whatever the Io below says later
// in the tick), and every press with the tick that read it.
TEST(RecordingIo, RecordsWhatTheGameReadWithItsTicks) {
  std::FILE* f = std::tmpfile();
  OutputFile out("the recording", "rec", fdopen(dup(fileno(f)), "w"));
  KeyRecorder recorder(out, 5);
  testing::TestIo below;
  RecordingIo io(below, recorder);
  std::unique_ptr<Game> g = NewGame(1, &io, GameContent());
  auto held = [&](std::array<bool, 4> down) { below.down = down; };
  std::string seen;
  // Tick 1: up held, then let go below in the middle of the tick.
  held({false, true, false, false});
  seen += io.KeyDown(Arrow::kUp) ? 'U' : '-';
  held({false, false, false, false});
  seen += io.KeyDown(Arrow::kUp) ? 'U' : '-';
  io.TickDone(*g);
  // Tick 2: nothing new.
  seen += io.KeyDown(Arrow::kUp) ? 'U' : '-';
  io.TickDone(*g);
  // Tick 3: left and down, and two presses read.
  held({true, false, false, true});
  seen += io.KeyDown(Arrow::kLeft) ? 'L' : '-';
  below.keys = {'x', kKeyUp};
  EXPECT_EQ(io.ReadKey(), 'x');
  EXPECT_EQ(io.ReadKey(), kKeyUp);
  io.TickDone(*g);
  EXPECT_EQ(seen, "UU-L");
  EXPECT_EQ(below.ticks, 3) << "the ticks pass on";
  ASSERT_TRUE(out.Close()) << out.Problem();
  std::string events;
  std::istringstream lines(testing::ReadAll(f));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("#")) events += line + "\n";
  }
  EXPECT_EQ(events, "1 hold U\n2 hold -\n3 hold LD\n3 type x\n3 type up\n");
}

}  // namespace
}  // namespace flipline

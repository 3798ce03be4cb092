/*
 * Checks ParseKeyScript on tick-stamped "hold" and "type" lines, that it reports which line is
 * bad, and that FormatHold and FormatType produce lines it parses back.
 */
#include "platform/headless/key_script.h"

#include <gtest/gtest.h>

namespace flipline {
namespace {

TEST(KeyScript, ParsesHoldsAndTypesInTickOrder) {
  KeyScript s;
  std::string error;
  // Comments, blank lines, leading spaces and a CRLF ending are all accepted. "-" holds no keys.
  // Holds and types each come out ordered by tick, and lines with the same tick keep their file
  // order.
  ASSERT_TRUE(ParseKeyScript("# comment\n\n  10 hold LU\n5 type space\n5 type y\r\n3 hold -\n10 hold D\n"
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
      "5 hold X", "x hold U", "5 type ab", "5 jump U", "5 hold", "-3 hold U", "5 type é", "5 hold U extra",
  };
  for (const char* line : bad) {
    KeyScript s;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(std::string("1 hold -\n") + line + "\n", s, error)) << line;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
}

TEST(KeyScript, FormatsWhatItParses) {
  KeyScript s;
  std::string error;
  std::string text = FormatHold(4, kBitLeft | kBitDown) + "\n" + FormatHold(9, 0) + "\n" +
                     FormatType(12, ' ') + "\n" + FormatType(13, 'Y') + "\n";
  ASSERT_TRUE(ParseKeyScript(text, s, error)) << error;
  EXPECT_EQ(s.holds[0].keys, kBitLeft | kBitDown);
  EXPECT_EQ(s.holds[1].tick, 9);
  EXPECT_EQ(s.types[0].key, ' ');
  EXPECT_EQ(s.types[1].key, 'Y');
}

}  // namespace
}  // namespace flipline

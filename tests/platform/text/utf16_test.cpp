#include "platform/text/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace flipline {
namespace {

using namespace std::string_literals;

TEST(FromUtf16, ReadsTextSavedAsUtf16WithItsMarkAndLeavesAnyOtherAlone) {
  struct Case {
    const char* what;
    std::string in;
    Utf16Text result;
    std::string out;  // the text after; for kBroken, a piece of why
  };
  const Case cases[] = {
      {"little-endian", "\xff\xfe#\0 \0s\0\r\0\n\0"s, Utf16Text::kConverted, "# s\r\n"},
      {"big-endian", "\xfe\xff\0#\0 \0s\0\n"s, Utf16Text::kConverted, "# s\n"},
      {"the mark alone", "\xff\xfe", Utf16Text::kConverted, ""},
      // é (U+00E9), 分 (U+5206), and U+1F600 as a pair of surrogates.
      {"past ASCII", "\xff\xfe\xe9\0\x06\x52\x3d\xd8\x00\xde"s, Utf16Text::kConverted,
       "\xc3\xa9\xe5\x88\x86\xf0\x9f\x98\x80"},
      {"past ASCII, big-endian", "\xfe\xff\0\xe9\x52\x06\xd8\x3d\xde\x00"s, Utf16Text::kConverted,
       "\xc3\xa9\xe5\x88\x86\xf0\x9f\x98\x80"},
      // No UTF-16 mark: as it is, a UTF-8 mark too (the parsers skip it).
      {"UTF-8", "# seed 3\n", Utf16Text::kNone, "# seed 3\n"},
      {"UTF-8 with its mark", "\xef\xbb\xbf# s\n", Utf16Text::kNone, "\xef\xbb\xbf# s\n"},
      {"one byte", "\xff", Utf16Text::kNone, "\xff"},
      {"empty", "", Utf16Text::kNone, ""},
      {"0xFF then no 0xFE", "\xff\xff", Utf16Text::kNone, "\xff\xff"},
      // The mark, then no UTF-16.
      {"an odd number of bytes", "\xff\xfe#\0 "s, Utf16Text::kBroken, "odd number of bytes"},
      {"a low surrogate alone", "\xff\xfe#\0\x00\xde"s, Utf16Text::kBroken, "offset 4"},
      {"a high surrogate at the end", "\xff\xfe#\0\x3d\xd8"s, Utf16Text::kBroken, "offset 4"},
      {"a high surrogate before no low one", "\xfe\xff\xd8\x3d\0#"s, Utf16Text::kBroken, "offset 2"},
  };
  for (const Case& c : cases) {
    std::string text = c.in, why;
    EXPECT_EQ(FromUtf16(text, why), c.result) << c.what;
    if (c.result == Utf16Text::kBroken) {
      EXPECT_NE(why.find(c.out), std::string::npos) << c.what << ": " << why;
      EXPECT_NE(why.find("UTF-16"), std::string::npos) << c.what << ": " << why;
    } else {
      EXPECT_EQ(text, c.out) << c.what;
    }
  }
}

}  // namespace
}  // namespace flipline

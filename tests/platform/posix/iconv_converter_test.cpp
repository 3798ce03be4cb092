/*
 * Checks that an encoder backed by an iconv converter writes GBK bytes for characters the code
 * page has and '?' for one it lacks, while a default encoder writes UTF-8.
 */
#include "platform/posix/iconv_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace flipline {
namespace {

TEST(IconvConverter, WritesGbkWhereTheLocaleSaysSo) {
  IconvConverter converter("GBK");
  TextEncoder gbk(TextEncoder::Charset::kGbk, &converter);
  std::string out;
  gbk.Append(out, U'血');
  gbk.Append(out, U'●');
  gbk.Append(out, U'A');
  gbk.Append(out, U'😀');  // not in the code page
  EXPECT_EQ(out,
            "\xD1\xAA\xA1\xF1"
            "A?");
  // Built with no charset or converter, the encoder writes the character's UTF-8 bytes unchanged.
  TextEncoder utf8;
  out.clear();
  utf8.Append(out, U'血');
  EXPECT_EQ(out, "血");
}

}  // namespace
}  // namespace flipline

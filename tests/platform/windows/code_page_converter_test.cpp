/*
 * Checks that code pages 936 and 54936 pick GBK output and any other page UTF-8. It then checks
 * that a GBK encoder backed by a converter for page 936 writes two bytes for each of two mapped
 * characters, ASCII as itself, and '?' for an emoji.
 */
#include "platform/windows/code_page_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace flipline {
namespace {

TEST(CodePageConverter, WritesGbkInTheChineseCodePages) {
  const struct {
    UINT code_page;
    TextEncoder::Charset charset;
  } cases[] = {
      {936, TextEncoder::Charset::kGbk},
      {54936, TextEncoder::Charset::kGbk},
      {65001, TextEncoder::Charset::kUtf8},
      {437, TextEncoder::Charset::kUtf8},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetOfCodePage(c.code_page), c.charset) << c.code_page;

  CodePageConverter converter(936);
  TextEncoder gbk(TextEncoder::Charset::kGbk, &converter);
  std::string out;
  gbk.Append(out, U'血');
  gbk.Append(out, U'●');
  gbk.Append(out, U'A');
  gbk.Append(out, U'😀');  // not in the code page
  EXPECT_EQ(out,
            "\xD1\xAA\xA1\xF1"
            "A?");
}

}  // namespace
}  // namespace flipline

// The C library's stand-in for floats in std::from_chars and std::to_chars
// (the browser build's) against the standard library's own, here where
// both are built: the same texts read the same, every float is written the
// same.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "state/numbers.h"

namespace flipline {
namespace {

TEST(FloatStandIn, ReadsEveryTextAsTheStandardLibraryDoes) {
  const char* texts[] = {
      "0",
      "-0",
      "1",
      "-3.5",
      ".5",
      "1.",
      "00.000",
      "0e5",
      "1e30",
      "2.5E-3",
      "1e+5",
      "-1E-5",
      "3.4028235e38",
      "3.4028236e38",
      "-3.40282357e38",
      "1e39",
      "1e-40",
      "1.4e-45",
      "7e-46",
      "1e-46",
      "1e-50",
      "0.000000000000000000000000000000000000000000000000001",
      "1000000000000000000000000000000000000000000000000000000000000000000000000",
      "16777217",
      "0.1",
      "inf",
      "-inf",
      "INF",
      "Infinity",
      "-iNfInItY",
      "infin",
      "nan",
      "-NaN",
      "nan()",
      "nan(0x1)",
      "nan(a_b9)",
      "nan(a-b)",
      "nan(",
      "",
      "-",
      "--1",
      "+1",
      " 1",
      "1 ",
      ".",
      ".e5",
      "e5",
      "1e",
      "1e+",
      "1.5.2",
      "0x10",
      "-0x1",
      "1,5",
      "abc",
      "1e5x",
  };
  for (const char* text : texts) {
    float want = 7.0f, got = 7.0f;
    NumberRead want_read = ReadFloat(text, want);
    NumberRead got_read = ReadFloatStandIn(text, got);
    EXPECT_EQ(got_read, want_read) << "'" << text << "'";
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << "'" << text << "'";
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << "'" << text << "'";
    }
  }
}

TEST(FloatStandIn, WritesEveryFloatAsTheStandardLibraryDoesAndReadsItBack) {
  // Bit patterns over the whole range: normal, subnormal, zeros,
  // infinities and NaNs of both signs, and every exponent.
  std::uint32_t bits = 12345;
  for (int i = 0; i < 200000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    const float v =
        std::bit_cast<float>(i < 4 ? std::uint32_t{0x7f800000u} ^ (static_cast<std::uint32_t>(i) << 30) : bits);
    const std::string text = FloatText(v);
    ASSERT_EQ(FloatTextStandIn(v), text) << std::bit_cast<std::uint32_t>(v);
    float back = 0;
    ASSERT_EQ(ReadFloatStandIn(text, back), NumberRead::kOk) << text;
    if (!std::isnan(v)) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << text;
    }
    if (!std::isfinite(v) || std::fabs(v) < 1e30f) {
      ASSERT_EQ(FixedText1StandIn(v), FixedText1(v)) << text;
    }
  }
}

}  // namespace
}  // namespace flipline

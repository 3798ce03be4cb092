// Numbers as text, alike in every locale: the values of --set and of a key
// script, the traces, --print and the status rows read and write a number
// with a decimal point whatever LC_NUMERIC says, and the same text gives the
// same float everywhere. Every conversion between a float and its text goes
// through here, so that a standard library without one of them (floats in
// std::from_chars or std::to_chars) needs a stand-in in this one place.
#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace flipline {

enum class NumberRead {
  kOk,
  kNotANumber,  // not the whole text is a number of the kind asked for
  kOutOfRange,  // a number, but the type cannot hold it
};

// A whole number in decimal: an optional '-' and digits, nothing before or
// after them (no '+', no white space).
template <typename T>
NumberRead ReadWhole(std::string_view s, T& out) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || end != s.data() + s.size()) return NumberRead::kNotANumber;
  if (ec == std::errc::result_out_of_range) return NumberRead::kOutOfRange;
  if (ec != std::errc()) return NumberRead::kNotANumber;
  out = v;
  return NumberRead::kOk;
}

// A float: an optional '-', decimal digits with an optional point and an
// optional exponent ("-3.5", ".5", "1e30", "2.5E-3"), or inf, infinity or nan
// in any case, nothing before or after it. A value between two floats takes
// the nearer. Out of range: beyond the largest float either way, or nearer
// to 0 than the smallest one but not 0. out is left alone unless kOk.
NumberRead ReadFloat(std::string_view s, float& out);

// v with 9 significant digits, as printf's "%.9g" writes it in the C
// locale: enough to read back the same float ("12.1000004", "1e+30",
// "-inf", "nan", "-nan").
std::string FloatText(float v);

// v with one digit after the point, as printf's "%.1f" writes it in the C
// locale ("100.0", "-0.5").
std::string FixedText1(double v);

// The same from the C library (strtof, snprintf), held to the same grammar
// and the same texts: what the three above are where the standard library
// has no floats in std::from_chars and std::to_chars (libc++ before LLVM
// 15, emscripten's). Built everywhere, so that they are tested against
// the standard library's where it has them.
NumberRead ReadFloatStandIn(std::string_view s, float& out);
std::string FloatTextStandIn(float v);
std::string FixedText1StandIn(double v);

}  // namespace flipline

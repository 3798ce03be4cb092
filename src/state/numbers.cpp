#include "state/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace flipline {

// libc++ before LLVM 15 (emscripten's) has no floats in std::from_chars and
// std::to_chars: there the C library stands in, held to the same grammar.
// The browser build runs in the C locale, so the point is a point.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define FLIPLINE_FLOAT_CHARCONV 1
#else
#define FLIPLINE_FLOAT_CHARCONV 0
#endif

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetters(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (Lower(s[i]) != word[i]) return false;
  }
  return true;
}

// What from_chars' general format takes after the sign: inf, infinity,
// nan or nan(letters, digits, _), in any case; or digits with an optional
// point and exponent. Sets nonzero when a digit of the number is not 0.
enum class FloatShape { kNone, kInfinity, kNan, kDecimal };
FloatShape ShapeOf(std::string_view s, bool& nonzero) {
  if (SameLetters(s, "inf") || SameLetters(s, "infinity")) return FloatShape::kInfinity;
  if (SameLetters(s, "nan")) return FloatShape::kNan;
  if (s.size() >= 5 && SameLetters(s.substr(0, 4), "nan(") && s.back() == ')') {
    for (char c : s.substr(4, s.size() - 5)) {
      if (!IsDigit(c) && !(Lower(c) >= 'a' && Lower(c) <= 'z') && c != '_') return FloatShape::kNone;
    }
    return FloatShape::kNan;
  }
  std::size_t i = 0;
  int digits = 0;
  nonzero = false;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) nonzero |= s[i] != '0';
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) nonzero |= s[i] != '0';
  }
  if (digits == 0) return FloatShape::kNone;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size() || !IsDigit(s[i])) return FloatShape::kNone;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i == s.size() ? FloatShape::kDecimal : FloatShape::kNone;
}

}  // namespace

NumberRead ReadFloatStandIn(std::string_view s, float& out) {
  std::string_view body = !s.empty() && s[0] == '-' ? s.substr(1) : s;
  bool nonzero = false;
  FloatShape shape = ShapeOf(body, nonzero);
  if (shape == FloatShape::kNone) return NumberRead::kNotANumber;
  float v = std::strtof(std::string(s).c_str(), nullptr);
  if (shape == FloatShape::kDecimal && (std::isinf(v) || (v == 0.0f && nonzero))) return NumberRead::kOutOfRange;
  out = v;
  return NumberRead::kOk;
}

// to_chars with a precision is defined as printf's %.*g and %.*f; the
// infinities and NaNs are written here, as C libraries differ on them (some
// drop a NaN's sign).
namespace {

std::string NonFiniteText(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  return v < 0 ? "-inf" : "inf";
}

}  // namespace

std::string FloatTextStandIn(float v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
  return text;
}

std::string FixedText1StandIn(double v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  char text[400];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

NumberRead ReadFloat(std::string_view s, float& out) {
#if !FLIPLINE_FLOAT_CHARCONV
  return ReadFloatStandIn(s, out);
#else
  float v = 0;
  // chars_format::general: decimal with an optional exponent, and inf and
  // nan; no '+', no leading blanks, no hexadecimal, whatever the locale.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (s.empty() || end != s.data() + s.size()) return NumberRead::kNotANumber;
  if (ec == std::errc::result_out_of_range) return NumberRead::kOutOfRange;
  if (ec != std::errc()) return NumberRead::kNotANumber;
  out = v;
  return NumberRead::kOk;
#endif
}

std::string FloatText(float v) {
#if !FLIPLINE_FLOAT_CHARCONV
  return FloatTextStandIn(v);
#else
  char buf[32];  // "-1.17549435e-38": 15 characters at most
  auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9).ptr;
  return std::string(buf, end);
#endif
}

std::string FixedText1(double v) {
#if !FLIPLINE_FLOAT_CHARCONV
  return FixedText1StandIn(v);
#else
  char buf[400];  // the largest double has 309 digits before the point
  auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1).ptr;
  return std::string(buf, end);
#endif
}

}  // namespace flipline

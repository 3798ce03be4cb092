#include "state/numbers.h"

namespace flipline {

NumberRead ReadFloat(std::string_view s, float& out) {
  float v = 0;
  // chars_format::general: decimal with an optional exponent, and inf and
  // nan; no '+', no leading blanks, no hexadecimal, whatever the locale.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (s.empty() || end != s.data() + s.size()) return NumberRead::kNotANumber;
  if (ec == std::errc::result_out_of_range) return NumberRead::kOutOfRange;
  if (ec != std::errc()) return NumberRead::kNotANumber;
  out = v;
  return NumberRead::kOk;
}

std::string FloatText(float v) {
  char buf[32];  // "-1.17549435e-38": 15 characters at most
  auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 9).ptr;
  return std::string(buf, end);
}

std::string FixedText1(double v) {
  char buf[400];  // the largest double has 309 digits before the point
  auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1).ptr;
  return std::string(buf, end);
}

}  // namespace flipline

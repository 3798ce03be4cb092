// The numbers of the scores file: whole numbers in digits only, no sign.
#pragma once
#include <charconv>
#include <string_view>

namespace flipline {

// s is a whole number that fits in T, in decimal digits only (no sign, no
// blank), and value is it.
template <typename T>
inline bool WholeNumber(std::string_view s, T& value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && s[0] != '-' && s[0] != '+';
}

}  // namespace flipline

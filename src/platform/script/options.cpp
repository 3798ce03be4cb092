/*
 * Splits comma lists and reads seeds for both the headless and the terminal command line.
 */
#include "platform/script/options.h"

#include <charconv>

namespace flipline {

// Empty pieces are kept: "a,,b" gives three parts, "a," gives "a" and "", and "" gives one empty
// part.
std::vector<std::string> SplitCommas(std::string_view s) {
  std::vector<std::string> parts;
  for (;;) {
    auto comma = s.find(',');
    parts.emplace_back(s.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    s.remove_prefix(comma + 1);
  }
}

// The explicit empty check adds nothing to from_chars, which already fails on an empty string;
// "-1", "+1" and "4294967296" also fail.
bool ParseSeed(std::string_view s, std::uint32_t& seed) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace flipline

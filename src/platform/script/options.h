// Pieces of the command line that the headless runner and the terminal game share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

// "a,b,c" as {"a", "b", "c"}.
std::vector<std::string> SplitCommas(std::string_view s);

// A whole number from 0 to 4294967295, digits only.
bool ParseSeed(std::string_view s, std::uint32_t& seed);

}  // namespace flipline

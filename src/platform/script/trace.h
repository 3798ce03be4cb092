// The --trace line written after every tick, headless or in a terminal.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace flipline {

struct Game;

// "tick=<n> NAME=VALUE ..." and a newline.
void WriteTraceLine(std::FILE* out, const Game& g, long tick, const std::vector<std::string>& names);

}  // namespace flipline

// flipline --headless: the game with scripted keys and virtual time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace flipline {

// args: everything after --headless. Returns the exit status: 0 for a run that
// ended normally, 2 for a usage error (reported on err).
struct Game;

// Applies --set NAME=VALUE arguments to the game; false with error set for an
// unknown name or a bad value.
bool ApplySets(Game& g, const std::vector<std::string>& sets, std::string& error);

int RunHeadless(const std::vector<std::string>& args, std::uint32_t default_seed, std::FILE* out,
                std::FILE* err);

}  // namespace flipline

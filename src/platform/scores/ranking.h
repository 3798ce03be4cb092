// The order of the best games: by how far the player got.
#pragma once
#include <vector>

#include "platform/scores/game_result.h"

namespace flipline {

// Whether a ranks before b, by how far the player got: won games first,
// then the higher wave, then the faster pace (a game that got as far at a
// slower pace never ranks above one at a faster pace), the more experience
// (the higher level, then the more exp within it), fewer deaths, the
// shorter time played, and the earlier date (the first to get there keeps
// the place).
bool Better(const GameResult& a, const GameResult& b);
// Sorts best first.
void Rank(std::vector<GameResult>& games);

}  // namespace flipline

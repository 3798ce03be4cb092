// The table flipline --scores prints of the best games.
#pragma once
#include <string>
#include <vector>

#include "platform/scores/game_result.h"

namespace flipline {

// The table of --scores: the first ten of games, which are ranked already.
// Plain ASCII, and no line wider than 80 columns whatever the scores file holds:
// large counts are shortened (12k, 1.2M), long times given in days or
// years, the date without its time of day.
std::string ScoresTable(const std::vector<GameResult>& games);

}  // namespace flipline

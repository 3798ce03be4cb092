// Finished games for the tests of the record of best games.
#pragma once
#include <cstdint>

#include "platform/scores/game_result.h"

namespace flipline::testing {

// Game n: a quit whose level is n, so that a later game ranks above an
// earlier one; the seed names it.
inline GameResult Numbered(int n) {
  GameResult r;
  r.date = 1700000000 + n;
  r.seed = static_cast<std::uint32_t>(n);
  r.outcome = Outcome::kQuit;
  r.wave = 3;
  r.deaths = 1;
  r.level = 1 + n;
  r.played_ms = 60000 + n;
  return r;
}

}  // namespace flipline::testing

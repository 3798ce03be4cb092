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

// A game that ended so, on that date, with that seed.
inline GameResult Finished(Outcome outcome, int wave, int deaths, int level, long long played_ms,
                           std::int64_t date = 1700000000, std::uint32_t seed = 7, int signal = 0) {
  GameResult r;
  r.date = date;
  r.seed = seed;
  r.outcome = outcome;
  r.signal = signal;
  r.wave = wave;
  r.deaths = deaths;
  r.level = level;
  r.played_ms = played_ms;
  return r;
}

// r with exp experience within its level.
inline GameResult WithExp(GameResult r, int exp) {
  r.exp = exp;
  return r;
}

// r played at speed percent of the game's pace.
inline GameResult AtSpeed(GameResult r, int speed) {
  r.speed = speed;
  return r;
}

}  // namespace flipline::testing

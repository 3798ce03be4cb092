#include "platform/scores/ranking.h"

#include <algorithm>
#include <tuple>

namespace flipline {

bool Better(const GameResult& a, const GameResult& b) {
  auto lost = [](const GameResult& r) { return r.outcome == Outcome::kWon ? 0 : 1; };
  // Compared in the order of the rules, smaller first: where more is
  // better, b's value stands on a's side (no value negated, so none
  // overflows).
  return std::make_tuple(lost(a), b.wave, b.speed, b.level, b.exp, a.deaths, a.played_ms, a.date) <
         std::make_tuple(lost(b), a.wave, a.speed, a.level, a.exp, b.deaths, b.played_ms, b.date);
}

void Rank(std::vector<GameResult>& games) { std::stable_sort(games.begin(), games.end(), Better); }

}  // namespace flipline

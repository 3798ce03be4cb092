// The game's random generator on the side: to foresee the draws a rule will
// make, and to find a generator state that gives the draws a case needs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "flow/game_content.h"
#include "state/state.h"

namespace flipline::testing {

// Draws from a generator started at `state`, as the game's would go.
class Draws {
 public:
  explicit Draws(std::uint32_t state) { Scratch().rng = state; }
  int operator()(int n) { return R(Scratch(), n); }
  int Raw() { return Rand(Scratch()); }
  std::uint32_t state() const { return Scratch().rng; }

 private:
  static Game& Scratch() {
    static std::unique_ptr<Game> g = NewGame(0, nullptr, GameContent());
    return *g;
  }
};

// The first generator state whose next draws satisfy `wanted`.
template <typename Wanted>
std::uint32_t StateWhere(Wanted wanted) {
  for (std::uint32_t s = 1; s < 20'000'000; ++s) {
    Draws draw(s);
    if (wanted(draw)) return s;
  }
  ADD_FAILURE() << "no generator state gives the wanted draws";
  return 0;
}

}  // namespace flipline::testing

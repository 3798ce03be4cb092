// The game's random generator on the side: to foresee the draws a rule will
// make, and to find a generator state that gives the draws a case needs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "flow/game_content.h"
#include "state/state.h"

namespace flipline::testing {

// Draws from a generator started at `state`, as the game's would go: each
// call draws through the game's own R on a scratch game.
class Draws {
 public:
  explicit Draws(std::uint32_t state) : state_(state) {}
  int operator()(int n) {
    return Draw([n](Game& g) { return R(g, n); });
  }
  int Raw() {
    return Draw([](Game& g) { return Rand(g); });
  }
  std::uint32_t state() const { return state_; }

 private:
  template <typename How>
  int Draw(How how) {
    Game& g = Scratch();
    g.rng = state_;
    int v = how(g);
    state_ = g.rng;
    return v;
  }
  static Game& Scratch() {
    static std::unique_ptr<Game> g = NewGame(0, nullptr, GameContent());
    return *g;
  }
  std::uint32_t state_;
};

// The generator state `n` draws after `state`.
inline std::uint32_t After(std::uint32_t state, int n) {
  Draws d(state);
  for (int k = 0; k < n; ++k) d.Raw();
  return d.state();
}

// The generator state whose draw after `skip` others gives v (0 to 32767).
// The generator steps state * 214013 + 2531011; a step back multiplies by
// the inverse of 214013 modulo 2^32.
inline std::uint32_t StateGiving(int v, int skip = 0) {
  constexpr std::uint32_t kStepBack = [] {
    std::uint32_t x = 214013u;  // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 5; ++i) x *= 2u - 214013u * x;
    return x;
  }();
  static_assert(214013u * kStepBack == 1u);
  std::uint32_t s = static_cast<std::uint32_t>(v) << 16;  // the state right after that draw
  for (int i = 0; i <= skip; ++i) s = (s - 2531011u) * kStepBack;
  return s;
}

// The first generator state from `from` on whose next draws satisfy `wanted`.
template <typename Wanted>
std::uint32_t StateWhere(Wanted wanted, std::uint32_t from = 1) {
  for (std::uint32_t s = from; s < from + 50'000'000; ++s) {
    Draws draw(s);
    if (wanted(draw)) return s;
  }
  ADD_FAILURE() << "no generator state gives the wanted draws";
  return 0;
}

}  // namespace flipline::testing

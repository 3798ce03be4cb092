/*
 * Creates a game and runs its random generator and entity table. NewGame seeds rng and marks every
 * water-drop slot empty. Append and NewRecord grow the table at br, while dirty records how far
 * ClearTable must zero it.
 */
#include "state/state.h"

#include <algorithm>

namespace flipline {

std::unique_ptr<Game> NewGame(std::uint32_t seed, Io* io, const Content& content) {
  auto g = std::make_unique<Game>();
  g->rng = seed;
  g->io = io;
  g->content = &content;
  for (auto& drop : g->I) drop[0] = drop[1] = -1;
  return g;
}

int Rand(Game& g) {
  g.rng = g.rng * 214013u + 2531011u;
  return static_cast<int>((g.rng >> 16) & 32767u);
}

int Append(Game& g) {
  if (g.br >= kEntityCapacity - 1) return -1;
  ++g.br;
  // dirty only grows between clears, so a clear after appends up to br 41 zeroes records 0..41 and
  // leaves the rest of the 100001, still zero, untouched.
  g.dirty = std::max(g.dirty, g.br);
  return g.br;
}

Entity* NewRecord(Game& g, int kind, float x, float y) {
  int k = Append(g);
  if (k < 0) return nullptr;
  Entity& e = g.B[k];
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.live = 1;
  return &e;
}

void ClearTable(Game& g) {
  // Records above the highest one ever appended are still zero.
  if (g.dirty >= 0) std::fill(g.B.begin(), g.B.begin() + g.dirty + 1, Entity{});
  g.dirty = -1;
  g.bl = 0;
  g.br = -1;
}

}  // namespace flipline

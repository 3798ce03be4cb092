// Sets of screen cells, to say which cells a drawing call wrote: fill the
// screen with 'x', make the call, and read which cells are 'x' no longer.
#pragma once
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "state/state.h"
#include "world/render.h"

namespace flipline::testing {

using CellSet = std::set<std::pair<int, int>>;  // (row, console column)

// `width` console columns of a row from `col`.
inline CellSet Span(int row, int col, int width) {
  CellSet s;
  for (int c = col; c < col + width; ++c) s.insert({row, c});
  return s;
}

inline CellSet Join(std::initializer_list<CellSet> parts) {
  CellSet all;
  for (const auto& p : parts) all.insert(p.begin(), p.end());
  return all;
}

// Every cell 'x', so that whatever a call writes shows.
inline void FillScreen(Game& g) {
  for (int r = 0; r < kScreenRows; ++r) {
    g.scr.MoveCursor(r, 0);
    g.scr.Write(std::string(kScreenCols, 'x'));
  }
}

// The cells that are no longer 'x'.
inline CellSet Written(const Game& g) {
  CellSet written;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      if (g.scr.At(r, c).ch != U'x') written.insert({r, c});
    }
  }
  return written;
}

// Steps the dead record i on a screen full of 'x' and returns the cells it
// wrote: its erase alone.
inline CellSet ErasedCells(Game& g, int i) {
  FillScreen(g);
  g.B[i].live = 0;
  Map(g, 3, i);
  return Written(g);
}

}  // namespace flipline::testing

// Game coordinates to console cells, and the rows of the ground line.
#pragma once
#include <climits>
#include <cmath>

namespace flipline {

// The ground line is row 20. The figure stands on it at row 18 and hangs
// under it at row 22.
constexpr int kGroundRow = 20;
constexpr int kStandingRow = 18;
constexpr int kHangingRow = 22;

// The one float-to-int conversion of the game: truncation toward zero, defined
// for every input. Values beyond the int range saturate, NaN gives 0.
// Every drawing call converts its position through here, so it is inline.
inline int ToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}
inline int ToInt(float v) { return ToInt(static_cast<double>(v)); }

// The game's rounding: (int)(10 * x + 5) / 10, the product in single precision.
inline int ti(float x) {
  float v = 10.0f * x + 5.0f;
  return ToInt(v) / 10;
}

struct CellPos {
  int row;
  int col;
};

// The console cell of a game position: rows are lines, a column unit is two
// console columns. The result may lie outside the screen; the screen refuses it.
inline CellPos SetposCell(float row, float column) {
  int q = ti(4.0f * column);
  return {ti(row), q / 2};
}

}  // namespace flipline

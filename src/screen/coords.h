// Game coordinates to console cells, and the colour codes.
#pragma once
#include <cstdint>

namespace flipline {

// The one float-to-int conversion of the game: truncation toward zero, defined
// for every input. Values beyond the int range saturate, NaN gives 0.
int ToInt(float v);
int ToInt(double v);

// The game's rounding: (int)(10 * x + 5) / 10, the product in single precision.
int ti(float x);

struct CellPos {
  int row;
  int col;
};

// The console cell of a game position: rows are lines, a column unit is two
// console columns. The result may lie outside the screen; the screen refuses it.
CellPos SetposCell(float row, float column);

// Console attribute of colour code 0..14; -1 for any other code.
int ColorAttr(int code);

}  // namespace flipline

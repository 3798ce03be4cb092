/*
 * Draws the ground line and blanks over sprite cells, putting "=" back wherever a blank lands on
 * the ground row.
 */
#include "world/ground.h"

#include "console/console.h"
#include "screen/coords.h"

namespace flipline {

void GroundLine(Game& g) {
  Setpos(g, kGroundRow, 0);
  Color(g, ColorCode::kWhite);
  OutRepeat(g, "=", 60);
}

void Blank(Game& g, float row, float column, int width, bool ground) {
  Setpos(g, row, column);
  OutRepeat(g, ground ? "=" : " ", width);
}

// The row is rounded with ti before it is compared with the ground row.
void GroundBlank(Game& g, float row, float column, int width) { Blank(g, row, column, width, ti(row) == kGroundRow); }

void BlankBox(Game& g, float row, float column) {
  int r = ti(row);
  // The cap cell above lies on the ground when the box row is one past it, and the cap cell below
  // when it is one short.
  Blank(g, row - 1, column, 2, r == kGroundRow + 1);
  Blank(g, row + 1, column, 2, r == kGroundRow - 1);
  Blank(g, row, column - 1, 6, r == kGroundRow);
}

void DrawBox(Game& g, float row, float column, std::string_view label) {
  OutAt(g, row - 1, column, "︹");
  OutAt(g, row + 1, column, "︺");
  OutAt(g, row, column - 1, label);
}

void EraseWaterDrop(Game& g, const int (&drop)[2]) {
  OutAt(g, static_cast<float>(drop[0]), static_cast<float>(drop[1]), drop[0] == kGroundRow ? "===" : "   ");
}

}  // namespace flipline

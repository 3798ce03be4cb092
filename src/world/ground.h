// The ground line on row 20, and the blanks that give it back where a
// sprite stood on it.
#pragma once
#include <string_view>

namespace flipline {

struct Game;

// 60 "=" from row 20, column 0, in colour 0.
void GroundLine(Game& g);
// `width` console columns at (row, column): "=" when `ground`, else blanks.
void Blank(Game& g, float row, float column, int width, bool ground);
// A blank that repairs the ground line: "=" when the row rounds to 20.
void GroundBlank(Game& g, float row, float column, int width);

// The three-row box of floaters and items around (row, column): a cap above,
// the six-column label row, a cap below. Its blank tests the box's own row,
// so the cap cells give back the ground when the box sits just off it.
void BlankBox(Game& g, float row, float column);
void DrawBox(Game& g, float row, float column, std::string_view label);

// A water drop of the ring I (row, column) wiped from the screen: three
// console columns from its cell, "===" on the ground row, else blanks.
void EraseWaterDrop(Game& g, const int (&drop)[2]);

}  // namespace flipline

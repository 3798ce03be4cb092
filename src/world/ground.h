// The ground line on row 20, and the blanks that give it back where a
// sprite stood on it.
#pragma once

namespace flipline {

struct Game;

// 60 "=" from row 20, column 0, in colour 0.
void GroundLine(Game& g);
// `width` console columns at (row, column): "=" when `ground`, else blanks.
void Blank(Game& g, float row, float column, int width, bool ground);
// A blank that repairs the ground line: "=" when the row rounds to 20.
void GroundBlank(Game& g, float row, float column, int width);

}  // namespace flipline

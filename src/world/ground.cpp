#include "world/ground.h"

#include "console/console.h"
#include "screen/coords.h"

namespace flipline {

void GroundLine(Game& g) {
  Setpos(g, 20, 0);
  Color(g, 0);
  OutRepeat(g, "=", 60);
}

void Blank(Game& g, float row, float column, int width, bool ground) {
  Setpos(g, row, column);
  OutRepeat(g, ground ? "=" : " ", width);
}

void GroundBlank(Game& g, float row, float column, int width) {
  Blank(g, row, column, width, ti(row) == 20);
}

}  // namespace flipline

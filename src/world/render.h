// The renderer: every drawing of the game goes through Map.
#pragma once

namespace flipline {

struct Game;

namespace map_modes {

enum MapMode : int {
  kEraseScene = -1,  // erase the boss, the player and the effects around them
  kDrawScene = 0,    // draw them; arg is the player figure's look (FigureLook)
  kStepAndTest = 1,  // erase, step and draw record arg of B, then its collision test
  kStep = 3,         // the same without the collision test
};

}  // namespace map_modes

using MapMode = map_modes::MapMode;

namespace figure_looks {

// What kDrawScene's arg tells the figure's drawing. Only the hurt look has a
// colour of its own; the warp's draw passes a number of its own that looks
// plain.
enum FigureLook : int {
  kPlainFigure = 0,
  kHurtFigure = 1,
  kWarpedFigure = 3,
};

}  // namespace figure_looks

using FigureLook = figure_looks::FigureLook;

// Every mode ends with the frame: colour 0, and the table reset once its
// window is empty. Any other mode does only the frame.
void Map(Game& g, int mode, int arg);

}  // namespace flipline

// NorGuai: the four monster patterns, each a timetable of the wave's ticks.
#pragma once

namespace flipline {

struct Game;

// Creates what pattern `pattern` (1 to 4) lists for wave tick t.
void NorGuai(Game& g, int pattern, int t);

}  // namespace flipline

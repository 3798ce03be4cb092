// A game's set-up and its screen as text, the same for the headless runner
// and the live games: the --set arguments applied, the sets the start of
// the game undoes, the screen as --print screen shows it.
#pragma once
#include <string>
#include <vector>

namespace flipline {

struct Game;

// Applies --set NAME=VALUE arguments to the game, in order; false with error
// set for a bad form, an unknown name or a value outside the field's range.
bool ApplySets(Game& g, const std::vector<std::string>& sets, std::string& error);

// For a game whose sets are applied and whose first attempt is about to
// start: one line for each set that the start of the attempt or of the first
// wave undoes ("--set T=5 is undone: the start of the attempt sets T anew").
std::vector<std::string> UndoneSets(const Game& g, const std::vector<std::string>& sets);

// The screen as --print screen shows it: a line "--- screen", then each row.
std::string ScreenText(const Game& g);

}  // namespace flipline

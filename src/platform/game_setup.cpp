/*
 * Set-up helpers shared by the runners: applies --set arguments through the field table, reports
 * the sets the game's start overwrites, and gives the screen rows as text.
 */
#include "platform/game_setup.h"

#include <string_view>

#include "platform/script/command_line.h"
#include "state/fields.h"
#include "state/state.h"

namespace flipline {

bool ApplySets(Game& g, const std::vector<std::string>& sets, std::string& error) {
  for (const std::string& set : sets) {
    // The first bad set stops the loop, and the sets before it stay applied to the game.
    if (!CheckSet(set, error)) return false;
    // CheckSet has taken the name and the value: both steps succeed.
    auto eq = set.find('=');
    FieldRef f;
    FindField(g, std::string_view(set).substr(0, eq), f);
    SetField(f, std::string_view(set).substr(eq + 1));
  }
  return true;
}

std::vector<std::string> UndoneSets(const Game& g, const std::vector<std::string>& sets) {
  std::vector<std::string> lines;
  for (const std::string& set : sets) {
    std::string name = set.substr(0, set.find('='));
    // An empty answer gives no line. A set with no '=' takes its whole text as the name.
    std::string by = StartSetsAnew(g, name);
    if (!by.empty()) lines.push_back("--set " + set + " is undone: " + by + " sets " + name + " anew");
  }
  return lines;
}

std::string ScreenText(const Game& g) {
  std::string text = "--- screen\n";
  for (int r = 0; r < kScreenRows; ++r) text += g.scr.RowText(r) + "\n";
  return text;
}

}  // namespace flipline

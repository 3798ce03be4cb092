// The game's globals by name, for the headless runner's --set, --trace and
// --print state.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

struct Game;

struct FieldRef {
  enum Type { kInt, kFloat } type = kInt;
  void* ptr = nullptr;
  // Values this field may take without sending an index outside its array.
  long min = -2147483648L;
  long max = 2147483647L;
};

// A scalar global by its name ("X", "Win"), or an array element ("Ll[0]",
// "Bgo1[1]", "I[3][0]", "Bway[7][1]"). False for an unknown name or index.
bool FindField(Game& g, std::string_view name, FieldRef& out);

// Every scalar global, in the order of the state listing.
const std::vector<std::string_view>& ScalarNames();

// Ints in decimal, floats with %.9g.
std::string FormatField(const FieldRef& f);
// The value of a named field as FormatField writes it; empty for an unknown name.
std::string FieldValue(const Game& g, std::string_view name);
// Parses and stores value; false (and nothing stored) when it is not a number
// of the field's type or lies outside the field's range.
bool SetField(const FieldRef& f, std::string_view value);

}  // namespace flipline

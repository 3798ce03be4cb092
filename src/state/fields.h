// The game's globals by name, for the headless runner's --set, --trace and
// --print state: what each name stands for, the values it may be set to, and
// whether the start of an attempt or of a wave sets it anew.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

struct Game;

struct FieldRef {
  enum Type { kInt, kFloat } type = kInt;
  void* ptr = nullptr;  // null when looked up without a game
  // The values an int field may be set to: the values the game can reach or
  // that make sense to it (a count is never negative, an index stays inside
  // its array, Win is one of the seven waves). A float field takes any value.
  long min = -2147483648L;
  long max = 2147483647L;
};

// A scalar global by its name ("X", "Win"), or an array element ("Ll[0]",
// "Bgo1[1]", "I[3][0]", "Bway[7][1]"). False for an unknown name or index.
bool FindField(Game& g, std::string_view name, FieldRef& out);
// The same without a game: the type and the range, with a null ptr.
bool LookUpField(std::string_view name, FieldRef& out);

// Every scalar global, in the order of the state listing.
const std::vector<std::string_view>& ScalarNames();
// Every name in brief: the scalars, then each array with its indices
// ("X Y ... br Ll[0..3] ... Bway[0..1007][0..1]").
std::string FieldNames();
// The indices of the array that `name` starts with ("Ll[0..3]" for "Ll[4]"),
// or empty when it starts with no array's name and a bracket.
std::string ArrayForm(std::string_view name);

// Ints in decimal, floats with 9 significant digits (as "%.9g" in the C
// locale), whatever the locale.
std::string FormatField(const FieldRef& f);
// The value of a named field as FormatField writes it; empty for an unknown name.
std::string FieldValue(const Game& g, std::string_view name);
// How a value fits a field: a whole number inside an int field's range, or
// for a float field a number (ReadFloat in state/numbers.h) that a float can
// hold. Nothing else around it, not even a blank.
enum class FieldFit {
  kFits,
  kNotANumber,  // not a number of the field's type
  kOutOfRange,  // a whole number outside the int field's range, or a number past a float's
};
FieldFit FitOf(const FieldRef& f, std::string_view value);
// Whether value fits the field.
bool FieldTakes(const FieldRef& f, std::string_view value);
// Parses and stores value; false (and nothing stored) when it does not fit.
bool SetField(const FieldRef& f, std::string_view value);
// What the field takes, for a message, with both ends of an int field's
// range: "a whole number from 0 to 6", "a whole number from 0 to
// 2147483647", "a number".
std::string FieldValues(const FieldRef& f);

// For a game about to start its first attempt: which start sets the field
// anew, so that a value set before it is lost ("the start of the attempt",
// "the start of wave 1 (a boss wave's first try: D=0)"); empty when the value
// stays, and for an unknown name. Win and D of the game decide what the first
// wave's start does.
std::string StartSetsAnew(const Game& g, std::string_view name);

}  // namespace flipline

// The one question asked of the terminal database before the terminal
// itself is touched: can a terminal of this type (TERM) move its cursor?
// flipline asks the terminal everything else at start-up; a terminal that
// cannot place its cursor (TERM=dumb, a printing terminal) cannot show the
// game at all, and is told so before it gets a single escape code.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

enum class CursorAddressing { kYes, kNo, kUnknown };

// Where compiled terminfo entries are looked for, in order, as ncurses looks:
// $TERMINFO, ~/.terminfo, each of $TERMINFO_DIRS (an empty one standing for
// the system's folders), then the system's folders. Any argument may be null.
std::vector<std::string> TerminfoDirs(const char* terminfo, const char* home, const char* terminfo_dirs);

// What the first entry found for term says of its cursor_address (cup):
// kUnknown when no entry is found, for a name that could leave the folders
// (a '/' in it, "..", ".") and for an entry that is no compiled terminfo.
CursorAddressing CursorAddressingOf(std::string_view term, const std::vector<std::string>& dirs);

// Empty when the terminal may be tried; else why it cannot show the game,
// for a message. "dumb" cannot, whatever the database says; an unset or
// unknown TERM may (the terminal is asked at start-up).
std::string TerminalCannotPlay(const char* term, const std::vector<std::string>& dirs);

}  // namespace flipline

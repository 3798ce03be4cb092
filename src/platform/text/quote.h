// Pieces of files and of the command line, quoted in messages: whatever a
// file or an argument holds, a message that quotes it is one short line of
// plain text that a terminal shows as text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace flipline {

// The most characters of a piece that a message shows.
constexpr std::size_t kMostQuotedChars = 80;

// s as a message shows it: every control character (C0, DEL, the C1 range)
// and every byte that is not part of valid UTF-8 as '?', at most
// kMostQuotedChars characters, then "..." when s is longer.
std::string Printable(std::string_view s);

// s as Printable shows it, but at most `most` characters with the middle
// left out ("/home/a/.../flipline/scores.txt"): for a path, whose end names
// the file. The start keeps a third of what is shown, the end the rest.
std::string PrintableShortened(std::string_view s, std::size_t most);

// The same between single quotes: 'like this'.
std::string Quoted(std::string_view s);

}  // namespace flipline

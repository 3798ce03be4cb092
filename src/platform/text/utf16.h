// Files of text saved as UTF-16: on Windows, PowerShell 5.1's `>` and
// Notepad's "Unicode" save a key script or a copy of the scores file that way,
// with a byte-order mark first. Their text is read as the UTF-8 it is in
// UTF-16, on every system alike: a key script written on Windows plays
// anywhere, and a scores file saved so keeps its games.
#pragma once
#include <string>

namespace flipline {

enum class Utf16Text {
  kNone,       // no UTF-16 byte-order mark: text is left as it is
  kConverted,  // text was UTF-16 and is now its UTF-8, without the mark
  kBroken,     // it has the mark but is no UTF-16 after it (why says where)
};

// Looks for a UTF-16 byte-order mark (FF FE little-endian, FE FF
// big-endian) at the start of text, which no UTF-8 text begins with, and
// converts what follows it.
Utf16Text FromUtf16(std::string& text, std::string& why);

}  // namespace flipline

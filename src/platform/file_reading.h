// Reading a file the game is given (a key script, a terminfo entry): what
// the shared part asks of the system it runs on, which each front end gives
// (the POSIX one in posix/files.cpp).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace flipline {

enum class FileRead { kRead, kMissing, kFailed };

// Reads the file at path, a name on the command line or one the game made
// up: only a regular file is read, never waited on (a FIFO in its place),
// and at most `most` bytes of it; a larger one is "larger than `most` bytes,
// more than any <what>". kMissing when there is no such file, kFailed
// otherwise; in both, why says what is wrong.
FileRead ReadFileText(const std::string& path, std::size_t most, std::string_view what, std::string& text,
                      std::string& why);

// ReadFileText for text a person may have saved (a key script): one saved
// as UTF-16 with its byte-order mark comes as its UTF-8 (text/utf16.h), and
// one that is no UTF-16 after its mark is kFailed with why.
FileRead ReadTextFile(const std::string& path, std::size_t most, std::string_view what, std::string& text,
                      std::string& why);

}  // namespace flipline

// Reading the files the game is given or keeps, on Windows (and so
// ReadFileText, which the shared part declares): names in UTF-8, opened by
// their UTF-16 form; only a file on disk is read, never a pipe or a device
// waited on, and never more of it than any file of its kind could hold.
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_reading.h"

namespace flipline {

// Reads the file open as handle, which stays the caller's: only a file on
// disk of at most `most` bytes (a larger one is "larger than `most` bytes,
// more than any <what>"). kFailed with why otherwise.
FileRead ReadOpenFile(HANDLE handle, std::size_t most, std::string_view what, std::string& text, std::string& why);

// Whether an error of CreateFileW means there is no such file.
bool MissingFileError(DWORD error);

}  // namespace flipline

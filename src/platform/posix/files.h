// Reading the files the game is given or keeps, on a POSIX system (and so
// ReadFileText, which the shared part declares): only a regular file is
// read, never waited on, and never more of it than any file of its kind
// could hold.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_reading.h"

namespace flipline {

// Reads name (relative to the folder open as dir, or to the working folder
// with AT_FDCWD), opened with O_RDONLY, O_NONBLOCK (a FIFO in its place is
// not waited on), O_CLOEXEC, O_NOCTTY and `flags` (O_NOFOLLOW, say). Only a
// regular file of at most `most` bytes is read; a larger one is "larger than
// `most` bytes, more than any <what>". kMissing when there is no such file,
// kFailed otherwise; in both, why says what is wrong.
FileRead ReadRegularFile(int dir, const char* name, int flags, std::size_t most, std::string_view what,
                         std::string& text, std::string& why);

// What a file that is not a regular file is, for a message: "a FIFO", "a
// character device", ...
std::string KindOfFile(mode_t mode);

// Why opening name in dir with O_NOFOLLOW failed, from errno: a symbolic
// link is named as one (kLinkNotFollowed), anything else by its error.
inline constexpr std::string_view kLinkNotFollowed = "it is a symbolic link, which flipline does not follow";
std::string WhyNotOpened(int dir, const char* name);

}  // namespace flipline

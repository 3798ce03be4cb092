/*
 * Reads a whole file into a string with checks that keep the read from blocking or growing past a
 * limit. ReadRegularFile opens the name without waiting, uses fstat on the open descriptor to
 * refuse directories, other non-regular files and files already over `most`, then reads to the end
 * while holding the same limit. ReadFileText is that call from the working folder with no extra
 * flags. KindOfFile and WhyNotOpened word the reasons put in `why`.
 */
#include "platform/posix/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace flipline {

FileRead ReadRegularFile(int dir, const char* name, int flags, std::size_t most, std::string_view what,
                         std::string& text, std::string& why) {
  int fd = openat(dir, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags);
  if (fd < 0) {
    bool missing = errno == ENOENT;
    // errno from openat is read here before anything else can change it; with O_NOFOLLOW a name
    // that is a link gets its own message.
    why = (flags & O_NOFOLLOW) != 0 ? WhyNotOpened(dir, name) : std::strerror(errno);
    return missing ? FileRead::kMissing : FileRead::kFailed;
  }
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  const std::string too_large =
      "it is larger than " + std::to_string(most) + " bytes, more than any " + std::string(what);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    return FileRead::kFailed;
  }
  // Opening a directory read-only succeeds, so it is caught here and named by EISDIR's message.
  if (S_ISDIR(st.st_mode)) {
    why = std::strerror(EISDIR);
    return FileRead::kFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "it is " + KindOfFile(st.st_mode) + ", not a file";
    return FileRead::kFailed;
  }
  // With most = 1000, a 1001-byte file is refused here without a byte read.
  if (static_cast<std::uintmax_t>(st.st_size) > most) {
    why = too_large;
    return FileRead::kFailed;
  }
  text.clear();
  text.reserve(static_cast<std::size_t>(st.st_size));
  // The size may have changed since (or be 0, as /proc gives it): the limit
  // holds for what is read.
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return FileRead::kFailed;
    }
    if (n == 0) return FileRead::kRead;
    // With most = 100, 90 bytes held and 20 more read, 110 > 100 fails; `text` keeps the 90.
    if (text.size() + static_cast<std::size_t>(n) > most) {
      why = too_large;
      return FileRead::kFailed;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
}

FileRead ReadFileText(const std::string& path, std::size_t most, std::string_view what, std::string& text,
                      std::string& why) {
  return ReadRegularFile(AT_FDCWD, path.c_str(), 0, most, what, text, why);
}

std::string KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::string WhyNotOpened(int dir, const char* name) {
  // fstatat may change errno, so open's error is saved and put back for the caller.
  int error = errno;
  // O_NOFOLLOW says ELOOP where the name is a link (ENOTDIR with O_DIRECTORY).
  struct stat st {};
  bool link =
      (error == ELOOP || error == ENOTDIR) && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
  errno = error;
  return link ? std::string(kLinkNotFollowed) : std::strerror(error);
}

}  // namespace flipline

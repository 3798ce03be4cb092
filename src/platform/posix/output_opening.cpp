// Opening the outputs of a game on a POSIX system: what OpenOutputs
// (live/outputs.h) asks of it. A file is known by its device and inode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/live/outputs.h"

namespace flipline {

namespace {

FileIdentity IdentityOfStat(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class PosixPendingOutput : public PendingOutput {
 public:
  PosixPendingOutput(std::string path, int fd, bool made, const struct stat& st)
      : path_(std::move(path)), fd_(fd), made_(made), st_(st) {}
  ~PosixPendingOutput() override {
    if (fd_ >= 0) close(fd_);
    if (made_) unlink(path_.c_str());
  }
  PosixPendingOutput(const PosixPendingOutput&) = delete;
  PosixPendingOutput& operator=(const PosixPendingOutput&) = delete;

  FileIdentity identity() const override { return IdentityOfStat(st_); }
  bool device() const override { return S_ISCHR(st_.st_mode); }

  bool Empty(std::string& why) override {
    if (S_ISREG(st_.st_mode) && ftruncate(fd_, 0) != 0) {
      why = std::strerror(errno);
      return false;
    }
    return true;
  }

  std::FILE* TakeStream(std::string& why) override {
    std::FILE* stream = fdopen(fd_, "w");
    if (stream == nullptr) {
      why = std::strerror(errno);
      return nullptr;
    }
    fd_ = -1;
    made_ = false;
    return stream;
  }

 private:
  std::string path_;
  int fd_;
  bool made_;  // the file did not exist before
  struct stat st_;
};

// Opens path for writing without emptying it yet; made tells whether the
// file is new. The open never waits: a FIFO that nothing reads would hold
// it until a reader came, before the game and without a word, so it fails
// with ENXIO instead. Writes wait as ever once it is open.
int OpenUnemptied(const std::string& path, bool& made) {
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  made = false;
  int fd = open(path.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) {
    fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      made = true;
    } else if (errno == EEXIST) {
      // A link to a file yet to be made, or a file made meanwhile.
      fd = open(path.c_str(), kFlags | O_CREAT, 0666);
    }
  }
  if (fd < 0) return fd;
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    int error = errno;
    close(fd);
    if (made) unlink(path.c_str());
    made = false;
    errno = error;
    return -1;
  }
  return fd;
}

// Why path cannot be opened, errno being what open said.
std::string WhyNotOpened(const std::string& path) {
  int error = errno;
  struct stat st {};
  if (error == ENXIO && stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    return "it is a FIFO that nothing reads from (start its reader first)";
  }
  return std::strerror(error);
}

}  // namespace

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  identity = IdentityOfStat(st);
  return true;
}

std::unique_ptr<PendingOutput> OpenPendingOutput(const std::string& path, std::string& why) {
  bool made = false;
  int fd = OpenUnemptied(path, made);
  struct stat st {};
  if (fd < 0) {
    why = WhyNotOpened(path);
    return nullptr;
  }
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    close(fd);
    if (made) unlink(path.c_str());
    return nullptr;
  }
  return std::make_unique<PosixPendingOutput>(path, fd, made, st);
}

}  // namespace flipline

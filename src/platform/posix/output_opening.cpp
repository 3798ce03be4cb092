// Opening the outputs of a game on a POSIX system: what OpenOutputs
// (terminal/outputs.h) asks of it. A file is known by its device and inode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/terminal/outputs.h"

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
// file is new.
int OpenUnemptied(const std::string& path, bool& made) {
  made = false;
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0 || errno != ENOENT) return fd;
  fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd >= 0) {
    made = true;
    return fd;
  }
  // A link to a file yet to be made, or a file made meanwhile.
  if (errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  return fd;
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
  if (fd < 0 || fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    if (fd >= 0) close(fd);
    if (made) unlink(path.c_str());
    return nullptr;
  }
  return std::make_unique<PosixPendingOutput>(path, fd, made, st);
}

}  // namespace flipline

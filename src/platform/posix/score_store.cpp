#include "platform/posix/score_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>

#include "platform/exit_status.h"
#include "platform/posix/files.h"
#include "platform/text/quote.h"

namespace flipline {

namespace {

constexpr const char* kScoresName = "scores.txt";
constexpr const char* kNewName = "scores.txt.new";
constexpr const char* kLockName = "scores.lock";

// The new scores file goes to disk in blocks of this size.
constexpr std::size_t kWriteBlock = 4096;

// Every file of the folder is opened so: never through a symbolic link (a
// link placed there would make or open its target outside the folder),
// never left open in a child, never as a controlling terminal.
constexpr int kOwnFile = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

std::string Why() { return std::strerror(errno); }

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Closes a descriptor on every way out.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// mkdir -p, new directories readable by their owner only (as the XDG rules
// ask of the state directory).
bool MakeDirs(const std::string& dir, std::string& why) {
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = dir.find('/', slash + 1);
    std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make " + Printable(part) + ": " + Why();
      return false;
    }
  }
  return true;
}

// The folder itself: every file of it is reached from this descriptor. The
// folder may be a link (a player's state kept elsewhere, by a dotfiles
// manager): it is the player's own, and followed.
int OpenFolder(const std::string& dir, std::string& why) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) why = "its folder: " + Why();
  return fd;
}

// Renames from to to in dir unless to exists; false with errno EEXIST if it
// does.
bool RenameNoReplace(int dir, const std::string& from, const std::string& to) {
  if (renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: under the lock nobody else makes the
  // name meanwhile.
  struct stat st {};
  if (fstatat(dir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}

// Moves a scores file that cannot be read out of the way (a link is moved
// itself, not what it points to), under a name of its own that nothing
// overwrites: scores.txt.damaged-<UTC time>, then -2, -3...
bool SetAside(int dir, std::string& aside, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  char stamp[32] = "unknown";
  if (gmtime_r(&now, &tm) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string base = std::string(kScoresName) + ".damaged-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(dir, kScoresName, aside)) return true;
    if (errno != EEXIST) {
      why = Why();
      return false;
    }
  }
  why = "too many records set aside already";
  return false;
}

// Waits for the lock up to kLockWaitMs; another game may be saving.
bool WaitForLock(int fd, std::string& why) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = "cannot lock it: " + Why();
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      why = LockHeldTooLong();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The lock, a regular file of the folder: a FIFO, a device or a directory
// in its place is no lock (and is not waited on).
int OpenLock(int dir, std::string& why) {
  const std::string name = std::string("the lock ") + kLockName;
  int fd = openat(dir, kLockName, O_RDWR | O_CREAT | O_NONBLOCK | kOwnFile, 0644);
  if (fd < 0) {
    std::string reason = WhyNotOpened(dir, kLockName);
    why = reason == kLinkNotFollowed ? name + " is a symbolic link, which flipline does not follow"
                                     : "cannot open " + name + ": " + reason;
    return -1;
  }
  Fd lock(fd);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = "cannot open " + name + ": " + Why();
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = name + " is " + KindOfFile(st.st_mode) + ", not a file";
    return -1;
  }
  lock.fd = -1;
  return fd;
}

std::string Join(const std::string& dir, const char* name) { return dir + "/" + name; }

// The folder's files through POSIX calls, every one opened from the
// folder's descriptor.
class PosixScoresFiles : public ScoresPort {
 public:
  explicit PosixScoresFiles(const std::string& dir) : dir_(dir) {}

  std::string Name() const override { return Join(dir_, kScoresName); }

  bool Lock(std::string& why) override {
    if (!MakeDirs(dir_, why)) return false;
    folder_.fd = OpenFolder(dir_, why);
    if (folder_.fd < 0) return false;
    lock_.fd = OpenLock(folder_.fd, why);
    if (lock_.fd < 0) return false;
    if (!WaitForLock(lock_.fd, why)) {
      why = std::string("the lock ") + kLockName + ": " + why;
      return false;
    }
    return true;
  }

  LoadedScores::Status Read(std::size_t most, std::string& text, std::string& problem) override {
    using Status = LoadedScores::Status;
    if (folder_.fd < 0) {
      folder_.fd = OpenFolder(dir_, problem);
      if (folder_.fd < 0) return errno == ENOENT ? Status::kNone : Status::kNoFolder;
    }
    // A link, a FIFO or a directory in the scores file's place is not read
    // (nor waited on), and neither is a file larger than any.
    switch (ReadRegularFile(folder_.fd, kScoresName, O_NOFOLLOW, most, "record", text, problem)) {
      case FileRead::kMissing: return Status::kNone;
      case FileRead::kFailed: return Status::kUnreadable;
      case FileRead::kRead: break;
    }
    return Status::kRead;
  }

  bool SetAside(std::string& aside, std::string& why) override { return flipline::SetAside(folder_.fd, aside, why); }

  bool Write(const std::string& text, const std::function<void()>& wrote_block, std::string& why) override {
    // A scores.txt.new left by a writer that was killed is no one's now.
    if (unlinkat(folder_.fd, kNewName, 0) != 0 && errno != ENOENT) {
      why = "cannot remove " + fresh_ + ": " + Why();
      return false;
    }
    out_.fd = openat(folder_.fd, kNewName, O_WRONLY | O_CREAT | O_EXCL | kOwnFile, 0644);
    if (out_.fd < 0) {
      why = "cannot make " + fresh_ + ": " + WhyNotOpened(folder_.fd, kNewName);
      return false;
    }
    for (std::size_t done = 0; done < text.size();) {
      ssize_t n = write(out_.fd, text.data() + done, std::min(kWriteBlock, text.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = ENOSPC;
        return Failed("cannot write " + fresh_, why);
      }
      done += static_cast<std::size_t>(n);
      wrote_block();
    }
    return true;
  }

  bool Flush(std::string& why) override {
    if (fsync(out_.fd) != 0) return Failed("cannot flush " + fresh_, why);
    int fd = out_.fd;
    out_.fd = -1;
    if (close(fd) != 0) return Failed("cannot close " + fresh_, why);
    return true;
  }

  Replaced Replace(std::string& why) override {
    // A link in place of the scores file is replaced itself, its target
    // untouched.
    if (renameat(folder_.fd, kNewName, folder_.fd, kScoresName) != 0) {
      Failed("cannot rename " + fresh_, why);
      return Replaced::kFailed;
    }
    return Replaced::kDone;
  }

  // The rename itself on disk.
  void Settle() override { fsync(folder_.fd); }

 private:
  // why is what failed with errno's reason; the new file is removed.
  bool Failed(const std::string& what, std::string& why) {
    why = what + ": " + Why();
    unlinkat(folder_.fd, kNewName, 0);
    return false;
  }

  std::string dir_;
  const std::string fresh_ = kNewName;
  Fd folder_{-1};
  Fd lock_{-1};
  Fd out_{-1};
};

}  // namespace

bool ScoresDir(const char* xdg_state_home, const char* home, std::string& dir, std::string& error) {
  if (Absolute(xdg_state_home)) {
    dir = std::string(xdg_state_home) + "/flipline";
    return true;
  }
  if (Absolute(home)) {
    dir = std::string(home) + "/.local/state/flipline";
    return true;
  }
  error = "neither XDG_STATE_HOME nor HOME is set to an absolute path, so there is no place for the record of games";
  return false;
}

std::unique_ptr<ScoresPort> FolderScoresPort(const std::string& dir) { return std::make_unique<PosixScoresFiles>(dir); }

int ShowScores(const char* xdg_state_home, const char* home, std::FILE* out, std::FILE* err) {
  std::string dir, error;
  if (!ScoresDir(xdg_state_home, home, dir, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return kStatusFailed;
  }
  return ShowFolderScores(dir, out, err);
}

}  // namespace flipline

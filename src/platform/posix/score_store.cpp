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
#include <thread>

#include "platform/exit_status.h"
#include "platform/posix/files.h"
#include "platform/text/quote.h"

namespace flipline {

namespace {

constexpr const char* kRecordName = "scores.txt";
constexpr const char* kNewName = "scores.txt.new";
constexpr const char* kLockName = "scores.lock";

// The new record goes to disk in blocks of this size.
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

// Moves a record that cannot be read out of the way (a link is moved
// itself, not what it points to), under a name of its own that nothing
// overwrites: scores.txt.damaged-<UTC time>, then -2, -3...
bool SetAside(int dir, std::string& aside, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  char stamp[32] = "unknown";
  if (gmtime_r(&now, &tm) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string base = std::string(kRecordName) + ".damaged-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (RenameNoReplace(dir, kRecordName, aside)) return true;
    if (errno != EEXIST) {
      why = Why();
      return false;
    }
  }
  why = "too many records set aside already";
  return false;
}

// Waits for the lock up to kLockWaitMs; another game may be saving.
bool Lock(int fd, std::string& why) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
  for (;;) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      why = "cannot lock it: " + Why();
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      why = "another flipline held it for " + std::to_string(kLockWaitMs / 1000) + " s";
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

ScoreStore::ScoreStore(std::string dir) : dir_(std::move(dir)) {}

std::string ScoreStore::path() const { return Join(dir_, kRecordName); }

ScoreStore::Loaded ScoreStore::Load() const {
  Loaded l;
  Fd dir(OpenFolder(dir_, l.problem));
  if (dir.fd < 0) {
    l.status = errno == ENOENT ? Status::kNone : Status::kNoFolder;
    if (l.status == Status::kNone) l.problem.clear();
    return l;
  }
  return LoadIn(dir.fd);
}

ScoreStore::Loaded ScoreStore::LoadIn(int dir) const {
  Loaded l;
  std::string text;
  // A link, a FIFO or a directory in the record's place is not read (nor
  // waited on), and neither is a file larger than any record.
  switch (ReadRegularFile(dir, kRecordName, O_NOFOLLOW, kMostRecordBytes, "record", text, l.problem)) {
    case FileRead::kMissing:
      l.status = Status::kNone;
      l.problem.clear();
      return l;
    case FileRead::kFailed: l.status = Status::kUnreadable; return l;
    case FileRead::kRead: break;
  }
  return ReadRecordText(text);
}

bool ScoreStore::Add(const GameResult& game, std::string& report) {
  // The folder's path comes from the environment: shown as text. The names
  // of its files are the game's own.
  const std::string record = PrintableShortened(path(), kMostQuotedChars);
  auto fail = [&](const std::string& why) {
    report += "flipline: this game is not kept in " + record + ": " + why + "\n";
    return false;
  };
  std::string why;
  if (!MakeDirs(dir_, why)) return fail(why);
  Fd dir(OpenFolder(dir_, why));
  if (dir.fd < 0) return fail(why);
  Fd lock(OpenLock(dir.fd, why));
  if (lock.fd < 0) return fail(why);
  if (!Lock(lock.fd, why)) return fail(std::string("the lock ") + kLockName + ": " + why);
  if (on_step) on_step(Step::kLocked);

  Loaded old = LoadIn(dir.fd);
  std::string text, why_not;
  auto set_aside = [&](std::string& aside, std::string& why_aside) { return SetAside(dir.fd, aside, why_aside); };
  if (!AddToLoaded(std::move(old), game, record, set_aside, text, report, why_not)) return fail(why_not);

  // A scores.txt.new left by a writer that was killed is no one's now.
  const std::string fresh = kNewName;
  if (unlinkat(dir.fd, kNewName, 0) != 0 && errno != ENOENT) return fail("cannot remove " + fresh + ": " + Why());
  Fd out(openat(dir.fd, kNewName, O_WRONLY | O_CREAT | O_EXCL | kOwnFile, 0644));
  if (out.fd < 0) return fail("cannot make " + fresh + ": " + WhyNotOpened(dir.fd, kNewName));
  auto fail_fresh = [&](const std::string& what) {
    std::string message = what + ": " + Why();
    unlinkat(dir.fd, kNewName, 0);
    return fail(message);
  };
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = write(out.fd, text.data() + done, std::min(kWriteBlock, text.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return fail_fresh("cannot write " + fresh);
    }
    done += static_cast<std::size_t>(n);
    if (on_step) on_step(Step::kWrote);
  }
  if (fsync(out.fd) != 0) return fail_fresh("cannot flush " + fresh);
  int fd = out.fd;
  out.fd = -1;
  if (close(fd) != 0) return fail_fresh("cannot close " + fresh);
  if (on_step) on_step(Step::kFlushed);
  // A link in place of the record is replaced itself, its target untouched.
  if (renameat(dir.fd, kNewName, dir.fd, kRecordName) != 0) return fail_fresh("cannot rename " + fresh);
  if (on_step) on_step(Step::kRenamed);
  // The rename itself on disk; the record is whole either way.
  fsync(dir.fd);
  return true;
}

int ShowScores(const char* xdg_state_home, const char* home, std::FILE* out, std::FILE* err) {
  std::string dir, error;
  if (!ScoresDir(xdg_state_home, home, dir, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return kStatusFailed;
  }
  ScoreStore store(dir);
  return ShowLoaded(store.Load(), store.path(), out, err);
}

}  // namespace flipline

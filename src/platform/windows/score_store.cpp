#include "platform/windows/score_store.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>

#include "platform/exit_status.h"
#include "platform/text/quote.h"
#include "platform/windows/files.h"
#include "platform/windows/wide.h"

namespace flipline {

namespace {

constexpr const char* kScoresName = "scores.txt";
constexpr const char* kNewName = "scores.txt.new";
constexpr const char* kLockName = "scores.lock";

// The new scores file goes to disk in blocks of this size.
constexpr DWORD kWriteBlock = 4096;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes a handle on every way out.
struct Handle {
  HANDLE h = INVALID_HANDLE_VALUE;
  explicit Handle(HANDLE handle) : h(handle) {}
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:\..." or "\\server\share\...": a path that means the same from any
// working folder.
bool Absolute(const char* path) {
  if (path == nullptr) return false;
  const std::string p = path;
  if (p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && IsSeparator(p[2])) return true;
  return p.size() >= 3 && IsSeparator(p[0]) && IsSeparator(p[1]) && !IsSeparator(p[2]);
}

std::wstring In(const std::string& dir, const char* name) { return Widen(dir + "\\" + name); }

// mkdir -p from the first folder below the drive or the share.
bool MakeDirs(const std::string& dir, std::string& why) {
  std::size_t from = 3;
  if (IsSeparator(dir[0]) && IsSeparator(dir[1])) {
    // \\server\share\ is there or not, and is made by no one here.
    std::size_t server = dir.find_first_of("\\/", 2);
    from = server == std::string::npos ? dir.size() : dir.find_first_of("\\/", server + 1);
    if (from == std::string::npos) from = dir.size();
  }
  for (std::size_t sep = from; sep <= dir.size(); ++sep) {
    if (sep < dir.size() && !IsSeparator(dir[sep])) continue;
    const std::string part = dir.substr(0, sep);
    if (part.empty() || IsSeparator(part.back())) continue;
    if (!CreateDirectoryW(Widen(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
      why = "cannot make " + Printable(part) + ": " + LastErrorText();
      return false;
    }
  }
  DWORD attributes = GetFileAttributesW(Widen(dir).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    why = Printable(dir) + " is no folder";
    return false;
  }
  return true;
}

// Whether a file stands where dir or a folder above it should be: then
// there is no scores file, and none can be kept, which is not "no games yet".
bool FileOnTheWay(std::string dir) {
  for (;;) {
    DWORD attributes = GetFileAttributesW(Widen(dir).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    std::size_t sep = dir.find_last_of("\\/");
    if (sep == std::string::npos || sep < 3) return false;
    dir.resize(sep);
  }
}

// Waits for the lock up to kLockWaitMs; another game may be saving.
bool WaitForLock(HANDLE lock, std::string& why) {
  const ULONGLONG deadline = GetTickCount64() + kLockWaitMs;
  for (;;) {
    OVERLAPPED at{};
    if (LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION) {
      why = "cannot lock it: " + LastErrorText();
      return false;
    }
    if (GetTickCount64() >= deadline) {
      why = LockHeldTooLong();
      return false;
    }
    Sleep(10);
  }
}

// Moves a scores file that cannot be read out of the way, under a name of its
// own that nothing overwrites: scores.txt.damaged-<UTC time>, then -2, -3...
bool SetAside(const std::string& dir, std::string& aside, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  char stamp[32] = "unknown";
  if (gmtime_s(&tm, &now) == 0) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  const std::string base = std::string(kScoresName) + ".damaged-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (MoveFileExW(In(dir, kScoresName).c_str(), In(dir, aside.c_str()).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      why = ErrorText(error);
      return false;
    }
  }
  why = "too many records set aside already";
  return false;
}

// Writes text whole to handle, calling wrote_block after each block; false
// with why.
bool WriteAll(HANDLE handle, const std::string& text, const std::function<void()>& wrote_block, std::string& why) {
  for (std::size_t done = 0; done < text.size();) {
    DWORD block = static_cast<DWORD>(std::min<std::size_t>(kWriteBlock, text.size() - done));
    DWORD n = 0;
    if (!WriteFile(handle, text.data() + done, block, &n, nullptr) || n == 0) {
      why = n == 0 && GetLastError() == ERROR_SUCCESS ? std::string("nothing written") : LastErrorText();
      return false;
    }
    done += n;
    wrote_block();
  }
  return true;
}

// The folder's files through Windows' own calls, every name in UTF-16.
class WindowsScoresFiles : public ScoresPort {
 public:
  explicit WindowsScoresFiles(const std::string& dir) : dir_(dir), fresh_path_(In(dir, kNewName)) {}

  std::string Name() const override { return dir_ + "\\" + kScoresName; }

  bool Lock(std::string& why) override {
    if (!MakeDirs(dir_, why)) return false;
    lock_.h = CreateFileW(In(dir_, kLockName).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!lock_.ok()) {
      why = std::string("cannot open the lock ") + kLockName + ": " + LastErrorText();
      return false;
    }
    if (GetFileType(lock_.h) != FILE_TYPE_DISK) {
      why = std::string("the lock ") + kLockName + " is not a file";
      return false;
    }
    if (!WaitForLock(lock_.h, why)) {
      why = std::string("the lock ") + kLockName + ": " + why;
      return false;
    }
    return true;
  }

  LoadedScores::Status Read(std::size_t most, std::string& text, std::string& problem) override {
    using Status = LoadedScores::Status;
    // A link in the scores file's place is opened itself, not followed, and
    // refused; so is a folder, a pipe or a device, and a file larger than
    // any.
    Handle file(CreateFileW(In(dir_, kScoresName).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr));
    if (!file.ok()) {
      DWORD error = GetLastError();
      if (error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY) {
        // As the POSIX port says it (ENOTDIR) when its folder is a file.
        if (FileOnTheWay(dir_)) {
          problem = "its folder: Not a directory";
          return Status::kNoFolder;
        }
      }
      if (MissingFileError(error)) return Status::kNone;
      problem = ErrorText(error);
      return Status::kUnreadable;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      problem = "it is a symbolic link, which flipline does not follow";
      return Status::kUnreadable;
    }
    if (ReadOpenFile(file.h, most, "record", text, problem) != FileRead::kRead) return Status::kUnreadable;
    return Status::kRead;
  }

  bool SetAside(std::string& aside, std::string& why) override { return flipline::SetAside(dir_, aside, why); }

  bool Write(const std::string& text, const std::function<void()>& wrote_block, std::string& why) override {
    // A scores.txt.new left by a writer that was killed is no one's now.
    if (!DeleteFileW(fresh_path_.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
      why = "cannot remove " + fresh_ + ": " + LastErrorText();
      return false;
    }
    out_.h = CreateFileW(fresh_path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!out_.ok()) {
      why = "cannot make " + fresh_ + ": " + LastErrorText();
      return false;
    }
    std::string why_not;
    if (!WriteAll(out_.h, text, wrote_block, why_not)) return Failed("cannot write " + fresh_ + ": " + why_not, why);
    return true;
  }

  bool Flush(std::string& why) override {
    if (!FlushFileBuffers(out_.h)) return Failed("cannot flush " + fresh_ + ": " + LastErrorText(), why);
    HANDLE written = out_.h;
    out_.h = INVALID_HANDLE_VALUE;
    if (!CloseHandle(written)) return Failed("cannot close " + fresh_ + ": " + LastErrorText(), why);
    return true;
  }

  Replaced Replace(std::string& why) override {
    // A link in place of the scores file is replaced itself, its target
    // untouched.
    if (!MoveFileExW(fresh_path_.c_str(), In(dir_, kScoresName).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      Failed("cannot move " + fresh_ + " into place: " + LastErrorText(), why);
      return Replaced::kFailed;
    }
    return Replaced::kDone;
  }

 private:
  // why is what; the new file is closed and removed.
  bool Failed(const std::string& what, std::string& why) {
    if (out_.ok()) CloseHandle(out_.h);
    out_.h = INVALID_HANDLE_VALUE;
    DeleteFileW(fresh_path_.c_str());
    why = what;
    return false;
  }

  std::string dir_;
  const std::string fresh_ = kNewName;
  const std::wstring fresh_path_;
  Handle lock_{INVALID_HANDLE_VALUE};
  Handle out_{INVALID_HANDLE_VALUE};
};

}  // namespace

bool ScoresDir(const char* local_app_data, std::string& dir, std::string& error) {
  if (Absolute(local_app_data)) {
    dir = std::string(local_app_data);
    while (dir.size() > 3 && IsSeparator(dir.back())) dir.pop_back();
    dir += "\\flipline";
    return true;
  }
  error = "LOCALAPPDATA is not set to an absolute path, so there is no place for the record of games";
  return false;
}

std::unique_ptr<ScoresPort> FolderScoresPort(const std::string& dir) {
  return std::make_unique<WindowsScoresFiles>(dir);
}

int ShowScores(const char* local_app_data, std::FILE* out, std::FILE* err) {
  std::string dir, error;
  if (!ScoresDir(local_app_data, dir, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return kStatusFailed;
  }
  return ShowFolderScores(dir, out, err);
}

}  // namespace flipline

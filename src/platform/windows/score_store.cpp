#include "platform/windows/score_store.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/exit_status.h"
#include "platform/text/quote.h"
#include "platform/windows/files.h"
#include "platform/windows/wide.h"

namespace flipline {

namespace {

constexpr const char* kRecordName = "scores.txt";
constexpr const char* kNewName = "scores.txt.new";
constexpr const char* kLockName = "scores.lock";

// The new record goes to disk in blocks of this size.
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
// there is no record, and none can be kept, which is not "no games yet".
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
bool Lock(HANDLE lock, std::string& why) {
  const ULONGLONG deadline = GetTickCount64() + kLockWaitMs;
  for (;;) {
    OVERLAPPED at{};
    if (LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
    if (GetLastError() != ERROR_LOCK_VIOLATION) {
      why = "cannot lock it: " + LastErrorText();
      return false;
    }
    if (GetTickCount64() >= deadline) {
      why = "another flipline held it for " + std::to_string(kLockWaitMs / 1000) + " s";
      return false;
    }
    Sleep(10);
  }
}

// Moves a record that cannot be read out of the way, under a name of its
// own that nothing overwrites: scores.txt.damaged-<UTC time>, then -2, -3...
bool SetAside(const std::string& dir, std::string& aside, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  char stamp[32] = "unknown";
  if (gmtime_s(&tm, &now) == 0) std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  const std::string base = std::string(kRecordName) + ".damaged-" + stamp;
  for (int n = 1; n <= 1000; ++n) {
    aside = n == 1 ? base : base + "-" + std::to_string(n);
    if (MoveFileExW(In(dir, kRecordName).c_str(), In(dir, aside.c_str()).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      why = ErrorText(error);
      return false;
    }
  }
  why = "too many records set aside already";
  return false;
}

// Writes text whole to handle; false with why.
bool WriteAll(HANDLE handle, const std::string& text, const std::function<void(ScoreStore::Step)>& on_step,
              std::string& why) {
  for (std::size_t done = 0; done < text.size();) {
    DWORD block = static_cast<DWORD>(std::min<std::size_t>(kWriteBlock, text.size() - done));
    DWORD n = 0;
    if (!WriteFile(handle, text.data() + done, block, &n, nullptr) || n == 0) {
      why = n == 0 && GetLastError() == ERROR_SUCCESS ? std::string("nothing written") : LastErrorText();
      return false;
    }
    done += n;
    if (on_step) on_step(ScoreStore::Step::kWrote);
  }
  return true;
}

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

ScoreStore::ScoreStore(std::string dir) : dir_(std::move(dir)) {}

std::string ScoreStore::path() const { return dir_ + "\\" + kRecordName; }

ScoreStore::Loaded ScoreStore::Load() const {
  Loaded l;
  // A link in the record's place is opened itself, not followed, and
  // refused; so is a folder, a pipe or a device, and a file larger than any
  // record.
  Handle file(CreateFileW(In(dir_, kRecordName).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.ok()) {
    DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY) {
      // As the POSIX store says it (ENOTDIR) when its folder is a file.
      if (FileOnTheWay(dir_)) {
        l.status = Status::kNoFolder;
        l.problem = "its folder: Not a directory";
        return l;
      }
    }
    if (MissingFileError(error)) {
      l.status = Status::kNone;
      return l;
    }
    l.status = Status::kUnreadable;
    l.problem = ErrorText(error);
    return l;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file.h, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    l.status = Status::kUnreadable;
    l.problem = "it is a symbolic link, which flipline does not follow";
    return l;
  }
  std::string text;
  if (ReadOpenFile(file.h, kMostRecordBytes, "record", text, l.problem) != FileRead::kRead) {
    l.status = Status::kUnreadable;
    return l;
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
  Handle lock(CreateFileW(In(dir_, kLockName).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!lock.ok()) return fail(std::string("cannot open the lock ") + kLockName + ": " + LastErrorText());
  if (GetFileType(lock.h) != FILE_TYPE_DISK) return fail(std::string("the lock ") + kLockName + " is not a file");
  if (!Lock(lock.h, why)) return fail(std::string("the lock ") + kLockName + ": " + why);
  if (on_step) on_step(Step::kLocked);

  Loaded old = Load();
  if (old.status == Status::kNoFolder) return fail(old.problem);
  std::string text, why_not;
  auto set_aside = [&](std::string& aside, std::string& why_aside) { return SetAside(dir_, aside, why_aside); };
  if (!AddToLoaded(std::move(old), game, record, set_aside, text, report, why_not)) return fail(why_not);

  // A scores.txt.new left by a writer that was killed is no one's now.
  const std::string fresh = kNewName;
  const std::wstring fresh_path = In(dir_, kNewName);
  if (!DeleteFileW(fresh_path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    return fail("cannot remove " + fresh + ": " + LastErrorText());
  }
  Handle out(CreateFileW(fresh_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out.ok()) return fail("cannot make " + fresh + ": " + LastErrorText());
  auto fail_fresh = [&](const std::string& what) {
    if (out.ok()) CloseHandle(out.h);
    out.h = INVALID_HANDLE_VALUE;
    DeleteFileW(fresh_path.c_str());
    return fail(what);
  };
  if (!WriteAll(out.h, text, on_step, why)) return fail_fresh("cannot write " + fresh + ": " + why);
  if (!FlushFileBuffers(out.h)) return fail_fresh("cannot flush " + fresh + ": " + LastErrorText());
  HANDLE written = out.h;
  out.h = INVALID_HANDLE_VALUE;
  if (!CloseHandle(written)) return fail_fresh("cannot close " + fresh + ": " + LastErrorText());
  if (on_step) on_step(Step::kFlushed);
  // A link in place of the record is replaced itself, its target untouched.
  if (!MoveFileExW(fresh_path.c_str(), In(dir_, kRecordName).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail_fresh("cannot move " + fresh + " into place: " + LastErrorText());
  }
  if (on_step) on_step(Step::kRenamed);
  return true;
}

int ShowScores(const char* local_app_data, std::FILE* out, std::FILE* err) {
  std::string dir, error;
  if (!ScoresDir(local_app_data, dir, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return kStatusFailed;
  }
  ScoreStore store(dir);
  return ShowLoaded(store.Load(), store.path(), out, err);
}

}  // namespace flipline

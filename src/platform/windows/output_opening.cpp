// Opening the outputs of a game on Windows: what OpenOutputs
// (live/outputs.h) asks of it. As on POSIX the output is opened where
// it is named, not emptied until every output is known to be a file of its
// own; a file is known by its volume's serial number and its file index.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <utility>

#include "platform/live/outputs.h"
#include "platform/windows/wide.h"

namespace flipline {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The identity of an open file; a device such as NUL has none, and gets
// nothing but zeros.
FileIdentity IdentityOfHandle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return {};
  return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

class WindowsPendingOutput : public PendingOutput {
 public:
  WindowsPendingOutput(std::wstring path, HANDLE handle, bool made)
      : path_(std::move(path)),
        handle_(handle),
        made_(made),
        identity_(IdentityOfHandle(handle)),
        type_(GetFileType(handle)) {}
  ~WindowsPendingOutput() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    if (made_) DeleteFileW(path_.c_str());
  }
  WindowsPendingOutput(const WindowsPendingOutput&) = delete;
  WindowsPendingOutput& operator=(const WindowsPendingOutput&) = delete;

  FileIdentity identity() const override { return identity_; }
  bool device() const override { return type_ == FILE_TYPE_CHAR; }

  bool Empty(std::string& why) override {
    if (type_ != FILE_TYPE_DISK) return true;
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(handle_, zero, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_)) {
      why = LastErrorText();
      return false;
    }
    return true;
  }

  std::FILE* TakeStream(std::string& why) override {
    // Binary: the recording and the trace have the same bytes on every
    // system, lines ending in "\n".
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle_), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      why = "cannot make a stream of it";
      return nullptr;
    }
    handle_ = INVALID_HANDLE_VALUE;  // the descriptor's now
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) {
      why = "cannot make a stream of it";
      _close(fd);
      if (made_) DeleteFileW(path_.c_str());
      made_ = false;
      return nullptr;
    }
    made_ = false;
    return stream;
  }

 private:
  std::wstring path_;
  HANDLE handle_;
  bool made_;  // the file did not exist before
  FileIdentity identity_;
  DWORD type_;
};

}  // namespace

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  // No access asked for: the identity of a file that is open elsewhere, or
  // of a folder, is found all the same.
  HANDLE handle =
      CreateFileW(Widen(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  bool found = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  if (!found) return false;
  identity = {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

std::unique_ptr<PendingOutput> OpenPendingOutput(const std::string& path, std::string& why) {
  const std::wstring wide = Widen(path);
  bool made = false;
  HANDLE handle =
      CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    handle = CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    made = handle != INVALID_HANDLE_VALUE;
    // A file made meanwhile.
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      handle =
          CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
  }
  if (handle == INVALID_HANDLE_VALUE) {
    why = LastErrorText();
    return nullptr;
  }
  return std::make_unique<WindowsPendingOutput>(wide, handle, made);
}

}  // namespace flipline

/*
 * Reads a whole file on Windows into a string, within a size limit. ReadFileText opens the UTF-8
 * path through its UTF-16 form and hands the handle to ReadOpenFile. ReadOpenFile refuses anything
 * but a regular disk file, checks the size first, then reads in 64 KiB blocks while checking the
 * limit again. A missing file or path is told apart from every other failure.
 */
#include "platform/windows/files.h"

#include "platform/windows/wide.h"

namespace flipline {

bool MissingFileError(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

FileRead ReadOpenFile(HANDLE handle, std::size_t most, std::string_view what, std::string& text, std::string& why) {
  const std::string too_large =
      "it is larger than " + std::to_string(most) + " bytes, more than any " + std::string(what);
  // Pipes and character devices are refused before any read is tried.
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: break;
    case FILE_TYPE_PIPE: why = "it is a pipe, not a file"; return FileRead::kFailed;
    case FILE_TYPE_CHAR: why = "it is a character device, not a file"; return FileRead::kFailed;
    default: why = "it is no regular file"; return FileRead::kFailed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    why = LastErrorText();
    return FileRead::kFailed;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    why = "it is a directory";
    return FileRead::kFailed;
  }
  // The two 32-bit halves make the size: high 1 and low 0 give 4294967296 bytes.
  const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > most) {
    why = too_large;
    return FileRead::kFailed;
  }
  text.clear();
  text.reserve(static_cast<std::size_t>(size));
  // The size may have changed since: the limit holds for what is read.
  char buf[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(handle, buf, sizeof buf, &n, nullptr)) {
      why = LastErrorText();
      return FileRead::kFailed;
    }
    if (n == 0) return FileRead::kRead;
    // With most 100 and 80 bytes held, a block of 30 fails here instead of being appended.
    if (text.size() + n > most) {
      why = too_large;
      return FileRead::kFailed;
    }
    text.append(buf, n);
  }
}

FileRead ReadFileText(const std::string& path, std::size_t most, std::string_view what, std::string& text,
                      std::string& why) {
  // A directory opens only with FILE_FLAG_BACKUP_SEMANTICS: with it, it is
  // named as one rather than as "access denied".
  HANDLE handle = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    why = ErrorText(error);
    return MissingFileError(error) ? FileRead::kMissing : FileRead::kFailed;
  }
  FileRead result = ReadOpenFile(handle, most, what, text, why);
  // The handle is closed whatever the result, since ReadOpenFile leaves it to its caller.
  CloseHandle(handle);
  return result;
}

}  // namespace flipline

/*
 * Converts text between the game's UTF-8 and the UTF-16 that Windows calls take, and turns a
 * system error code into a one-line message. Each conversion calls the Windows converter twice:
 * once with no buffer to learn the length, then again to fill a string of exactly that length.
 */
#include "platform/windows/wide.h"

#include <cstdio>

namespace flipline {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  // An empty string returns early above because these converters fail on a length of zero; here n
  // is the count of UTF-16 units the text needs.
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::string ErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer and stores its address in buffer, which is why it must be
  // released with LocalFree afterwards.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = n > 0 && buffer != nullptr ? std::wstring(buffer, n) : std::wstring();
  if (buffer != nullptr) LocalFree(buffer);
  // The system's messages end in ".\r\n"; a message here is part of a line.
  while (!text.empty() &&
         (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  for (wchar_t& c : text) {
    if (c == L'\r' || c == L'\n') c = L' ';
  }
  // When the system has no message for the code, the code itself is the text, so error 5 with no
  // message becomes "error 5".
  if (text.empty()) {
    char code[32];
    std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(error));
    return code;
  }
  return Narrow(text);
}

std::string LastErrorText() { return ErrorText(GetLastError()); }

}  // namespace flipline

// Text between the game's UTF-8 and the UTF-16 of Windows' own calls, and
// Windows' errors as text.
#pragma once
#include <windows.h>

#include <string>

namespace flipline {

// UTF-8 to UTF-16; a byte that is no UTF-8 becomes U+FFFD, as Windows'
// converter makes it.
std::wstring Widen(const std::string& text);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(const std::wstring& text);

// The system's message for an error code (GetLastError), on one line.
std::string ErrorText(DWORD error);
// The message of GetLastError() as it is now.
std::string LastErrorText();

}  // namespace flipline

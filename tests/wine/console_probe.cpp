// Runs a program in this console between two looks at the console, for the
// wine tests: console_probe DIR PROGRAM ARGS... writes a line to the
// console, then DIR\before.txt (the console as it is), runs the program and
// waits for it, then DIR\status.txt (its exit status) and DIR\after.txt.
// While the program runs it looks again and again into DIR\during.txt
// (each look written aside and moved into place whole).
// A look is the input's mode, the active screen buffer's cursor and colours,
// its size, its window and the console's title, and its rows up to the
// cursor's. The probe outlives the Ctrl-C that ends the program, so that it
// can look after it. While a file DIR\hold is there, the probe waits before
// it runs the program and again before it ends, so that a test can look at
// the console's window from outside then.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* w, int n) {
  int size = WideCharToMultiByte(CP_UTF8, 0, w, n, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, n, s.data(), size, nullptr, nullptr);
  return s;
}

bool Look(const std::wstring& file) {
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  FILE* f = _wfopen(file.c_str(), L"wb");
  if (f == nullptr) return false;
  DWORD mode = 0;
  CONSOLE_CURSOR_INFO cursor{};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleMode(in, &mode) || !GetConsoleCursorInfo(out, &cursor) || !GetConsoleScreenBufferInfo(out, &info)) {
    std::fputs("no console\n", f);
  } else {
    std::fprintf(f, "input_mode=%#lx cursor_visible=%d cursor_size=%lu attributes=%#x\n",
                 static_cast<unsigned long>(mode), cursor.bVisible ? 1 : 0, static_cast<unsigned long>(cursor.dwSize),
                 info.wAttributes);
    std::vector<wchar_t> title(4096);
    DWORD title_length = GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size()));
    std::fprintf(f, "buffer=%dx%d window=%d,%d,%d,%d title=%s\n", info.dwSize.X, info.dwSize.Y, info.srWindow.Left,
                 info.srWindow.Top, info.srWindow.Right, info.srWindow.Bottom,
                 Utf8(title.data(), static_cast<int>(title_length)).c_str());
    std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD read = 0;
      if (!ReadConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read)) break;
      while (read > 0 && row[read - 1] == L' ') --read;
      std::fprintf(f, "row %d: %s\n", y, Utf8(row.data(), static_cast<int>(read)).c_str());
    }
  }
  std::fclose(f);
  CloseHandle(in);
  CloseHandle(out);
  return true;
}

BOOL WINAPI StayOn(DWORD) { return TRUE; }

void WhileHeld(const std::wstring& dir) {
  while (GetFileAttributesW((dir + L"\\hold").c_str()) != INVALID_FILE_ATTRIBUTES) Sleep(50);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: console_probe DIR PROGRAM ARGS...\n", stderr);
    return 2;
  }
  std::wstring dir = argv[1];
  std::wstring line;
  for (int i = 2; i < argc; ++i) line += (i > 2 ? L" " : L"") + std::wstring(argv[i]);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  WriteConsoleW(out, L"before-the-game\r\n", 17, &written, nullptr);
  if (!Look(dir + L"\\before.txt")) return 1;
  SetConsoleCtrlHandler(StayOn, TRUE);
  WhileHeld(dir);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 1;
  while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
    if (Look(dir + L"\\during.new")) {
      MoveFileExW((dir + L"\\during.new").c_str(), (dir + L"\\during.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(pi.hProcess, &status);
  FILE* f = _wfopen((dir + L"\\status.txt").c_str(), L"wb");
  if (f == nullptr) return 1;
  std::fprintf(f, "%lu\n", static_cast<unsigned long>(status));
  std::fclose(f);
  bool looked = Look(dir + L"\\after.txt");
  WhileHeld(dir);
  return looked ? 0 : 1;
}

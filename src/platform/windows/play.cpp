// NOT BUILT YET: the game in a Windows console (an Io that draws in the
// console and reads its keys, and the game loop around it). Until it is,
// PlayInTerminal says so in one line and ends with the usage status; the
// headless runner, --scores, --help and --version work.
#include "platform/windows/play.h"

#include <windows.h>

#include <cstdio>

#include "platform/exit_status.h"

namespace flipline {

namespace {

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool StdioIsTerminal() { return IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE); }

int PlayInTerminal(PlayOptions) {
  std::fputs("flipline: the game in a Windows console is not built yet; flipline --headless runs without one\n",
             stderr);
  return kStatusUsage;
}

}  // namespace flipline

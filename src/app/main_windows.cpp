// flipline's entry point on Windows: the command line taken in UTF-16 and
// given to the command line's flow (main.cpp) in UTF-8, standard output and
// standard error in binary mode, the Windows console and the best games
// under %LOCALAPPDATA%.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/platform.h"
#include "platform/windows/console_device.h"
#include "platform/windows/score_store.h"
#include "platform/windows/wide.h"

namespace flipline {

namespace {

// An environment variable in UTF-8 (read as UTF-16: a user's folder may
// have any name), or nothing.
std::optional<std::string> Environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  if (value == nullptr) return std::nullopt;
  return Narrow(value);
}

const char* OrNull(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }

}  // namespace

std::string NoSeedHint() { return "give --seed"; }

Language SystemLanguage() {
  // The language of the user's Windows, as its menus show it.
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? Language::kZh : Language::kEn;
}

int ShowTheScores(std::FILE* out, std::FILE* err) { return ShowScores(OrNull(Environment(L"LOCALAPPDATA")), out, err); }

bool KeptGamesFolder(std::string& dir, std::string& error) {
  return ScoresDir(OrNull(Environment(L"LOCALAPPDATA")), dir, error);
}

}  // namespace flipline

int wmain(int argc, wchar_t** argv) {
  // What flipline prints is the same bytes on every system: "\n" stays
  // "\n", as the golden replays have it.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(flipline::Narrow(argv[i]));
  return flipline::RunFlipline(args);
}

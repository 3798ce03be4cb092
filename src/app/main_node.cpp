// flipline compiled to WebAssembly for node: the headless runner only, with
// the files of the machine it runs on (NODERAWFS). It plays the golden
// replays byte for byte as the native build does, which shows that the
// browser's game is the same game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/platform.h"
#include "platform/exit_status.h"

namespace flipline {

bool StdioIsTerminal() { return false; }

std::string NoSeedHint() { return "give --seed"; }

// Only the headless runner, which never asks.
Language SystemLanguage() { return Language::kZh; }

int ShowTheScores(std::FILE* out, std::FILE* err) {
  (void)out;
  std::fputs("flipline: this build keeps no best games; it only runs headless\n", err);
  return kStatusFailed;
}

bool KeptGamesFolder(std::string& dir, std::string& error) {
  dir.clear();
  error = "this build keeps no best games";
  return false;
}

int PlayInTerminal(PlayOptions opts) {
  (void)opts;
  std::fputs("flipline: this build only runs headless (--headless)\n", stderr);
  return kStatusUsage;
}

}  // namespace flipline

int main(int argc, char** argv) { return flipline::RunFlipline(std::vector<std::string>(argv + 1, argv + argc)); }

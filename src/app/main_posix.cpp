// flipline's entry point on a POSIX system: the standard descriptors made
// safe, then the command line's flow (main.cpp) over the POSIX terminal and
// the best games in the XDG state directory.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/platform.h"
#include "platform/posix/score_store.h"
#include "platform/posix/terminal_device.h"
#include "platform/posix/tty.h"
#include "platform/text/system_language.h"

namespace flipline {

std::string NoSeedHint() { return "give --seed"; }

Language SystemLanguage() {
  return LanguageOfEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

int ShowTheScores(std::FILE* out, std::FILE* err) {
  return ShowScores(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), out, err);
}

bool KeptGamesFolder(std::string& dir, std::string& error) {
  return ScoresDir(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), dir, error);
}

}  // namespace flipline

int main(int argc, char** argv) {
  flipline::GuardStandardDescriptors();
  return flipline::RunFlipline(std::vector<std::string>(argv + 1, argv + argc));
}

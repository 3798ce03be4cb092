// flipline --demo: the recording of a whole game won, played in the terminal
// at the game's own pace: a game played from the first tick with no --set,
// the bosses brought down by the items picked up on the way. The recording
// is built into the program (CMake writes tests/golden/demo_game.keys into
// demo_keys.cpp), so an installed flipline needs nothing from the source tree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/command_line.h"
#include "platform/script/key_script.h"
#include "state/texts.h"

namespace flipline {

struct Demo {
  KeyScript script;
  std::uint32_t seed = 0;
  std::vector<std::string> sets;  // from the script's '# args:' line
  Language language = Language::kZh;
};

// The recording's text, as checked in.
std::string_view DemoRecording();

// Reads a recording for the demo: its keys, and its start as for any key
// script (script_start.h) with the command line's --lang. False with error
// set for a bad script, a bad '# args:' line, or no seed.
bool ReadDemo(std::string_view text, const CommandLine& cl, Demo& out, std::string& error);

}  // namespace flipline

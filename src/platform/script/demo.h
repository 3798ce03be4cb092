// flipline --demo: the recording of a whole game won, played in the terminal
// at the game's own pace. The recording is built into the program (CMake
// writes tests/golden/game_won.keys into demo_keys.cpp), so an installed
// flipline needs nothing from the source tree.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/key_script.h"

namespace flipline {

struct Demo {
  KeyScript script;
  std::uint32_t seed = 0;
  std::vector<std::string> sets;  // from the script's '# args:' line
};

// The recording's text, as checked in.
std::string_view DemoRecording();

// Reads a recording for the demo: its keys, its '# seed' and the --set
// options of its '# args:' line (--seed there wins over the comment). False
// with error set for a bad script, no seed, or any other option.
bool ReadDemo(std::string_view text, Demo& out, std::string& error);

}  // namespace flipline

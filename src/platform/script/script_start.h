// How the run of a key script starts: its seed, its sets, its language and
// its pace, from the command line, the script's '# args:' line and its
// '# seed N' comment. One reading for the headless runner's --keys, --replay
// and the demo.
//
// The command line wins: its --seed over the script's --seed over the
// '# seed N' comment; the script's sets are applied first and the command
// line's after them, so that a name set in both ends with the command line's
// value; its --lang and --speed over the script's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/script/command_line.h"
#include "platform/script/key_script.h"
#include "state/texts.h"

namespace flipline {

struct ScriptStart {
  std::optional<std::uint32_t> seed;  // none when neither names one
  std::vector<std::string> sets;      // in the order they are applied
  Language language = Language::kZh;
  std::optional<int> speed;  // the pace to watch it at; none: the game's own
};

// False with error set ("line 2: # args: ...", for the caller to put the
// file's name before) when the script's '# args:' line holds anything but
// --seed, --set, --lang and --speed, or a value they do not take, and when
// the seed is to come from a '# seed' line whose number is out of range.
bool StartOfScript(const KeyScript& script, const CommandLine& cl, ScriptStart& out, std::string& error);

}  // namespace flipline

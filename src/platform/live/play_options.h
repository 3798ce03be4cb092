// What a live game (live/session.h) is started with, on whichever device:
// the command line's options, read by main, with the recording to replay
// and the folder of the best games.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/live/pages.h"
#include "platform/script/key_script.h"
#include "state/texts.h"

namespace flipline {

struct PlayOptions {
  std::uint32_t seed = 0;
  std::string record_file;  // --record: the game as a key script
  std::string replay_file;  // --replay: the file of `replay`, which no output may overwrite
  std::string trace_file;   // --trace-file: what the terminal is, and the trace
  std::vector<std::string> trace_names;
  std::vector<std::string> sets;      // --set NAME=VALUE, before the first attempt
  long last_tick = 0;                 // --ticks: the run ends after this tick; 0: no end
  long freeze_at = 0;                 // --freeze-at: stand still after this tick until a key; 0: never
  bool no_sleep = false;              // --no-sleep
  int speed = 100;                    // --speed: the pace in percent of the game's own
  Language language = Language::kZh;  // --lang: the texts the game shows
  // Where the player gives --lang and --speed: on the command line, or in
  // the page's address; the start page and the help say it so.
  OptionForm option_form = OptionForm::kCommandLine;
  std::string scores_dir;  // where finished games are kept; empty: nowhere
  // A recording played at the game's pace instead of the keyboard: the one
  // of --replay or of --demo, read by the caller, who took the seed, the
  // sets and the language above from it.
  std::optional<KeyScript> replay;
  bool demo = false;  // --demo: any key press ends the replay (status 0)
};

}  // namespace flipline

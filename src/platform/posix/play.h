// flipline in a terminal: sets the terminal up, plays, and gives it back.
#pragma once
#include "platform/live/play_options.h"

namespace flipline {

// Returns the exit status; standard input and output must be terminals.
// An interrupt or a terminating signal ends the process by that signal once
// the terminal is back as it was. Every way out but a crash prints one line
// on what the game came to; a game played (not a replay, nor one started
// with --set or --no-sleep) is then kept in the record of scores_dir.
int PlayInTerminal(PlayOptions opts);

}  // namespace flipline

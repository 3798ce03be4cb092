// flipline in a Windows console: takes the console, plays, and gives it
// back.
#pragma once
#include "platform/live/play_options.h"

namespace flipline {

// Whether standard input and output are both a console.
bool StdioIsTerminal();

// Returns the exit status; standard input and output must be a console.
int PlayInTerminal(PlayOptions opts);

}  // namespace flipline

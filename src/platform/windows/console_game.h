// flipline in a Windows console: takes the console, plays, and gives it back.
#pragma once
#include <functional>
#include <string>

#include "platform/live/play_options.h"
#include "platform/scores/record.h"

namespace flipline {

// Where and how a finished game is kept: the record of best games' file
// (which no output may overwrite; empty: none) and what adds a game to it,
// with what could not be done appended to messages.
struct ConsoleKeeping {
  std::string scores_file;
  std::function<void(const GameResult& game, std::string& messages)> keep;
};

// Returns the exit status; standard input and output must be a console.
// Every way out (the victory, Ctrl-C and Ctrl-Break, the window closed,
// logging off, a crash) gives the console back as it was, prints one line
// on what the game came to, and keeps a game played (not a replay, nor one
// started with --set or --no-sleep) through keeping.keep when
// opts.scores_dir is not empty. A run ended by a stop ends with the status a
// POSIX shell gives its signal: 130 for Ctrl-C.
int PlayInConsole(PlayOptions opts, ConsoleKeeping keeping);

}  // namespace flipline

/*
 * Starts a console game on Windows, wiring in the record of best games when a scores folder is
 * given.
 */
#include "platform/windows/play.h"

#include <windows.h>

#include <cstdlib>
#include <utility>

#include "platform/windows/console_game.h"
#include "platform/windows/score_store.h"

namespace flipline {

namespace {

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool StdioIsTerminal() { return IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE); }

int PlayInTerminal(PlayOptions opts) {
  ConsoleKeeping keeping;
  // With no scores folder, keeping stays empty: no file is kept from the outputs and no game is
  // kept.
  if (!opts.scores_dir.empty()) {
    keeping.scores_file = ScoreStore(opts.scores_dir).path();
    // The lambda holds its own copy of the folder, since opts is moved away below.
    keeping.keep = [dir = opts.scores_dir](const GameResult& game, std::string& messages) {
      ScoreStore(dir).Add(game, messages);
    };
  }
  return PlayInConsole(std::move(opts), std::move(keeping));
}

}  // namespace flipline

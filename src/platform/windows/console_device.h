// The Windows console as a live game's device (live/device.h): the game's
// own screen buffer taken, its glyph widths measured, the crash handlers
// that give it back, and the best games under %LOCALAPPDATA%.
#pragma once
#include <optional>
#include <string>

#include "platform/console_cells/console_io.h"
#include "platform/live/device.h"
#include "platform/live/glyphs.h"
#include "platform/live/play_options.h"
#include "platform/windows/win_console.h"

namespace flipline {

class ConsoleDevice : public Device {
 public:
  std::string ScoresFile(const std::string& dir) override;
  // Not taken when standard input or output is no console: the outputs
  // closed first, status kStatusUsage.
  std::optional<NotTaken> Take() override;
  std::string Description() override;
  LiveIo& MakeIo(const Screen& screen, const LiveIoOptions& options) override;
  // A crash (an unhandled exception of the system's, std::terminate) while
  // the game plays finishes it through the session.
  void Watch(LiveSession* session) override;
  void GiveBack(const Game& g, const std::string& summary) override;
  void Keep(const std::string& dir, const GameResult& game, std::string& messages) override;
  void Say(const std::string& messages) override;

 private:
  std::optional<WinConsole> console_;
  GlyphWidths widths_;
  std::optional<ConsoleIo> io_;
};

// Whether standard input and output are both a console.
bool StdioIsTerminal();

// Returns the exit status; standard input and output must be a console.
// Every way out (the victory, Ctrl-C and Ctrl-Break, the window closed,
// logging off, a crash) gives the console back as it was, prints one line
// on what the game came to, and keeps a game played (not a replay, nor one
// started with --set or --no-sleep) in the record of opts.scores_dir when
// it is not empty. A run ended by a stop ends with the status a POSIX shell
// gives its signal: 130 for Ctrl-C.
int PlayInTerminal(PlayOptions opts);

}  // namespace flipline

// What a front end gives a live game (live/session.h): its device, the
// screen and the keyboard of a terminal, a console or a page, taken for one
// game and given back at its end, and the place where a finished game is
// kept. Everything between, from the game's start to its way out, is the
// session's and the same everywhere; where the front ends differ, the
// session asks the device.
#pragma once
#include <optional>
#include <string>

#include "platform/live/live_io.h"
#include "platform/scores/game_result.h"

namespace flipline {

struct Game;
class LiveSession;
class Screen;

// Why the device could not be taken, and how the game ends then.
struct NotTaken {
  int status = 0;  // the exit status
  // Said last, as "flipline: MESSAGE"; empty: nothing.
  std::string message;
  // The outputs are closed, and what they could not write said, before the
  // message; otherwise they are closed quietly when the session ends. Then
  // EndedBy(0).
  bool close_outputs = false;
};

class Device {
 public:
  virtual ~Device() = default;

  // Before anything is touched: why this device cannot play at all (a
  // terminal that cannot place its cursor), or empty. A refusal ends the
  // session with kStatusUsage.
  virtual std::string CannotPlay() { return {}; }
  // The scores file of the best games in dir (empty: none), which no output
  // may overwrite.
  virtual std::string ScoresFile(const std::string& dir) = 0;

  // Takes the device for the game (once the outputs are open) and asks it
  // what the game needs: how it draws the glyphs, what the terminal can do.
  // Nothing when it is the game's.
  virtual std::optional<NotTaken> Take() = 0;
  // A line (without its newline) on what Take found, for the trace; empty:
  // none.
  virtual std::string Description() { return {}; }
  // The live adapter over the game's screen, with the device's input and
  // clock; it lives as long as the device. It may find the device gone and
  // throw RunStopped already.
  virtual LiveIo& MakeIo(const Screen& screen, const LiveIoOptions& options) = 0;
  // While the game plays, from the making of the adapter to its end: the
  // session to finish on a crash (LiveSession::CrashWayOut); null once it
  // is over.
  virtual void Watch(LiveSession* session) { (void)session; }

  // Every way out: the device given back as it was, with summary (the line
  // on what the game came to) shown after the game; g as it ended.
  virtual void GiveBack(const Game& g, const std::string& summary) = 0;
  // Keeps a finished game in the best games of dir; what could not be done
  // goes into messages as lines "flipline: ...\n".
  virtual void Keep(const std::string& dir, const GameResult& game, std::string& messages) = 0;
  // Says messages (lines "flipline: ...\n", maybe none) once the device is
  // given back.
  virtual void Say(const std::string& messages) = 0;
  // Once everything is said after a run that was stopped (sig: the signal
  // that stopped it, 0: none) or a device not taken (0): the process ends
  // by the signal where the system expects that.
  virtual void EndedBy(int sig) { (void)sig; }
};

}  // namespace flipline

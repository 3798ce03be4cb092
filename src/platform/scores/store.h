// The store of the best games over a system's port (store_port.h): reading
// the scores file, adding a finished game, flipline --scores, and setting
// aside a file that cannot be read. The same steps and the same rules on
// every system:
//
// - a save takes the lock, reads the scores file, adds the game, writes the
//   new file, flushes it and puts it in the old one's place: a crash, a full
//   disk or a kill at any moment leaves the old file or the new one, whole;
// - a damaged file, or one that cannot be read (among them one larger than
//   kMostScoresBytes, which is not read at all), is set aside under a name
//   of its own and reported, and a new one started; it is never overwritten;
// - a file of a later flipline's format is left alone, and the game not kept;
// - when the lock is not got, or a step fails, the game is not kept and the
//   old file is as it was.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "platform/scores/best_games.h"
#include "platform/scores/game_result.h"
#include "platform/scores/store_port.h"

namespace flipline {

// The steps of a save, for tests that end the process at one of them.
enum class SaveStep { kLocked, kWrote, kFlushed, kRenamed };

class BestGamesStore {
 public:
  explicit BestGamesStore(ScoresPort& port) : port_(port) {}

  // Reads the scores file without changing anything.
  LoadedScores Load();

  // Adds a finished game and keeps the best kMostKept. True when it is
  // saved. Anything to tell (a damaged file set aside, a failed save) comes
  // as lines "flipline: ...\n" in report; after a failed save the old file
  // is as it was.
  bool Add(const GameResult& game, std::string& report);

  // flipline --scores: the best ten games to out, problems to err. kStatusOk
  // once the file was read or there is none yet; kStatusFailed when it
  // could not be read.
  int Show(std::FILE* out, std::FILE* err);

  std::function<void(SaveStep)> on_step;

 private:
  void Reached(SaveStep step) {
    if (on_step) on_step(step);
  }

  ScoresPort& port_;
};

}  // namespace flipline

// The best games kept in a folder of the system's files: the store
// (store.h) over the port of the system flipline is built for, which gives
// FolderScoresPort (posix/score_store.cpp, windows/score_store.cpp).
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/scores/best_games.h"
#include "platform/scores/game_result.h"
#include "platform/scores/store.h"
#include "platform/scores/store_port.h"

namespace flipline {

// The system's port over the scores file in the folder dir.
std::unique_ptr<ScoresPort> FolderScoresPort(const std::string& dir);

class ScoreStore {
 public:
  explicit ScoreStore(std::string dir) : dir_(std::move(dir)) {}
  const std::string& dir() const { return dir_; }
  // The scores file's path.
  std::string path() const { return FolderScoresPort(dir_)->Name(); }

  using Loaded = LoadedScores;
  using Status = LoadedScores::Status;
  // Reads the scores file without changing anything on disk.
  Loaded Load() const;

  // Adds a finished game and keeps the best kMostKept. True when it is
  // saved. Anything to tell (a damaged scores file set aside, a failed
  // save) comes as lines "flipline: ...\n" in report; after a failed save
  // the old file is as it was.
  bool Add(const GameResult& game, std::string& report);

  // The steps of a save, for tests that end the process at one of them.
  using Step = SaveStep;
  std::function<void(Step)> on_step;

 private:
  std::string dir_;
};

// flipline --scores of the folder dir: the best ten games to out, problems
// to err. kStatusOk once the scores file was read or there is none yet;
// kStatusFailed when it could not be read.
int ShowFolderScores(const std::string& dir, std::FILE* out, std::FILE* err);

}  // namespace flipline

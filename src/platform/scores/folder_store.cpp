/*
 * Each ScoreStore call opens a fresh FolderScoresPort for dir_ and runs a BestGamesStore over it
 * for that call only; Add also passes on_step through so tests can stop at a step.
 */
#include "platform/scores/folder_store.h"

namespace flipline {

ScoreStore::Loaded ScoreStore::Load() const {
  auto files = FolderScoresPort(dir_);
  return BestGamesStore(*files).Load();
}

bool ScoreStore::Add(const GameResult& game, std::string& report) {
  auto files = FolderScoresPort(dir_);
  BestGamesStore store(*files);
  store.on_step = on_step;
  return store.Add(game, report);
}

int ShowFolderScores(const std::string& dir, std::FILE* out, std::FILE* err) {
  auto files = FolderScoresPort(dir);
  return BestGamesStore(*files).Show(out, err);
}

}  // namespace flipline

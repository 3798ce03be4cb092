// The record of best games on disk on Windows, in the user's local
// application data: %LOCALAPPDATA%\flipline\.
//
//   scores.txt             the record (scores/record.h has its format)
//   scores.txt.new         the next record while it is written; a writer
//                          killed midway leaves it, the next one removes it
//   scores.lock            locked (LockFileEx) around every
//                          read-modify-write, so that two games ending at
//                          once both get in
//   scores.txt.damaged-<UTC time>[-n]
//                          a record that could not be read, set aside
//
// Every save writes scores.txt.new, flushes it to disk and moves it over
// scores.txt (MoveFileExW, replacing, written through): a crash, a full disk
// or a kill at any moment leaves the old record or the new one, whole. A
// damaged record is never overwritten: it is set aside and reported, and a
// new one started. A link (a reparse point) in place of the record is not
// followed: it is set aside like any record that cannot be read.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "platform/scores/best_games.h"
#include "platform/scores/record.h"

namespace flipline {

// How long a save waits for another game's save to finish.
constexpr int kLockWaitMs = 5000;

// The record's folder from the environment's LOCALAPPDATA (may be null):
// LOCALAPPDATA\flipline when that is an absolute path. False, with why in
// error, when it is not.
bool ScoresDir(const char* local_app_data, std::string& dir, std::string& error);

class ScoreStore {
 public:
  explicit ScoreStore(std::string dir);
  const std::string& dir() const { return dir_; }
  std::string path() const;

  using Loaded = LoadedRecord;
  using Status = LoadedRecord::Status;
  // Reads the record without changing anything on disk.
  Loaded Load() const;

  // Adds a finished game and keeps the best kMostKept. True when it is
  // saved. Anything to tell (a damaged record set aside, a failed save)
  // comes as lines "flipline: ...\n" in report; after a failed save the old
  // record is as it was.
  bool Add(const GameResult& game, std::string& report);

  // The steps of a save, for tests that stop at one of them.
  enum class Step { kLocked, kWrote, kFlushed, kRenamed };
  std::function<void(Step)> on_step;

 private:
  std::string dir_;
};

// flipline --scores: the best ten games to out, problems to err. kStatusOk
// once the record was read or there is none yet; kStatusFailed when it
// could not be read.
int ShowScores(const char* local_app_data, std::FILE* out, std::FILE* err);

}  // namespace flipline

// The best games, whatever keeps them: what reading the scores file came
// to, the games it keeps once a game is added, and what --scores prints of
// them. The steps of a save are the store's (store.h); the files, their
// lock and their place the system's (store_port.h).
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scores/game_result.h"

namespace flipline {

// How many games the scores file keeps: the best ones.
constexpr std::size_t kMostKept = 100;
// No scores file of kMostKept games comes near this size: a larger one is
// not one, and is not read.
constexpr std::size_t kMostScoresBytes = 1 << 20;

struct LoadedScores {
  enum class Status {
    kRead,        // games holds its games, ranked
    kNone,        // no scores file yet
    kDamaged,     // it is no scores file (problem says why)
    kUnreadable,  // it cannot be read (problem says why)
    kNewer,       // a later flipline's format, left alone
    kNoFolder,    // its folder cannot be opened (problem says why)
  };
  Status status = Status::kNone;
  std::vector<GameResult> games;
  std::string problem;
};

// The scores file's text as read: its games ranked (kRead), or why it is none
// (kDamaged, kNewer).
LoadedScores ReadScoresText(std::string_view text);

// Adds a finished game to the best games, as the scores file keeps it:
// ranked as it will read back, the best kMostKept kept.
void KeepGame(std::vector<GameResult>& games, const GameResult& game);

// A finished game added to a scores file as it was loaded, for a store to
// write back: text is the file with the game, ranked. A file of a later
// flipline is left alone; a damaged or unreadable one is set aside first
// (set_aside gives the name it took, or false with why), and report tells
// of it. False with why_not when the game cannot be kept. name is the
// file's name in messages.
bool AddToLoaded(LoadedScores old, const GameResult& game, const std::string& name,
                 const std::function<bool(std::string& aside, std::string& why)>& set_aside, std::string& text,
                 std::string& report, std::string& why_not);
// flipline --scores: the best ten games of the scores file (its path or name, as
// it is: shown printable and shortened here) to out, problems to err.
// kStatusOk once the file was read or there is none yet; kStatusFailed
// when it could not be read.
int ShowLoaded(const LoadedScores& loaded, const std::string& name, std::FILE* out, std::FILE* err);

}  // namespace flipline

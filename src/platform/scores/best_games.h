// The record of best games, whatever files keep it: what reading it came
// to, the games it keeps once a game is added, and what --scores prints of
// it. The files themselves, their lock and their place are the front end's
// (posix/score_store.h).
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scores/record.h"

namespace flipline {

// How many games the record keeps: the best ones.
constexpr std::size_t kMostKept = 100;
// No record of kMostKept games comes near this size: a larger one is not a
// record, and is not read.
constexpr std::size_t kMostRecordBytes = 1 << 20;

struct LoadedRecord {
  enum class Status {
    kRead,        // games holds the record, ranked
    kNone,        // no record yet
    kDamaged,     // it is not a record (problem says why)
    kUnreadable,  // it cannot be read (problem says why)
    kNewer,       // a later flipline's format, left alone
    kNoFolder,    // its folder cannot be opened (problem says why)
  };
  Status status = Status::kNone;
  std::vector<GameResult> games;
  std::string problem;
};

// The record's text as read: its games ranked (kRead), or why it is none
// (kDamaged, kNewer).
LoadedRecord ReadRecordText(std::string_view text);

// Adds a finished game to the games of a record, as the record keeps it:
// ranked as it will read back, the best kMostKept kept.
void KeepGame(std::vector<GameResult>& games, const GameResult& game);

// A finished game added to a record as it was loaded, for a store to write
// back: text is the record with the game, ranked. A record of a later
// flipline is left alone; a damaged or unreadable one is set aside first
// (set_aside gives the name it took, or false with why), and report tells
// of it. False with why_not when the game cannot be kept. record is the
// record's name in messages.
bool AddToLoaded(LoadedRecord old, const GameResult& game, const std::string& record,
                 const std::function<bool(std::string& aside, std::string& why)>& set_aside, std::string& text,
                 std::string& report, std::string& why_not);
// flipline --scores: the best ten games of the record (its path or name, as
// it is: shown printable and shortened here) to out, problems to err.
// kStatusOk once the record was read or there is none yet; kStatusFailed
// when it could not be read.
int ShowLoaded(const LoadedRecord& loaded, const std::string& record, std::FILE* out, std::FILE* err);

}  // namespace flipline

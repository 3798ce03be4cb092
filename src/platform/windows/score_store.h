// The best games on disk on Windows, in the user's local application data:
// %LOCALAPPDATA%\flipline\.
//
//   scores.txt             the scores file (scores/scores_text.h has its
//                          format)
//   scores.txt.new         the next scores file while it is written; a
//                          writer killed midway leaves it, the next one
//                          removes it
//   scores.lock            locked (LockFileEx) around every
//                          read-modify-write, so that two games ending at
//                          once both get in
//   scores.txt.damaged-<UTC time>[-n]
//                          a scores file that could not be read, set aside
//
// The steps of a save and its rules are the store's (scores/store.h); this
// is its Windows port: scores.txt.new is flushed to disk and moved over
// scores.txt (MoveFileExW, replacing, written through). A link (a reparse
// point) in place of the scores file is not followed: it is set aside like
// any file that cannot be read.
#pragma once
#include <cstdio>
#include <string>

#include "platform/scores/folder_store.h"

namespace flipline {

// The scores file's folder from the environment's LOCALAPPDATA (may be null):
// LOCALAPPDATA\flipline when that is an absolute path. False, with why in
// error, when it is not.
bool ScoresDir(const char* local_app_data, std::string& dir, std::string& error);

// flipline --scores: the best ten games to out, problems to err. kStatusOk
// once the scores file was read or there is none yet; kStatusFailed when it
// could not be read.
int ShowScores(const char* local_app_data, std::FILE* out, std::FILE* err);

}  // namespace flipline

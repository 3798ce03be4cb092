// The best games on disk on a POSIX system, in the XDG state directory:
// $XDG_STATE_HOME/flipline/, by default ~/.local/state/flipline/.
//
//   scores.txt             the scores file (scores/scores_text.h has its
//                          format)
//   scores.txt.new         the next scores file while it is written; a
//                          writer killed midway leaves it, the next one
//                          removes it
//   scores.lock            locked around every read-modify-write, so that
//                          two games ending at once both get in
//   scores.txt.damaged-<UTC time>[-n]
//                          a scores file that could not be read, set aside
//
// These are the game's own: each is opened from the folder without
// following a symbolic link, so nothing outside the folder is made, read or
// changed through one. The folder itself may be a link of the player's. A
// link in place of the scores file is set aside like any file that cannot
// be read; a lock that is a link or no regular file means the game is not
// kept.
//
// The steps of a save and its rules are the store's (scores/store.h); this
// is its POSIX port: scores.txt.new is flushed to disk and renamed over
// scores.txt.
#pragma once
#include <cstdio>
#include <string>

#include "platform/scores/folder_store.h"

namespace flipline {

// The scores file's directory from the environment's XDG_STATE_HOME and HOME
// (either may be null): $XDG_STATE_HOME/flipline when that is an absolute
// path (an empty or relative one is ignored), else $HOME/.local/state/flipline.
// False, with why in error, when HOME is not an absolute path either.
bool ScoresDir(const char* xdg_state_home, const char* home, std::string& dir, std::string& error);

// flipline --scores: the best ten games to out, problems to err. kStatusOk
// once the scores file was read or there is none yet; kStatusFailed when it
// could not be read.
int ShowScores(const char* xdg_state_home, const char* home, std::FILE* out, std::FILE* err);

}  // namespace flipline

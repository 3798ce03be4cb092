// What the store of the best games (store.h) asks of the system it runs on:
// the scores file, its lock and its place. Each system gives its own port:
// the POSIX one (posix/score_store), the Windows one (windows/score_store)
// and the browser's local storage (web/browser_scores). How the system does
// each call stays in its port; the steps of a save and what a damaged, a
// newer or a too large scores file comes to are the store's, the same
// everywhere.
//
// A port lives for one save or one reading: what it opens or holds (the
// folder, the lock, the new file) it lets go when it is destroyed.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/scores/best_games.h"

namespace flipline {

// How long a save waits for another game's save to finish.
constexpr int kLockWaitMs = 5000;

// Why a lock was not got within kLockWaitMs.
inline std::string LockHeldTooLong() {
  return "another flipline held it for " + std::to_string(kLockWaitMs / 1000) + " s";
}

class ScoresPort {
 public:
  virtual ~ScoresPort() = default;

  // The scores file's name in messages, as it is (a path from the
  // environment, or the browser's key): the store shows it printable.
  virtual std::string Name() const = 0;

  // Makes the scores file's place and takes the lock every save holds from
  // reading the file to replacing it, waiting up to kLockWaitMs for another
  // game's save. False with why, a whole clause ("the lock scores.lock:
  // another flipline held it for 5 s"). A port whose system may have no
  // such lock (a browser without Web Locks) goes on without it and checks
  // the file again at Replace.
  virtual bool Lock(std::string& why) = 0;

  // The scores file as it is, without changing it: kRead with its bytes in
  // text, never more than `most` of them (a larger file is kUnreadable,
  // "larger than `most` bytes"); kNone when there is none yet; kUnreadable
  // or kNoFolder with why in problem. Any time, with the lock or without.
  virtual LoadedScores::Status Read(std::size_t most, std::string& text, std::string& problem) = 0;

  // Puts the scores file that could not be read out of the way, under a
  // name of its own (aside) that no file set aside before has: nothing set
  // aside is ever overwritten. False with why.
  virtual bool SetAside(std::string& aside, std::string& why) = 0;

  // Writes text as the new scores file beside the old one, calling
  // wrote_block after each block written. False with why, the new file gone.
  virtual bool Write(const std::string& text, const std::function<void()>& wrote_block, std::string& why) = 0;
  // Flushes the new file to disk and closes it. False with why, the new
  // file gone.
  virtual bool Flush(std::string& why) = 0;

  enum class Replaced {
    kDone,       // the new file is the scores file
    kFailed,     // why says why; the old file is as it was
    kReadAgain,  // without the lock, the file changed since it was read
                 // (never once it was set aside: the copy stays, and the
                 // file it was is replaced)
  };
  // Puts the new file in the old one's place at once: whoever reads it
  // finds the old file or the new one, whole.
  virtual Replaced Replace(std::string& why) = 0;
  // After the replacement: makes it last where the system needs a call for
  // it. The scores file is whole either way.
  virtual void Settle() {}

  // A line "flipline: ...\n" to add when a damaged scores file is left as
  // it is because it could not be set aside: how the player removes it.
  virtual std::string WhenLeftDamaged() const { return {}; }
};

}  // namespace flipline

/*
 * Plays a key script as the Io port. Key questions go to ScriptedKeys with tick ticks_ + 1, and
 * the run stops by throwing RunStopped with an ok status.
 */
#include "platform/script/replaying_io.h"

#include <utility>

#include "platform/exit_status.h"

namespace flipline {

ReplayingIo::ReplayingIo(KeyScript script) : keys_(std::move(script)) {}

bool ReplayingIo::KeyDown(Arrow key) { return keys_.KeyDown(key, Now()); }

bool ReplayingIo::KeyWaiting() { return keys_.KeyWaiting(Now()); }

int ReplayingIo::ReadKey() {
  if (auto key = keys_.NextPress()) return *key;
  throw RunStopped{kStatusOk};
}

void ReplayingIo::TickDone(const Game& g) {
  (void)g;
  // Counted before the check: with "3 end", the run stops as the third tick finishes.
  ++ticks_;
  if (keys_.EndsAfter(ticks_)) throw RunStopped{kStatusOk};
}

}  // namespace flipline

// Answers the Io port's key questions from a key script, by tick: the one
// reading of a script, under ReplayingIo (replaying_io.h).
#pragma once
#include <cstddef>
#include <optional>

#include "platform/script/key_script.h"
#include "state/io.h"

namespace flipline {

class ScriptedKeys {
 public:
  explicit ScriptedKeys(KeyScript script);

  // Whether the arrow is down at the poll of tick `tick`. Ticks only go
  // forward, so the holds are walked once over the whole run.
  bool KeyDown(Arrow key, long tick);
  // Whether a press is waiting at tick `tick`.
  bool KeyWaiting(long tick) const;
  // The next press whatever its tick; nothing once the script has none left.
  std::optional<int> NextPress();
  // Whether the script ends the run once `ticks_done` ticks are done.
  bool EndsAfter(long ticks_done) const { return script_.end && ticks_done >= *script_.end; }

  const KeyScript& script() const { return script_; }

 private:
  KeyScript script_;
  std::size_t next_hold_ = 0;
  unsigned keys_ = 0;
  std::size_t next_type_ = 0;
};

}  // namespace flipline

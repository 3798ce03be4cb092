/*
 * Walks the script's sorted holds and presses with two cursors that only move forward.
 */
#include "platform/script/scripted_keys.h"

namespace flipline {

ScriptedKeys::ScriptedKeys(KeyScript script) : script_(std::move(script)) {}

bool ScriptedKeys::KeyDown(Arrow key, long tick) {
  // Applies every hold up to this tick: "4 hold L" then "4 hold R" leaves right down.
  while (next_hold_ < script_.holds.size() && script_.holds[next_hold_].tick <= tick) {
    keys_ = script_.holds[next_hold_++].keys;
  }
  return (keys_ & BitOf(key)) != 0;
}

bool ScriptedKeys::KeyWaiting(long tick) const {
  return next_type_ < script_.types.size() && script_.types[next_type_].tick <= tick;
}

// Takes the next press even if its tick has not come yet; KeyWaiting is what checks ticks.
std::optional<int> ScriptedKeys::NextPress() {
  if (next_type_ >= script_.types.size()) return std::nullopt;
  return script_.types[next_type_++].key;
}

}  // namespace flipline

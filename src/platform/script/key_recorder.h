// Writes the game being played as a key script that the headless runner and
// --replay play back to the same game, bit for bit.
#pragma once
#include <cstdint>
#include <string>

#include "platform/script/output_file.h"

namespace flipline {

class KeyRecorder {
 public:
  // Writes the head of the script (with the seed) to out, which stays the
  // caller's. Every line is flushed at once, so a crash keeps what came
  // before; a line that cannot be written fails out, which says why.
  KeyRecorder(OutputFile& out, std::uint32_t seed);

  // The arrows a tick's poll saw; only changes make a line. The script starts
  // with no arrow down.
  void Hold(long tick, unsigned keys);
  // A key press the game read in tick `tick`.
  void Type(long tick, int key);
  // The run stopped with `ticks_done` ticks done.
  void End(long ticks_done);

 private:
  void Line(const std::string& text);

  OutputFile& out_;
  unsigned keys_ = 0;
};

}  // namespace flipline

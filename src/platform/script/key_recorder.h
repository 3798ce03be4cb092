// Writes the game being played as a key script that the headless runner and
// --replay play back to the same game, bit for bit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forwarding_io.h"
#include "platform/script/output_file.h"

namespace flipline {

class KeyRecorder {
 public:
  // Writes the head of the script (with the seed, and args, the options
  // the game was started with, in its '# args:' line) to out, which stays
  // the caller's. Every line is flushed at once, so a crash keeps what came
  // before; a line that cannot be written fails out, which says why.
  KeyRecorder(OutputFile& out, std::uint32_t seed, const std::vector<std::string>& args = {});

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

// Records what the game reads of the keyboard as it plays: the arrows of
// each tick's poll and every key press, with their ticks; everything passes
// through to the Io below.
class RecordingIo : public ForwardingIo {
 public:
  // The recorder stays the caller's, to end the recording with the run.
  RecordingIo(Io& inner, KeyRecorder& recorder);

  // The first poll of a tick asks the Io below for all four arrows at once
  // and records them; every poll of the tick answers from them.
  bool KeyDown(Arrow key) override;
  int ReadKey() override;

 private:
  KeyRecorder& recorder_;
  long polled_tick_ = 0;  // the tick of the last poll; 0: none yet
  unsigned keys_ = 0;     // ArrowBits of that poll
};

}  // namespace flipline

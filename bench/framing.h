// What the output measurements share: the glyph widths a terminal reports
// at start-up, and a recorded game played headless with a frame taken
// wherever the terminal adapter writes one (at every sleep and every read
// that waits for a key).
#pragma once
#include <functional>
#include <utility>

#include "platform/live/glyphs.h"
#include "platform/script/key_script.h"
#include "platform/script/replaying_io.h"
#include "state/io.h"

namespace flipline {

// The widths of a terminal that answered the probes: the CJK families two
// columns, the others `ambiguous` columns; with 0, a terminal that did not
// answer (nothing known).
inline GlyphWidths AnsweredWidths(int ambiguous) {
  GlyphWidths w;
  if (ambiguous == 0) return w;
  for (const GlyphFamily& f : GlyphFamilies()) w.Set(f.probe, f.probe >= 0x3000 ? 2 : ambiguous);
  return w;
}

class FramingIo : public Io {
 public:
  // on_frame gets each frame; the run ends where the script ends, or after
  // last_tick (0: no such end) with a frame of that tick, as --ticks does.
  FramingIo(KeyScript script, std::function<void()> on_frame, long last_tick = 0)
      : keys_(std::move(script)), on_frame_(std::move(on_frame)), last_tick_(last_tick) {}

  bool KeyDown(Arrow key) override { return keys_.KeyDown(key); }
  bool KeyWaiting() override { return keys_.KeyWaiting(); }
  int ReadKey() override {
    on_frame_();
    return keys_.ReadKey();
  }
  void Sleep(int) override { on_frame_(); }
  void TickDone(const Game& g) override {
    keys_.TickDone(g);
    if (keys_.ticks() == last_tick_) {
      on_frame_();
      throw RunStopped{0};
    }
  }
  long ticks() const { return keys_.ticks(); }

 private:
  ReplayingIo keys_;
  std::function<void()> on_frame_;
  long last_tick_;
};

}  // namespace flipline

// How many bytes a tick costs on the terminal: the presenter's frames (only
// the cells that changed, one write per frame) against forwarding every write
// of the game as it happens. Plays a recorded key script headless, with a
// forwarding count watching the Screen beside it.
//
//   frame_bytes [KEYS] [TICKS]   (default: bench/data/wave0.keys, 1400 ticks)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/forwarding_count.h"
#include "flow/content.h"
#include "flow/flow.h"
#include "platform/script/scripted_keys.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/presenter.h"
#include "state/io.h"
#include "state/state.h"

namespace flipline {
namespace {

struct Tally {
  const char* name;
  GlyphWidths widths;
  bool sync;
  TextEncoder encoder;
  Presenter presenter;
  long long bytes = 0;
  long long frames = 0;
  long long largest = 0;

  Tally(const char* n, GlyphWidths w, bool s) : name(n), widths(std::move(w)), sync(s), presenter(encoder, widths, s) {}
  void Frame(const Screen& screen) {
    std::size_t n = presenter.Frame(screen).size();
    if (n == 0) return;
    bytes += static_cast<long long>(n);
    ++frames;
    if (static_cast<long long>(n) > largest) largest = static_cast<long long>(n);
  }
};

GlyphWidths Measured(int ambiguous) {
  GlyphWidths w;
  for (const GlyphFamily& f : GlyphFamilies()) w.Set(f.probe, f.probe >= 0x3000 ? 2 : ambiguous);
  return w;
}

// The headless runner's key answers; a frame wherever the terminal adapter
// presents one: at every sleep and every read that waits.
class MeasuringIo : public Io {
 public:
  MeasuringIo(KeyScript script, long tick_limit, Tally* tallies, int n)
      : keys_(std::move(script)), tick_limit_(tick_limit), tallies_(tallies), n_(n) {}
  void Attach(const Screen& s) { screen_ = &s; }
  bool KeyDown(Arrow key) override { return keys_.KeyDown(key, ticks_ + 1); }
  bool KeyWaiting() override { return keys_.KeyWaiting(ticks_ + 1); }
  int ReadKey() override {
    Present();
    if (auto k = keys_.NextPress()) return *k;
    throw RunStopped{0};
  }
  void Sleep(int) override { Present(); }
  void TickDone(const Game&) override {
    if (++ticks_ >= tick_limit_ || keys_.EndsAfter(ticks_)) throw RunStopped{0};
  }
  long ticks() const { return ticks_; }

 private:
  void Present() {
    for (int i = 0; i < n_; ++i) tallies_[i].Frame(*screen_);
  }
  ScriptedKeys keys_;
  long tick_limit_;
  Tally* tallies_;
  int n_;
  const Screen* screen_ = nullptr;
  long ticks_ = 0;
};

}  // namespace
}  // namespace flipline

int main(int argc, char** argv) {
  using namespace flipline;
  std::string path = argc > 1 ? argv[1] : FLIPLINE_BENCH_DATA "/wave0.keys";
  long tick_limit = argc > 2 ? std::atol(argv[2]) : 1400;
  KeyScript script;
  std::string error;
  if (!LoadKeyScript(path, script, error)) {
    std::fprintf(stderr, "frame_bytes: %s\n", error.c_str());
    return 2;
  }
  std::uint32_t seed = script.seed.value_or(1);
  Tally tallies[] = {
      {"presenter, glyphs measured narrow (tmux, xterm, kitty)", Measured(1), false},
      {"presenter, glyphs measured narrow, synchronized output", Measured(1), true},
      {"presenter, glyphs measured wide (CJK terminals)", Measured(2), false},
      {"presenter, widths unknown (no answer to the probe)", GlyphWidths(), false},
  };
  MeasuringIo io(script, tick_limit, tallies, static_cast<int>(std::size(tallies)));
  auto game = NewGame(seed, &io, GameContent());
  io.Attach(game->scr);
  ForwardingCount forwarded(game->scr);
  game->scr.SetObserver(&forwarded);
  try {
    RunGame(*game);
  } catch (const RunStopped&) {
  }
  long ticks = io.ticks();
  std::printf("key script %s, seed %u: %ld ticks\n\n", path.c_str(), seed, ticks);
  std::printf("%-58s %12s %10s %8s %10s\n", "", "bytes", "per tick", "frames", "largest");
  std::printf("%-58s %12lld %10.1f %8s %10s\n", "forwarding every write as it happens",
              forwarded.bytes(), static_cast<double>(forwarded.bytes()) / ticks, "-", "-");
  for (const Tally& t : tallies) {
    std::printf("%-58s %12lld %10.1f %8lld %10lld\n", t.name, t.bytes, static_cast<double>(t.bytes) / ticks,
                t.frames, t.largest);
  }
  return 0;
}

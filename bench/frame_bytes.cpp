// How many bytes a tick costs on the terminal, over a recorded game played
// headless: the presenter's frames against what ncurses sends for the same
// frames, against forwarding every write of the game as it happens, and
// against an estimate of the least any program could send (least_bytes.h).
// A frame is taken wherever the terminal adapter presents one: at every
// sleep and at every read that waits.
//
//   frame_bytes [KEYS [TICKS]]   (default: bench/data/whole_game.keys, all of it)
//
// A `# args: --set NAME=VALUE ...` comment in the key script applies those
// sets, as the golden replays do.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/curses_bytes.h"
#include "bench/forwarding_count.h"
#include "bench/least_bytes.h"
#include "flow/content.h"
#include "flow/flow.h"
#include "platform/headless/runner.h"
#include "platform/script/scripted_keys.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/presenter.h"
#include "state/io.h"
#include "state/state.h"

namespace flipline {
namespace {

// Widths as a terminal answers the start-up probe: the CJK families two
// columns, the others `ambiguous` columns.
GlyphWidths Measured(int ambiguous) {
  GlyphWidths w;
  for (const GlyphFamily& f : GlyphFamilies()) w.Set(f.probe, f.probe >= 0x3000 ? 2 : ambiguous);
  return w;
}

struct PresenterTally {
  const char* name;
  GlyphWidths widths;
  TextEncoder encoder;
  Presenter presenter;
  long long bytes = 0;
  long long frames = 0;
  long long largest = 0;

  PresenterTally(const char* n, GlyphWidths w, bool sync) : name(n), widths(std::move(w)), presenter(encoder, widths, sync) {}
  void Frame(const Screen& screen) {
    long long n = static_cast<long long>(presenter.Frame(screen).size());
    if (n == 0) return;
    bytes += n;
    ++frames;
    largest = std::max(largest, n);
  }
};

struct Tallies {
  PresenterTally narrow{"presenter, box drawing one column wide", Measured(1), false};
  PresenterTally wide{"presenter, box drawing two columns wide", Measured(2), false};
  PresenterTally sync{"presenter, one wide, synchronized output", Measured(1), true};
  PresenterTally unknown{"presenter, widths unknown (probes unanswered)", GlyphWidths(), false};
  GlyphWidths narrow_widths = Measured(1);
  GlyphWidths wide_widths = Measured(2);
  LeastBytes least_narrow{[this](char32_t ch) { return narrow_widths.Of(ch); }, false};
  LeastBytes least_wide{[this](char32_t ch) { return wide_widths.Of(ch); }, false};
  LeastBytes blanks_narrow{[this](char32_t ch) { return narrow_widths.Of(ch); }, true};
  LeastBytes blanks_wide{[this](char32_t ch) { return wide_widths.Of(ch); }, true};
  long long least_narrow_bytes = 0;
  long long least_wide_bytes = 0;
  long long blanks_narrow_bytes = 0;
  long long blanks_wide_bytes = 0;
  CursesBytes curses_narrow{"xterm-256color", false};
  CursesBytes curses_wide{"xterm-256color", true};
  long long frames = 0;

  void Frame(const Screen& s) {
    ++frames;
    narrow.Frame(s);
    wide.Frame(s);
    sync.Frame(s);
    unknown.Frame(s);
    least_narrow_bytes += least_narrow.Frame(s);
    least_wide_bytes += least_wide.Frame(s);
    blanks_narrow_bytes += blanks_narrow.Frame(s);
    blanks_wide_bytes += blanks_wide.Frame(s);
    curses_narrow.Frame(s);
    curses_wide.Frame(s);
  }
};

class MeasuringIo : public Io {
 public:
  MeasuringIo(KeyScript script, long tick_limit, Tallies& tallies)
      : keys_(std::move(script)), tick_limit_(tick_limit), tallies_(tallies) {}
  void Attach(const Screen& s) { screen_ = &s; }
  bool KeyDown(Arrow key) override { return keys_.KeyDown(key, ticks_ + 1); }
  bool KeyWaiting() override { return keys_.KeyWaiting(ticks_ + 1); }
  int ReadKey() override {
    tallies_.Frame(*screen_);
    if (auto k = keys_.NextPress()) return *k;
    throw RunStopped{0};
  }
  void Sleep(int) override { tallies_.Frame(*screen_); }
  void TickDone(const Game&) override {
    if (++ticks_ >= tick_limit_ || keys_.EndsAfter(ticks_)) throw RunStopped{0};
  }
  long ticks() const { return ticks_; }

 private:
  ScriptedKeys keys_;
  long tick_limit_;
  Tallies& tallies_;
  const Screen* screen_ = nullptr;
  long ticks_ = 0;
};

// The --set values of a `# args:` comment.
std::vector<std::string> ArgsSets(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> sets;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# args:", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    for (std::string w; words >> w;) {
      if (w == "--set" && words >> w) {
        sets.push_back(w);
      } else if (w.rfind("--set=", 0) == 0) {
        sets.push_back(w.substr(6));
      }
    }
  }
  return sets;
}

void Row(const char* name, long long bytes, long ticks, const char* extra = "") {
  std::printf("  %-50s %12lld %10.1f%s\n", name, bytes, static_cast<double>(bytes) / ticks, extra);
}

}  // namespace
}  // namespace flipline

int main(int argc, char** argv) {
  using namespace flipline;
  // ncurses takes glyph widths from the locale.
  if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::fprintf(stderr, "frame_bytes: the C.UTF-8 locale is missing\n");
    return 2;
  }
  std::string path = argc > 1 ? argv[1] : FLIPLINE_BENCH_DATA "/whole_game.keys";
  long tick_limit = argc > 2 ? std::atol(argv[2]) : 1000000;
  KeyScript script;
  std::string error;
  if (!LoadKeyScript(path, script, error)) {
    std::fprintf(stderr, "frame_bytes: %s\n", error.c_str());
    return 2;
  }
  std::uint32_t seed = script.seed.value_or(1);
  auto tallies = std::make_unique<Tallies>();
  MeasuringIo io(script, tick_limit, *tallies);
  auto game = NewGame(seed, &io, GameContent());
  std::vector<std::string> sets = ArgsSets(path);
  if (!ApplySets(*game, sets, error)) {
    std::fprintf(stderr, "frame_bytes: %s\n", error.c_str());
    return 2;
  }
  io.Attach(game->scr);
  ForwardingCount forwarded(game->scr);
  game->scr.SetObserver(&forwarded);
  try {
    RunGame(*game);
  } catch (const RunStopped&) {
  }
  long ticks = io.ticks();
  Tallies& t = *tallies;
  std::printf("key script %s, seed %u", path.c_str(), seed);
  for (const std::string& s : sets) std::printf(", --set %s", s.c_str());
  std::printf(": %ld ticks, %lld frames\n\n", ticks, t.frames);
  std::printf("  %-50s %12s %10s\n", "", "bytes", "per tick");
  for (int wide = 0; wide < 2; ++wide) {
    const PresenterTally& p = wide ? t.wide : t.narrow;
    long long curses = wide ? t.curses_wide.Bytes() : t.curses_narrow.Bytes();
    long long least = wide ? t.least_wide_bytes : t.least_narrow_bytes;
    long long blanks = wide ? t.blanks_wide_bytes : t.blanks_narrow_bytes;
    std::printf("box drawing %s:\n", wide ? "two columns wide" : "one column wide");
    Row("presenter", p.bytes, ticks);
    Row("ncurses 6 (xterm-256color), same frames", curses, ticks);
    Row("estimate of the least", least, ticks);
    Row("estimate of the least, a blank by its background", blanks, ticks);
    std::printf("  %-50s %12s %10.3f\n", "presenter / ncurses", "", static_cast<double>(p.bytes) / curses);
    std::printf("  %-50s %12s %10.3f\n", "presenter / least", "", static_cast<double>(p.bytes) / least);
    std::printf("  %-50s %12s %10.3f\n", "presenter / least, a blank by its background", "",
                static_cast<double>(p.bytes) / blanks);
  }
  std::printf("other ways:\n");
  Row("forwarding every console call as it happens", forwarded.bytes(), ticks);
  std::printf("  %-50s %12s %10.3f\n", "presenter (one wide) / forwarding", "",
              static_cast<double>(t.narrow.bytes) / forwarded.bytes());
  Row(t.sync.name, t.sync.bytes, ticks);
  Row(t.unknown.name, t.unknown.bytes, ticks);
  std::printf("largest frame: %lld bytes (one wide), %lld (two wide)\n", t.narrow.largest, t.wide.largest);
  return 0;
}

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
#include <string>
#include <vector>

#include "bench/curses_bytes.h"
#include "bench/forwarding_count.h"
#include "bench/framing.h"
#include "bench/least_bytes.h"
#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/game_setup.h"
#include "platform/terminal/presenter.h"
#include "state/state.h"

namespace flipline {
namespace {

struct PresenterTally {
  const char* name;
  GlyphWidths widths;
  TextEncoder encoder;
  Presenter presenter;
  long long bytes = 0;
  long long frames = 0;
  long long largest = 0;

  // The encoder and widths are declared before the presenter, so they are built first and ready
  // when the presenter is built from them.
  PresenterTally(const char* n, GlyphWidths w, bool sync)
      : name(n), widths(std::move(w)), presenter(encoder, widths, sync) {}
  void Frame(const Screen& screen) {
    long long n = static_cast<long long>(presenter.Frame(screen).size());
    // An empty frame means the presenter had nothing to send; it does not count as a frame or
    // toward largest.
    if (n == 0) return;
    bytes += n;
    ++frames;
    largest = std::max(largest, n);
  }
};

struct Tallies {
  PresenterTally narrow{"presenter, box drawing one column wide", AnsweredWidths(1), false};
  PresenterTally wide{"presenter, box drawing two columns wide", AnsweredWidths(2), false};
  PresenterTally sync{"presenter, one wide, synchronized output", AnsweredWidths(1), true};
  PresenterTally unknown{"presenter, widths unknown (probes unanswered)", AnsweredWidths(0), false};
  GlyphWidths narrow_widths = AnsweredWidths(1);
  GlyphWidths wide_widths = AnsweredWidths(2);
  // narrow_widths and wide_widths are declared above, so they are built before the LeastBytes
  // constructor calls these lambdas to fill its table.
  LeastBytes least_narrow{[this](char32_t ch) { return narrow_widths.Of(ch); }, false};
  LeastBytes least_wide{[this](char32_t ch) { return wide_widths.Of(ch); }, false};
  LeastBytes blanks_narrow{[this](char32_t ch) { return narrow_widths.Of(ch); }, true};
  LeastBytes blanks_wide{[this](char32_t ch) { return wide_widths.Of(ch); }, true};
  long long least_narrow_bytes = 0;
  long long least_wide_bytes = 0;
  long long blanks_narrow_bytes = 0;
  long long blanks_wide_bytes = 0;
  // Both ncurses measures use the same terminal type, and each keeps its own SCREEN;
  // CursesBytes::Frame makes it current before drawing.
  CursesBytes curses_narrow{"xterm-256color", false};
  CursesBytes curses_wide{"xterm-256color", true};
  long long frames = 0;

  void Frame(const Screen& s) {
    // Counts every frame taken, including those the presenters found empty.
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

// The --set values of a `# args:` line.
std::vector<std::string> ArgsSets(const std::vector<std::string>& args) {
  std::vector<std::string> sets;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A bare --set takes the next word as its value; a trailing --set with nothing after it is
    // dropped.
    if (args[i] == "--set" && i + 1 < args.size()) {
      sets.push_back(args[++i]);
    } else if (args[i].rfind("--set=", 0) == 0) {
      // The prefix test matches --set=NAME=VALUE, and the 6 skips the characters of "--set=".
      sets.push_back(args[i].substr(6));
    }
  }
  return sets;
}

void Row(const char* name, long long bytes, long ticks, const char* extra = "") {
  // Prints the name, the total bytes and the bytes per tick, followed by any extra text.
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
  // A limit of 0 plays the whole script; FramingIo only stops early when the tick count reaches a
  // nonzero limit.
  long tick_limit = argc > 2 ? std::atol(argv[2]) : 0;
  KeyScript script;
  std::string error;
  if (!LoadKeyScript(path, script, error)) {
    std::fprintf(stderr, "frame_bytes: %s\n", error.c_str());
    return 2;
  }
  std::uint32_t seed = script.seed.value_or(1);
  // Held on the heap because it carries several large tables, such as the 65536-entry table in
  // each LeastBytes; it is built after the locale is set, since the ncurses measures depend on it.
  auto tallies = std::make_unique<Tallies>();
  const Screen* screen = nullptr;
  FramingIo io(
      script, [&] { tallies->Frame(*screen); }, tick_limit);
  auto game = NewGame(seed, &io, GameContent());
  screen = &game->scr;
  std::vector<std::string> sets = ArgsSets(script.args);
  if (!ApplySets(*game, sets, error)) {
    std::fprintf(stderr, "frame_bytes: %s\n", error.c_str());
    return 2;
  }
  // The observer is attached after the sets are applied, so only events from the run itself are
  // counted.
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
    // The ncurses screens are still open at this point, so the bytes ncurses sends when it ends
    // are not included.
    long long curses = wide ? t.curses_wide.Bytes() : t.curses_narrow.Bytes();
    long long least = wide ? t.least_wide_bytes : t.least_narrow_bytes;
    long long blanks = wide ? t.blanks_wide_bytes : t.blanks_narrow_bytes;
    std::printf("box drawing %s:\n", wide ? "two columns wide" : "one column wide");
    Row("presenter", p.bytes, ticks);
    Row("ncurses 6 (xterm-256color), same frames", curses, ticks);
    Row("estimate of the least", least, ticks);
    Row("estimate of the least, a blank by its background", blanks, ticks);
    // A ratio below 1 means the presenter sent fewer bytes than the measure it is compared with.
    std::printf("  %-50s %12s %10.3f\n", "presenter / ncurses", "", static_cast<double>(p.bytes) / curses);
    std::printf("  %-50s %12s %10.3f\n", "presenter / least", "", static_cast<double>(p.bytes) / least);
    std::printf("  %-50s %12s %10.3f\n", "presenter / least, a blank by its background", "",
                static_cast<double>(p.bytes) / blanks);
  }
  std::printf("other ways:\n");
  Row("forwarding every console call as it happens", forwarded.bytes(), ticks);
  // Forwarding adds a blank after every non-ASCII glyph, just as the presenter does for box
  // drawing one column wide, so the two are compared.
  std::printf("  %-50s %12s %10.3f\n", "presenter (one wide) / forwarding", "",
              static_cast<double>(t.narrow.bytes) / forwarded.bytes());
  Row(t.sync.name, t.sync.bytes, ticks);
  Row(t.unknown.name, t.unknown.bytes, ticks);
  // The largest single frame, a bound on what one presenter write can cost.
  std::printf("largest frame: %lld bytes (one wide), %lld (two wide)\n", t.narrow.largest, t.wide.largest);
  return 0;
}

// The presenter's bytes over a whole recorded wave, held against the
// estimate of the least any program could send for the same frames
// (bench/least_bytes.h). A presenter that drops one of its shorter moves or
// colour codes still draws the right screen, so only this catches it.
#include <gtest/gtest.h>

#include <string>

#include "bench/least_bytes.h"
#include "flow/content.h"
#include "flow/flow.h"
#include "platform/script/key_script.h"
#include "platform/script/scripted_keys.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/presenter.h"
#include "state/io.h"
#include "state/state.h"
#include "pty_harness.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::Pty;
using testing::SpawnGame;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;

struct Bytes {
  long long presenter = 0;
  long long least = 0;          // every cell as it is
  long long by_background = 0;  // a blank by its background
};

// A frame wherever the terminal adapter presents one: at every sleep and
// every read that waits.
class FramingIo : public Io {
 public:
  // ambiguous: the columns of the glyphs a terminal may draw one or two
  // wide; 0: not known (the terminal did not answer).
  FramingIo(KeyScript script, int ambiguous, long last_tick = 0)
      : keys_(std::move(script)),
        last_tick_(last_tick),
        widths_(Widths(ambiguous)),
        presenter_(encoder_, widths_, false),
        least_([this](char32_t ch) { return widths_.Of(ch); }, false),
        by_background_([this](char32_t ch) { return widths_.Of(ch); }, true) {}
  void Attach(const Screen& s) { screen_ = &s; }
  bool KeyDown(Arrow key) override { return keys_.KeyDown(key, ticks_ + 1); }
  bool KeyWaiting() override { return keys_.KeyWaiting(ticks_ + 1); }
  int ReadKey() override {
    Frame();
    if (auto k = keys_.NextPress()) return *k;
    throw RunStopped{0};
  }
  void Sleep(int) override { Frame(); }
  void TickDone(const Game&) override {
    if (keys_.EndsAfter(++ticks_)) throw RunStopped{0};
    if (ticks_ == last_tick_) {
      Frame();
      throw RunStopped{0};
    }
  }
  const Bytes& bytes() const { return bytes_; }
  const std::string& frames() const { return frames_; }
  long ticks() const { return ticks_; }

 private:
  static GlyphWidths Widths(int ambiguous) {
    GlyphWidths w;
    if (ambiguous == 0) return w;
    for (const GlyphFamily& f : GlyphFamilies()) w.Set(f.probe, f.probe >= 0x3000 ? 2 : ambiguous);
    return w;
  }
  void Frame() {
    std::string frame = presenter_.Frame(*screen_);
    bytes_.presenter += static_cast<long long>(frame.size());
    frames_ += frame;
    bytes_.least += least_.Frame(*screen_);
    bytes_.by_background += by_background_.Frame(*screen_);
  }
  ScriptedKeys keys_;
  long last_tick_;
  GlyphWidths widths_;
  TextEncoder encoder_;
  Presenter presenter_;
  LeastBytes least_;
  LeastBytes by_background_;
  const Screen* screen_ = nullptr;
  long ticks_ = 0;
  Bytes bytes_;
  std::string frames_;
};

TEST(PresenterBytes, AWholeWaveCostsLessThanTheEstimateAndCloseToItsBlankAwareForm) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(LoadKeyScript(FLIPLINE_SOURCE_DIR "/tests/golden/pattern1.keys", script, error)) << error;
  for (int ambiguous : {1, 2}) {
    FramingIo io(script, ambiguous);
    auto game = NewGame(script.seed.value_or(1), &io, GameContent());
    io.Attach(game->scr);
    try {
      RunGame(*game);
    } catch (const RunStopped&) {
    }
    ASSERT_EQ(io.ticks(), 1400);
    const Bytes& b = io.bytes();
    SCOPED_TRACE("glyphs " + std::to_string(ambiguous) + " wide: presenter " + std::to_string(b.presenter) +
                 ", least " + std::to_string(b.least) + ", by background " + std::to_string(b.by_background));
    // Taking blanks by their background, the presenter sends less than any
    // program that draws every cell as it is could. It uses no erasing codes
    // (their background is not the same on every terminal), which the
    // blank-aware estimate counts, and stays within 1.3 percent of it on
    // this wave: the bound leaves room for that, not for a lost move (going
    // to rows by address alone costs 9 percent here).
    EXPECT_LT(b.presenter, b.least);
    EXPECT_LT(static_cast<double>(b.presenter), 1.03 * static_cast<double>(b.by_background));
  }
}

// The real binary in a pseudo-terminal sends exactly the presenter's frames,
// at the same points of the game: from its first full frame to the hand-back,
// its output is what a presenter in this process makes of the same game.
// --replay FILE --ticks N --no-sleep ends after tick N at once; a terminal
// that answers none of the start-up questions is waited out and drawn for
// with the glyph widths unknown.
TEST(PresenterBytes, TheRealBinarySendsThePresentersFramesAndNothingElse) {
  const std::string keys = FLIPLINE_SOURCE_DIR "/tests/golden/pattern1.keys";
  KeyScript script;
  std::string error;
  ASSERT_TRUE(LoadKeyScript(keys, script, error)) << error;
  constexpr long kTicks = 300;
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "glyphs measured two wide" : "no answers");
    // What the terminal should get: the harness measures every glyph two wide.
    FramingIo io(script, answers ? 2 : 0, kTicks);
    auto game = NewGame(script.seed.value_or(1), &io, GameContent());
    io.Attach(game->scr);
    try {
      RunGame(*game);
    } catch (const RunStopped&) {
    }
    ASSERT_EQ(io.ticks(), kTicks);

    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid = SpawnGame({"--replay", keys, "--ticks", std::to_string(kTicks), "--no-sleep"}, pty.slave(),
                          pty.slave());
    TerminalSide::Options opts;
    opts.answers = answers;
    TerminalSide side(pty.master(), opts);
    std::optional<Ended> ended = WaitForEnd(pid, 20000, &side);
    side.Pump(50);
    ASSERT_TRUE(ended) << "still running after 20 s";
    EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();

    const std::string& out = side.output();
    std::size_t first = out.find("\x1b[0m\x1b[H\x1b[2J");
    ASSERT_NE(first, std::string::npos) << "no full frame";
    const std::string& frames = io.frames();
    ASSERT_GE(out.size() - first, frames.size());
    std::string sent = out.substr(first, frames.size());
    if (sent != frames) {
      std::size_t at = 0;
      while (sent[at] == frames[at]) ++at;
      FAIL() << "the frames part at byte " << at << " of " << frames.size() << ": sent "
             << Visible(sent.substr(at, 40)) << ", expected " << Visible(frames.substr(at, 40));
    }
    // Then the hand-back and the line on the game, and nothing more.
    std::string rest = out.substr(first + frames.size());
    EXPECT_LT(rest.size(), 120u) << Visible(rest);
    EXPECT_NE(rest.find("flipline: ended in wave 1 of 7"), std::string::npos) << Visible(rest);
  }
}

}  // namespace
}  // namespace flipline

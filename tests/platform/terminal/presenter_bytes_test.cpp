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

namespace flipline {
namespace {

struct Bytes {
  long long presenter = 0;
  long long least = 0;          // every cell as it is
  long long by_background = 0;  // a blank by its background
};

// A frame wherever the terminal adapter presents one: at every sleep and
// every read that waits.
class FramingIo : public Io {
 public:
  FramingIo(KeyScript script, int ambiguous)
      : keys_(std::move(script)),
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
  }
  const Bytes& bytes() const { return bytes_; }
  long ticks() const { return ticks_; }

 private:
  static GlyphWidths Widths(int ambiguous) {
    GlyphWidths w;
    for (const GlyphFamily& f : GlyphFamilies()) w.Set(f.probe, f.probe >= 0x3000 ? 2 : ambiguous);
    return w;
  }
  void Frame() {
    bytes_.presenter += static_cast<long long>(presenter_.Frame(*screen_).size());
    bytes_.least += least_.Frame(*screen_);
    bytes_.by_background += by_background_.Frame(*screen_);
  }
  ScriptedKeys keys_;
  GlyphWidths widths_;
  TextEncoder encoder_;
  Presenter presenter_;
  LeastBytes least_;
  LeastBytes by_background_;
  const Screen* screen_ = nullptr;
  long ticks_ = 0;
  Bytes bytes_;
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

}  // namespace
}  // namespace flipline

// The presenter's bytes over a whole recorded wave, held against the
// estimate of the least any program could send for the same frames
// (bench/least_bytes.h). A presenter that drops one of its shorter moves or
// colour codes still draws the right screen, so only this catches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bench/framing.h"
#include "bench/least_bytes.h"
#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/live/glyphs.h"
#include "platform/posix/pty_harness.h"
#include "platform/script/key_script.h"
#include "platform/terminal/presenter.h"
#include "state/state.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::kPatientMs;
using testing::Pty;
using testing::SpawnGame;
using testing::TerminalSide;
using testing::Visible;
using testing::WaitForEnd;

// What one game sends: the presenter's frames, and the two estimates of the
// least for the same frames.
struct Measured {
  explicit Measured(int ambiguous)
      : widths(AnsweredWidths(ambiguous)),
        presenter(encoder, widths, false),
        least([this](char32_t ch) { return widths.Of(ch); }, false),
        by_background([this](char32_t ch) { return widths.Of(ch); }, true) {}
  void Frame(const Screen& s) {
    frames += presenter.Frame(s);
    least_bytes += least.Frame(s);
    by_background_bytes += by_background.Frame(s);
  }

  GlyphWidths widths;
  TextEncoder encoder;
  Presenter presenter;
  LeastBytes least;          // every cell as it is
  LeastBytes by_background;  // a blank by its background
  std::string frames;
  long long least_bytes = 0;
  long long by_background_bytes = 0;
  long ticks = 0;
};

// Plays the script headless, a frame wherever the terminal adapter writes
// one; ambiguous as AnsweredWidths takes it; last_tick as --ticks.
std::unique_ptr<Measured> Measure(const KeyScript& script, int ambiguous, long last_tick = 0) {
  auto m = std::make_unique<Measured>(ambiguous);
  const Screen* screen = nullptr;
  FramingIo io(
      script, [&] { m->Frame(*screen); }, last_tick);
  auto game = NewGame(script.seed.value_or(1), &io, GameContent());
  screen = &game->scr;
  try {
    RunGame(*game);
  } catch (const RunStopped&) {
  }
  m->ticks = io.ticks();
  return m;
}

TEST(PresenterBytes, AWholeWaveCostsLessThanTheEstimateAndCloseToItsBlankAwareForm) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(LoadKeyScript(FLIPLINE_SOURCE_DIR "/tests/golden/pattern1.keys", script, error)) << error;
  for (int ambiguous : {1, 2}) {
    std::unique_ptr<Measured> m = Measure(script, ambiguous);
    ASSERT_EQ(m->ticks, 1400);
    const auto presenter = static_cast<long long>(m->frames.size());
    SCOPED_TRACE("glyphs " + std::to_string(ambiguous) + " wide: presenter " + std::to_string(presenter) + ", least " +
                 std::to_string(m->least_bytes) + ", by background " + std::to_string(m->by_background_bytes));
    // Taking blanks by their background, the presenter sends less than any
    // program that draws every cell as it is could. It uses no erasing codes
    // (their background is not the same on every terminal), which the
    // blank-aware estimate counts, and stays within 1.3 percent of it on
    // this wave: the bound leaves room for that, not for a lost move (going
    // to rows by address alone costs 9 percent here).
    EXPECT_LT(presenter, m->least_bytes);
    EXPECT_LT(static_cast<double>(presenter), 1.03 * static_cast<double>(m->by_background_bytes));
  }
}

// The real binary in a pseudo-terminal sends exactly the presenter's frames,
// at the same points of the game: from its first full frame to the hand-back,
// its output is what a presenter in this process makes of the same game,
// but for the terminal's title (OSC 2), where TERM takes one.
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
    std::unique_ptr<Measured> m = Measure(script, answers ? 2 : 0, kTicks);
    ASSERT_EQ(m->ticks, kTicks);

    Pty pty;
    ASSERT_TRUE(pty.ok());
    pid_t pid =
        SpawnGame({"--replay", keys, "--ticks", std::to_string(kTicks), "--no-sleep"}, pty.slave(), pty.slave());
    TerminalSide::Options opts;
    opts.answers = answers;
    TerminalSide side(pty.master(), opts);
    std::optional<Ended> ended = WaitForEnd(pid, kPatientMs, &side);
    ASSERT_TRUE(ended) << "still running after " << kPatientMs / 1000 << " s";
    ASSERT_TRUE(side.PumpToTheEnd(kPatientMs)) << "the terminal did not get all the game wrote";
    EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();

    std::string out = side.output();
    for (std::size_t at; (at = out.find("\x1b]2;")) != std::string::npos;) out.erase(at, out.find('\x07', at) + 1 - at);
    std::size_t first = out.find("\x1b[0m\x1b[H\x1b[2J");
    ASSERT_NE(first, std::string::npos) << "no full frame";
    const std::string& frames = m->frames;
    ASSERT_GE(out.size() - first, frames.size());
    std::string sent = out.substr(first, frames.size());
    if (sent != frames) {
      std::size_t at = 0;
      while (sent[at] == frames[at]) ++at;
      FAIL() << "the frames part at byte " << at << " of " << frames.size() << ": sent " << Visible(sent.substr(at, 40))
             << ", expected " << Visible(frames.substr(at, 40));
    }
    // Then the hand-back and the line on the game, and nothing more.
    std::string rest = out.substr(first + frames.size());
    EXPECT_LT(rest.size(), 120u) << Visible(rest);
    EXPECT_NE(rest.find("flipline: ended in wave 1 of 7"), std::string::npos) << Visible(rest);
  }
}

}  // namespace
}  // namespace flipline

#include "platform/console_cells/console_io.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "screen/screen.h"
#include "state/state.h"

namespace flipline {
namespace {

// A console whose input comes in batches, one batch per read, and whose
// clock moves on by the time each read waits when it has nothing.
class FakeConsole : public ConsolePort {
 public:
  bool Draw(const ConsoleFrame& frame, const std::vector<CellSpan>& spans) override {
    for (const CellSpan& s : spans) {
      for (int c = s.left; c <= s.right; ++c) {
        std::size_t i = static_cast<std::size_t>(s.row) * kScreenCols + c;
        shown[i] = frame[i];
      }
    }
    draws.push_back(spans);
    log.push_back("draw");
    return true;
  }
  bool Read(int timeout_ms, std::vector<ConsoleInput>& out) override {
    ++reads;
    if (!batches.empty()) {
      for (const ConsoleInput& in : batches.front()) {
        if (in.type == ConsoleInput::kResized) size = next_size;
        out.push_back(in);
      }
      batches.pop_front();
      return true;
    }
    now += timeout_ms;
    if (stop == 0) stop = stop_when_idle;
    return !gone;
  }
  TermSize Size() override { return size; }
  int TakeStop() override { return std::exchange(stop, 0); }
  long long NowMs() override { return now; }
  void SetTitle(const std::string& text) override { log.push_back("title " + text); }

  std::string Row(int row) const {
    std::string s;
    for (int c = 0; c < kScreenCols; ++c)
      s += static_cast<char>(shown[static_cast<std::size_t>(row) * kScreenCols + c].ch);
    return s;
  }

  std::deque<std::vector<ConsoleInput>> batches;
  ConsoleFrame shown{};
  std::vector<std::vector<CellSpan>> draws;
  std::vector<std::string> log;  // "draw" and "title TEXT", in their order
  TermSize size{40, 80};
  TermSize next_size{40, 80};
  int stop = 0;
  int stop_when_idle = 0;  // the stop that comes once the batches are taken
  bool gone = false;
  int reads = 0;
  long long now = 0;
};

ConsoleInput Key(bool down, std::uint16_t code, char16_t ch = 0) {
  ConsoleInput in;
  in.key = {down, 1, code, ch, 0};
  return in;
}
ConsoleInput Focus() { return {ConsoleInput::kFocusLost, {}}; }
ConsoleInput Resized() { return {ConsoleInput::kResized, {}}; }

// Each tick reads its arrows once; the batch before it is what the console
// reported meanwhile.
struct ArrowTick {
  std::vector<ConsoleInput> before;
  bool left;
};

TEST(ConsoleIo, AnArrowIsDownForExactlyTheTicksItIsHeld) {
  const std::vector<ArrowTick> ticks = {
      {{}, false},
      {{Key(true, vk::kLeft)}, true},
      {{}, true},  // held, and the console sends no repeat in time
      {{}, true},
      {{Key(false, vk::kLeft)}, false},
      {{Key(true, vk::kLeft)}, true},
      {{Focus()}, false},  // the key-up goes to another window
  };
  FakeConsole port;
  Screen screen;
  GlyphWidths widths;
  ConsoleIo io(port, screen, widths, {});
  std::unique_ptr<Game> g = NewGame(1, nullptr, GameContent());
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    port.batches.push_back(ticks[i].before);
    EXPECT_EQ(io.KeyDown(Arrow::kLeft), ticks[i].left) << "tick " << i;
    EXPECT_EQ(io.KeyDown(Arrow::kLeft), ticks[i].left) << "tick " << i << ", second poll";
    port.batches.clear();
    io.TickDone(*g);
  }
}

struct StopCase {
  const char* name;
  std::vector<ConsoleInput> input;
  int outside_stop;
  int status;
  int signal;
};

TEST(ConsoleIo, CtrlCAndStopsFromOutsideEndTheRunWithTheStatusOfTheirSignal) {
  ConsoleInput ctrl_c = Key(true, vk::kC, 3);
  const std::vector<StopCase> cases = {
      {"ctrl-c", {ctrl_c}, 0, 130, kSignalInterrupt},
      {"ctrl-break or ctrl-c from the handler", {}, kSignalInterrupt, 130, kSignalInterrupt},
      {"window closed", {}, kSignalHangUp, 129, kSignalHangUp},
      {"log off", {}, kSignalTerminate, 143, kSignalTerminate},
  };
  for (const StopCase& c : cases) {
    FakeConsole port;
    Screen screen;
    GlyphWidths widths;
    ConsoleIo io(port, screen, widths, {});
    port.batches.push_back(c.input);
    port.stop = c.outside_stop;
    try {
      io.Sleep(20);
      ADD_FAILURE() << c.name << ": the sleep went on";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.status, c.status) << c.name;
      EXPECT_EQ(io.stop_signal(), c.signal) << c.name;
    }
  }
}

TEST(ConsoleIo, KeysWaitInTheQueueAsTheyDoInTheTerminal) {
  FakeConsole port;
  Screen screen;
  GlyphWidths widths;
  ConsoleIo io(port, screen, widths, {});
  port.batches.push_back({Key(true, 'Y', u'y'), Key(false, 'Y', u'y'), Key(true, ' ', u' ')});
  ASSERT_TRUE(io.KeyWaiting());
  EXPECT_EQ(io.ReadKey(), 'y');
  EXPECT_EQ(io.ReadKey(), ' ');
  port.batches.push_back({});
  port.batches.push_back({Key(true, 'N', u'n')});
  EXPECT_EQ(io.ReadKey(), 'n');  // waited for it
}

TEST(ConsoleIo, WritesOnlyTheRowsThatChangedSinceTheLastFrame) {
  FakeConsole port;
  Screen screen;
  GlyphWidths widths;
  ConsoleIoOptions opts;
  opts.no_sleep = true;
  ConsoleIo io(port, screen, widths, opts);
  screen.MoveCursor(0, 0);
  screen.Write("first");
  io.Sleep(20);
  ASSERT_EQ(port.draws.size(), 1u);
  EXPECT_EQ(port.draws[0].size(), static_cast<std::size_t>(kScreenRows));  // the first frame whole
  screen.MoveCursor(5, 10);
  screen.Write("ab");
  io.Sleep(20);
  io.Sleep(20);  // nothing new: nothing written
  ASSERT_EQ(port.draws.size(), 2u);
  EXPECT_EQ(port.draws[1], (std::vector<CellSpan>{{5, 10, 11}}));
  EXPECT_EQ(port.Row(5).substr(10, 2), "ab");
}

TEST(ConsoleIo, AWindowTooSmallStopsTheGameWithTheSizeUntilItGrows) {
  FakeConsole port;
  port.size = {30, 80};
  Screen screen;
  screen.Write("game");
  GlyphWidths widths;
  ConsoleIoOptions opts;
  opts.no_sleep = true;
  ConsoleIo io(port, screen, widths, opts);
  EXPECT_EQ(port.Row(0).substr(0, 13), "The terminal ");
  // Grows after some waits; the frame that follows is whole.
  port.batches.push_back({});
  port.batches.push_back({});
  port.batches.push_back({Resized()});
  io.Sleep(20);
  EXPECT_TRUE(port.batches.empty());
  EXPECT_EQ(port.Row(0).substr(0, 6), "game  ");
  EXPECT_EQ(port.draws.back().size(), static_cast<std::size_t>(kScreenRows));
}

// The wave's title goes to the console with the frame of the tick that
// reached it, ahead of it, and only when it changed; none before the first
// tick, when the console keeps its own.
TEST(ConsoleIo, TheTitleSaysTheWaveWithTheNextFrameWhenItChanges) {
  FakeConsole port;
  Screen screen;
  GlyphWidths widths;
  ConsoleIoOptions opts;
  opts.no_sleep = true;
  ConsoleIo io(port, screen, widths, opts);
  std::unique_ptr<Game> g = NewGame(1, nullptr, GameContent());
  int row = 0;
  auto frame = [&] {
    screen.MoveCursor(row++, 0);
    screen.Write("x");
    io.Sleep(20);
  };
  auto tick = [&](int win) {
    g->Win = win;
    io.TickDone(*g);
    frame();
  };
  frame();
  tick(0);
  tick(0);
  tick(1);
  tick(1);
  EXPECT_EQ(port.log, (std::vector<std::string>{"draw", "title flipline: wave 1 of 7", "draw", "draw",
                                                "title flipline: wave 2 of 7, boss fight", "draw", "draw"}));
}

TEST(ConsoleIo, ASleepWaitsThePacedTimeAndStopsWhenTheConsoleIsGone) {
  FakeConsole port;
  Screen screen;
  GlyphWidths widths;
  ConsoleIoOptions opts;
  opts.speed = 50;
  ConsoleIo io(port, screen, widths, opts);
  io.Sleep(20);
  EXPECT_EQ(port.now, 40);
  port.gone = true;
  try {
    io.Sleep(20);
    ADD_FAILURE() << "slept on";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.status, kStatusTerminalGone);
  }
}

}  // namespace
}  // namespace flipline

namespace flipline {
namespace {

struct EndCase {
  const char* name;
  bool demo;  // a replay that a key press ends; else a game frozen at tick 1
  std::vector<ConsoleInput> input;
  bool ends;
};

TEST(ConsoleIo, AFrozenGameAndTheDemoEndAtANewPressNotAtTheReleaseOfAKeyHeldBefore) {
  const std::vector<EndCase> cases = {
      {"frozen: a release", false, {Key(false, vk::kLeft)}, false},
      {"frozen: an arrow pressed", false, {Key(true, vk::kLeft), Key(true, vk::kLeft)}, true},
      {"frozen: a letter", false, {Key(true, 'X', u'x')}, true},
      {"demo: a release", true, {Key(false, 'X', u'x')}, false},
      {"demo: a press", true, {Key(true, 'X', u'x')}, true},
  };
  for (const EndCase& c : cases) {
    FakeConsole port;
    Screen screen;
    GlyphWidths widths;
    std::unique_ptr<Game> g = NewGame(1, nullptr, GameContent());
    ConsoleIoOptions opts;
    FakeConsole unused;
    std::unique_ptr<ConsoleIo> script;  // stands in for the replay: it never ends
    if (c.demo) {
      unused.size = {0, 0};
      script = std::make_unique<ConsoleIo>(unused, screen, widths, ConsoleIoOptions{});
      opts.replay = script.get();
      opts.key_ends_replay = true;
      opts.no_sleep = true;
    } else {
      opts.freeze_at = 1;
    }
    ConsoleIo io(port, screen, widths, opts);
    // Then the input, and a stop from outside once it is taken in.
    port.batches.push_back(c.input);
    port.stop_when_idle = kSignalTerminate;
    bool ended_by_key = false;
    try {
      for (int i = 0; i < 3; ++i) {
        if (c.demo) {
          io.Sleep(20);
        } else {
          io.TickDone(*g);
        }
      }
    } catch (const RunStopped& stop) {
      ended_by_key = stop.status == kStatusOk;
    }
    EXPECT_EQ(ended_by_key, c.ends) << c.name;
  }
}

}  // namespace
}  // namespace flipline

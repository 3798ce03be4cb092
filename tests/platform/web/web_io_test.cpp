#include "platform/web/web_io.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "screen/screen.h"
#include "state/state.h"

namespace flipline {
namespace {

TEST(WebKeys, DomKeyNamesAreTheGamesKeys) {
  const struct {
    const char* name;
    int key;
  } cases[] = {
      {"ArrowLeft", kKeyLeft},
      {"ArrowUp", kKeyUp},
      {"ArrowRight", kKeyRight},
      {"ArrowDown", kKeyDown},
      {"Escape", kKeyEscape},
      {"Enter", '\r'},
      {" ", ' '},
      {"n", 'n'},
      {"Y", 'Y'},
      {"~", '~'},
      {"Shift", 0},
      {"F1", kKeyF1},
      {"F2", 0},
      {"Unidentified", 0},
      {"", 0},
      {"\x01", 0},
      {"\x7f", 0},
      {"\xe4\xb8\xad", 0},  // 中
      {"\xc3\xa9", 0},      // é: as in a terminal, beyond ASCII is no key
      {"\xc3", 0},
      {"ab", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyOfDomName(c.name), c.key) << c.name;
}

TEST(WebKeys, OnlyTheSixKindsOfInputAreTaken) {
  WebInput::Kind kind{};
  for (const char* word : {"press", "repeat", "release", "blur", "hidden", "stop"}) {
    EXPECT_TRUE(WebInputKind(word, kind)) << word;
  }
  EXPECT_TRUE(WebInputKind("hidden", kind));
  EXPECT_EQ(kind, WebInput::kHidden);
  for (const char* word : {"", "Press", "keydown", "stop "}) EXPECT_FALSE(WebInputKind(word, kind)) << word;
}

// A page whose inputs come in batches, one batch a read; its clock moves on
// by the time a read waits when there is nothing.
class FakePage : public WebPort {
 public:
  void Write(std::string_view bytes) override { frames.emplace_back(bytes); }
  void Read(int timeout_ms, std::vector<WebInput>& out) override {
    if (!batches.empty()) {
      for (const WebInput& in : batches.front()) out.push_back(in);
      batches.pop_front();
      return;
    }
    now += timeout_ms;
  }
  long long NowMs() override { return now; }
  void Ticked(long tick) override { last_tick = tick; }
  void Waiting(bool waiting) override { waits.push_back(waiting); }

  std::deque<std::vector<WebInput>> batches;
  std::vector<bool> waits;  // what the game said of its waits for a key, in turn
  std::vector<std::string> frames;
  long long now = 0;
  long last_tick = 0;
};

WebInput In(WebInput::Kind kind, const char* key = "") { return {kind, key}; }

struct Rig {
  explicit Rig(LiveIoOptions opts = {})
      : game(NewGame(1, nullptr, GameContent())), io(page, game->scr, encoder, widths, opts) {}
  FakePage page;
  TextEncoder encoder;
  GlyphWidths widths;
  std::unique_ptr<Game> game;
  WebIo io;
};

// Each tick reads the arrows once; the batch before it is what the page
// sent meanwhile. The arrow is down from its keydown to its keyup, repeats
// or none, and a blur lets go of it.
TEST(WebIo, AnArrowIsDownExactlyFromItsKeyDownToItsKeyUpOrABlur) {
  const struct {
    std::vector<std::vector<WebInput>> before_each_tick;
    std::vector<bool> left;
  } cases[] = {
      // held three ticks with no repeat in between
      {{{In(WebInput::kPress, "ArrowLeft")}, {}, {}, {In(WebInput::kRelease, "ArrowLeft")}, {}},
       {true, true, true, false, false}},
      // repeats are the same hold
      {{{In(WebInput::kPress, "ArrowLeft")},
        {In(WebInput::kRepeat, "ArrowLeft")},
        {In(WebInput::kRelease, "ArrowLeft")}},
       {true, true, false}},
      // the page lost the focus: no keyup will come
      {{{In(WebInput::kPress, "ArrowLeft")}, {In(WebInput::kBlur)}, {}}, {true, false, false}},
      // a tap between two polls still counts once
      {{{In(WebInput::kPress, "ArrowLeft"), In(WebInput::kRelease, "ArrowLeft")}, {}}, {true, false}},
  };
  for (const auto& c : cases) {
    Rig rig;
    for (std::size_t t = 0; t < c.left.size(); ++t) {
      rig.page.batches.push_back(c.before_each_tick[t]);
      EXPECT_EQ(rig.io.KeyDown(Arrow::kLeft), c.left[t]) << "tick " << t + 1;
      EXPECT_FALSE(rig.io.KeyDown(Arrow::kRight));
      rig.io.TickDone(*rig.game);
      EXPECT_EQ(rig.page.last_tick, static_cast<long>(t + 1));
    }
  }
}

// The page's stream with a blur in it, as the keyboard takes it: the blur
// lets go of every arrow held, a press that came since the tick before still
// counts once, the presses wait for the game all the same, and an arrow that
// goes down after the blur is held anew. Each row: the batch before a tick,
// then the arrows (left, up) at that tick.
TEST(WebIo, ABlurLetsGoOfEveryArrowAndKeepsATapAndThePresses) {
  const struct {
    std::vector<WebInput> batch;
    bool left, up;
  } ticks[] = {
      {{In(WebInput::kPress, "ArrowLeft"), In(WebInput::kPress, "ArrowUp")}, true, true},
      {{In(WebInput::kRepeat, "ArrowLeft"), In(WebInput::kBlur)}, true, false},
      {{}, false, false},
      {{In(WebInput::kPress, "ArrowUp"), In(WebInput::kBlur), In(WebInput::kHidden)}, false, true},
      {{In(WebInput::kPress, "ArrowLeft")}, true, false},
      {{}, true, false},
  };
  Rig rig;
  for (std::size_t t = 0; t < std::size(ticks); ++t) {
    rig.page.batches.push_back(ticks[t].batch);
    EXPECT_EQ(rig.io.KeyDown(Arrow::kLeft), ticks[t].left) << "tick " << t + 1;
    EXPECT_EQ(rig.io.KeyDown(Arrow::kUp), ticks[t].up) << "tick " << t + 1;
    rig.io.TickDone(*rig.game);
  }
  // The presses, the hidden tab's space among them, in their order.
  std::vector<int> presses;
  while (rig.io.KeyWaiting()) presses.push_back(rig.io.ReadKey());
  EXPECT_EQ(presses, (std::vector<int>{kKeyLeft, kKeyUp, kKeyUp, ' ', kKeyLeft}));
}

TEST(WebIo, AHiddenTabPausesAsTheSpaceKeyDoesUnlessTheGameWaitsForAKeyAlready) {
  Rig rig;
  rig.page.batches.push_back({In(WebInput::kHidden)});
  ASSERT_TRUE(rig.io.KeyWaiting());
  EXPECT_EQ(rig.io.ReadKey(), ' ');
  // Paused, the game waits for a key: hiding the tab again must not go on.
  rig.page.batches.push_back({In(WebInput::kHidden)});
  rig.page.batches.push_back({In(WebInput::kPress, "n")});
  EXPECT_EQ(rig.io.ReadKey(), 'n');
  EXPECT_FALSE(rig.io.KeyWaiting());
}

// The page shows the player that the game waits (paused, at the talent
// offer) from the wait's start to the key that ends it, and not while a key
// is merely polled.
TEST(WebIo, ThePageIsToldWhileTheGameWaitsForAKey) {
  Rig rig;
  rig.page.batches.push_back({});
  EXPECT_FALSE(rig.io.KeyWaiting());
  EXPECT_TRUE(rig.page.waits.empty());
  rig.page.batches.push_back({});
  rig.page.batches.push_back({In(WebInput::kPress, "n")});
  EXPECT_EQ(rig.io.ReadKey(), 'n');
  EXPECT_EQ(rig.page.waits, (std::vector<bool>{true, false}));
}

TEST(WebIo, AHiddenTabNeitherPausesNorEndsTheDemo) {
  Rig script;  // a replay with no key press waiting
  LiveIoOptions opts;
  opts.replay = &script.io;
  opts.key_ends_replay = true;  // a key press would end it
  Rig rig(opts);
  rig.page.batches.push_back({In(WebInput::kHidden)});
  EXPECT_NO_THROW(rig.io.Sleep(20));
  // A key does end it.
  rig.page.batches.push_back({In(WebInput::kPress, "x")});
  EXPECT_THROW(rig.io.Sleep(20), RunStopped);
}

// The tick in progress is done first, so that the recording's last tick
// is the one the screen shows; a game waiting for a key ends at once.
TEST(WebIo, AStopFromThePageEndsTheGameAsAnInterruptAtTheEndOfItsTick) {
  auto status_of = [](auto&& run) {
    try {
      run();
    } catch (const RunStopped& stop) {
      return stop.status;
    }
    return -1;
  };
  Rig rig;
  rig.page.batches.push_back({In(WebInput::kPress, "ArrowUp"), In(WebInput::kStop)});
  EXPECT_TRUE(rig.io.KeyDown(Arrow::kUp));
  EXPECT_NO_THROW(rig.io.Sleep(20));
  EXPECT_EQ(status_of([&] { rig.io.TickDone(*rig.game); }), StatusOfSignal(kSignalInterrupt));
  EXPECT_EQ(rig.io.ticks(), 1);
  EXPECT_EQ(rig.io.stop_signal(), kSignalInterrupt);

  Rig waiting;
  waiting.page.batches.push_back({});
  waiting.page.batches.push_back({In(WebInput::kStop)});
  EXPECT_EQ(status_of([&] { waiting.io.ReadKey(); }), StatusOfSignal(kSignalInterrupt));
  EXPECT_EQ(waiting.io.ticks(), 0);
}

TEST(WebIo, ASleepShowsTheFrameOnceAndWaitsItsPacedTime) {
  LiveIoOptions opts;
  opts.speed = 50;
  Rig rig(opts);
  rig.game->scr.MoveCursor(3, 2);
  rig.game->scr.Write("AB");
  rig.io.Sleep(20);
  ASSERT_EQ(rig.page.frames.size(), 1u);
  EXPECT_NE(rig.page.frames[0].find("AB"), std::string::npos);
  EXPECT_EQ(rig.page.now, 40);
  rig.io.Sleep(20);  // nothing changed: nothing written
  EXPECT_EQ(rig.page.frames.size(), 1u);
  EXPECT_EQ(rig.page.now, 80);
}

}  // namespace
}  // namespace flipline

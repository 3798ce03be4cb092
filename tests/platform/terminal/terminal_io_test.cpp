#include "platform/terminal/terminal_io.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fake_port.h"
#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/forwarding_io.h"
#include "platform/game_setup.h"
#include "platform/script/key_recorder.h"
#include "platform/script/replaying_io.h"
#include "platform/script/trace.h"
#include "state/state.h"
#include "support/headless.h"

namespace flipline {
namespace {

using testing::FakePort;

constexpr const char* kUp = "\x1b[A";
constexpr const char* kUpRepeat = "\x1b[1;1:2A";
constexpr const char* kUpRelease = "\x1b[1;1:3A";
constexpr const char* kCtrlC = "\x1b[99;5u";
constexpr const char* kCtrlZ = "\x1b[122;5u";

// A TerminalIo on a FakePort over a game's screen.
struct Rig {
  explicit Rig(bool kitty = false, TerminalIoOptions opts = {}, TermSize size = {40, 80}, bool title = false) {
    port.size = size;
    traits.kitty_keyboard = kitty;
    traits.title = title;
    io = std::make_unique<TerminalIo>(port, game->scr, traits, encoder, std::move(opts));
    game->io = io.get();
  }
  FakePort port;
  TerminalTraits traits;
  TextEncoder encoder;
  std::unique_ptr<Game> game = NewGame(1, nullptr, GameContent());
  std::unique_ptr<TerminalIo> io;
};

TEST(TerminalIo, EveryKeyDownOfATickAnswersFromOneSnapshot) {
  Rig r(/*kitty=*/true);
  r.port.Input(0, kUp);
  EXPECT_TRUE(r.io->KeyDown(Arrow::kUp));
  // The release arrives in the middle of the tick: the tick still sees the
  // key down at every poll, as the game reads it twice (jump and latch).
  r.port.Input(0, kUpRelease);
  r.io->KeyWaiting();  // takes the release in
  EXPECT_TRUE(r.io->KeyDown(Arrow::kUp));
  EXPECT_FALSE(r.io->KeyDown(Arrow::kLeft));
  r.io->TickDone(*r.game);
  EXPECT_FALSE(r.io->KeyDown(Arrow::kUp));
}

TEST(TerminalIo, AHeldArrowStaysDownUntilItsReleaseWithKittyAndWhileItRepeatsElsewhere) {
  for (bool kitty : {true, false}) {
    Rig r(kitty);
    r.port.Input(0, kUp);
    r.port.Input(160, kitty ? kUpRepeat : kUp);  // auto-repeat after a delay
    r.port.Input(400, kUpRelease);
    std::string seen;
    for (int tick = 0; tick < 10; ++tick) {
      seen += r.io->KeyDown(Arrow::kUp) ? 'U' : '-';
      r.io->Sleep(55);
      r.io->TickDone(*r.game);
    }
    EXPECT_EQ(seen, kitty ? "UUUUUUUU--" : "U--U------") << kitty;
  }
}

TEST(TerminalIo, AnArrowPressIsReadAsItsCodeNeverAsACharacter) {
  Rig r;
  r.port.Input(0, "\x1b[");
  r.port.Input(10, "A");  // the rest of the sequence in a later read
  r.port.Input(20, "\x1bOB");
  r.port.Input(200, "n");
  EXPECT_EQ(r.io->ReadKey(), kKeyUp);
  EXPECT_EQ(r.io->ReadKey(), kKeyDown);
  EXPECT_EQ(r.io->ReadKey(), 'n');
  EXPECT_FALSE(r.io->KeyWaiting());
}

TEST(TerminalIo, PresentsOneFrameAtASleepOrAWaitAndNothingWhenNothingChanged) {
  Rig r;
  r.io->Sleep(10);
  ASSERT_EQ(r.port.writes.size(), 1u) << "the first frame draws everything";
  r.io->Sleep(10);
  EXPECT_EQ(r.port.writes.size(), 1u);
  r.game->scr.MoveCursor(20, 0);
  r.game->scr.Write("==");
  r.port.Input(r.port.now, "m");
  ASSERT_TRUE(r.io->KeyWaiting());
  EXPECT_EQ(r.io->ReadKey(), 'm');
  EXPECT_EQ(r.port.writes.size(), 1u) << "a key already waiting is read without a frame";
  r.port.Input(r.port.now + 50, " ");
  r.io->ReadKey();  // waits for the blank: the terminal shows first
  ASSERT_EQ(r.port.writes.size(), 2u);
  EXPECT_NE(r.port.writes[1].find("=="), std::string::npos);
}

TEST(TerminalIo, ASmallTerminalStopsTheGameUntilItIsLargeEnough) {
  Rig r(false, {}, {30, 50});
  PortEvents resize;
  resize.resized = true;
  r.port.Event(500, resize, {37, 59});  // still too narrow
  r.port.Event(900, resize, {37, 60});
  r.io->Sleep(55);
  EXPECT_GE(r.port.now, 900) << "no tick went on while it was too small";
  std::string all = r.port.All();
  EXPECT_NE(all.find("Terminal 50 x 30, needs 60 x 37"), std::string::npos);
  EXPECT_NE(all.find("59 x 37"), std::string::npos);
  EXPECT_EQ(r.port.writes.back().rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "a full redraw after";
  // A resize that keeps it large enough redraws in full too.
  r.port.Event(r.port.now + 10, resize, {50, 100});
  r.io->Sleep(55);
  EXPECT_EQ(r.port.writes.back().rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
}

TEST(TerminalIo, SizeMessageFitsOnOneLine) {
  for (int cols : {80, 59, 40, 20, 12, 3}) {
    std::string m = TerminalIo::SizeMessage({30, cols}, cols);
    EXPECT_LE(static_cast<int>(m.size()), cols);
    EXPECT_EQ(m.find('\n'), std::string::npos);
    if (cols >= 20) {
      EXPECT_NE(m.find("60 x 37"), std::string::npos) << m;
    }
  }
}

struct WayOut {
  const char* name;
  std::function<void(FakePort&)> cause;
  int status;
  int signal_number;
};

TEST(TerminalIo, EndsTheRunOnEveryWayOut) {
  PortEvents term, hup;
  term.stop_signal = SIGTERM;
  hup.stop_signal = SIGHUP;
  const WayOut cases[] = {
      {"Ctrl-C as a kitty key", [](FakePort& p) { p.Input(100, kCtrlC); }, 130, SIGINT},
      {"SIGTERM", [&](FakePort& p) { p.Event(100, term); }, 143, SIGTERM},
      {"SIGHUP", [&](FakePort& p) { p.Event(100, hup); }, 129, SIGHUP},
      {"end of input", [](FakePort& p) { p.input_ends = true; }, kStatusTerminalGone, 0},
      {"the terminal is gone", [](FakePort& p) { p.write_fails = true; }, kStatusTerminalGone, 0},
      {"SIGTERM while the terminal takes no output", [](FakePort& p) { p.signal_during_write = SIGTERM; }, 143,
       SIGTERM},
      {"q, then y to the question",
       [](FakePort& p) {
         p.Input(100, "q");
         p.Input(150, "y");
       },
       130, SIGINT},
      {"a lone Escape, then Y",
       [](FakePort& p) {
         p.Input(100, "\x1b");
         p.Input(300, "Y");
       },
       130, SIGINT},
  };
  for (const WayOut& w : cases) {
    Rig r(true);
    w.cause(r.port);
    try {
      RunGame(*r.game);
      ADD_FAILURE() << w.name << ": the game went on";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.status, w.status) << w.name;
      EXPECT_EQ(r.io->stop_signal(), w.signal_number) << w.name;
    }
  }
}

// The frames written since `from`, as one text.
std::string WrittenSince(const FakePort& port, std::size_t from) {
  std::string all;
  for (std::size_t i = from; i < port.writes.size(); ++i) all += port.writes[i];
  return all;
}

TEST(TerminalIo, QuittingAsksFirstAndAnyKeyButYesGoesOn) {
  struct Case {
    const char* name;
    std::vector<std::string> bytes;  // 10 ms apart
    bool asked;
  };
  const Case cases[] = {
      {"q", {"q"}, true},
      {"a lone Escape", {"\x1b"}, true},
      {"an arrow's sequence cut in two reads", {"\x1b", "[A"}, false},
      {"Escape with a letter: Alt", {"\x1bq"}, false},
  };
  for (const Case& c : cases) {
    TerminalIoOptions opts;
    opts.language = Language::kEn;
    Rig r(false, opts);
    r.io->Sleep(10);
    const std::size_t before = r.port.writes.size();
    long long at = r.port.now;
    for (const std::string& b : c.bytes) r.port.Input(at += 10, b);
    r.port.Input(at + 200, "n");
    r.io->Sleep(300);
    std::string shown = WrittenSince(r.port, before);
    EXPECT_EQ(shown.find("Quit? (y/n)") != std::string::npos, c.asked) << c.name;
    if (c.asked) {
      EXPECT_EQ(r.io->stop_signal(), 0) << c.name;
      EXPECT_FALSE(r.io->KeyWaiting()) << c.name << ": the answer is the question's, not the game's";
      // The game's screen again, where the question stood.
      EXPECT_NE(r.port.writes.back().find("   "), std::string::npos) << c.name;
    } else {
      EXPECT_TRUE(r.io->KeyWaiting()) << c.name << ": the n goes to the game";
    }
  }
}

TEST(TerminalIo, TheHelpStandsOverTheGameAndAnyKeyGoesBackToTheSameTick) {
  for (const char* help_key : {"?", "\x1bOP", "\x1b[11~", "\x1b[[A"}) {
    TerminalIoOptions opts;
    opts.language = Language::kEn;
    Rig r(true, opts);
    r.game->scr.MoveCursor(20, 0);
    r.game->scr.Write(std::string(kScreenCols, '='));
    // A tick that read an arrow held down.
    r.port.Input(10, kUp);
    r.io->Sleep(15);
    EXPECT_TRUE(r.io->KeyDown(Arrow::kUp));
    EXPECT_EQ(r.io->ReadKey(), kKeyUp);
    r.io->TickDone(*r.game);
    const long ticks = r.io->ticks();
    const std::string game_screen = ScreenText(*r.game);
    const std::size_t before = r.port.writes.size();
    const long long start = r.port.now;
    r.port.Input(start + 20, help_key);    // the arrow still held
    r.port.Input(start + 1000, "\x1b[C");  // the next page
    r.port.Input(start + 2000, "x");       // back
    r.io->Sleep(55);
    EXPECT_GE(r.port.now, start + 2000 + 55 - 20) << help_key << ": the pause goes on after the help";
    std::string shown = WrittenSince(r.port, before);
    std::size_t keys_page = shown.find("flipline help  1/5");
    std::size_t hurts_page = shown.find("What hurts");
    EXPECT_NE(keys_page, std::string::npos) << help_key;
    EXPECT_NE(hurts_page, std::string::npos) << help_key;
    EXPECT_LT(keys_page, hurts_page) << help_key;
    EXPECT_EQ(r.port.writes.back().find("flipline help"), std::string::npos) << help_key << ": the game's screen";
    EXPECT_EQ(r.io->ticks(), ticks) << help_key;
    EXPECT_EQ(ScreenText(*r.game), game_screen) << help_key;
    EXPECT_FALSE(r.io->KeyWaiting()) << help_key << ": no key of the help reaches the game";
    EXPECT_FALSE(r.io->KeyDown(Arrow::kUp)) << help_key << ": what was held counts as let go";
  }
}

TEST(TerminalIo, CtrlZSuspendsAndTheFrameAfterTheResumeIsAFullRedraw) {
  Rig r(true);
  r.io->Sleep(10);
  r.port.Input(r.port.now + 20, kUp);
  r.port.Input(r.port.now + 30, kCtrlZ);
  r.io->Sleep(100);
  EXPECT_EQ(r.port.suspends, 1);
  auto suspended = std::find(r.port.writes.begin(), r.port.writes.end(), "<suspended>");
  ASSERT_NE(suspended, r.port.writes.end());
  ASSERT_NE(suspended + 1, r.port.writes.end());
  EXPECT_EQ((suspended + 1)->rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  EXPECT_FALSE(r.io->KeyDown(Arrow::kUp)) << "the key may have gone up meanwhile";
}

// A sleep waits ms * 100 / speed on the terminal's clock, to the nearest
// millisecond (a half up): the pace of --speed.
TEST(TerminalIo, ASleepLastsAHundredOverTheSpeedTimesItsMilliseconds) {
  struct Case {
    int ms;
    int speed;
    long long waited;
  } cases[] = {
      {20, 100, 20}, {20, 50, 40}, {55, 10, 550}, {20, 30, 67},     {25, 30, 83},
      {1, 40, 3},    {1, 100, 1},  {0, 50, 0},    {1000, 99, 1010}, {2000, 10, 20000},
  };
  for (const Case& c : cases) {
    TerminalIoOptions opts;
    opts.speed = c.speed;
    Rig r(false, std::move(opts));
    long long start = r.port.now;
    r.io->Sleep(c.ms);
    EXPECT_EQ(r.port.now - start, c.waited) << c.ms << " ms at " << c.speed << "%";
  }
}

// Where the terminal takes a title, the wave's goes in the write of the next
// frame, ahead of it, only when it changed, and again after a suspend, whose
// give-back popped it. The frames are the same bytes with or without it.
TEST(TerminalIo, TheTitleSaysTheWaveAheadOfTheNextFrameWhenItChanges) {
  std::vector<std::string> writes[2];
  for (bool title : {false, true}) {
    Rig r(/*kitty=*/true, {}, {40, 80}, title);
    auto tick = [&](int win) {
      r.game->Win = win;
      r.io->TickDone(*r.game);
      r.io->Sleep(10);
    };
    r.io->Sleep(10);  // the first frame, before any tick is done
    tick(0);
    tick(0);
    tick(1);
    r.port.Input(r.port.now + 5, kCtrlZ);
    r.io->Sleep(10);
    tick(1);
    writes[title] = r.port.writes;
  }
  const std::string kWave1 = "\x1b]2;flipline: wave 1 of 7\x07";
  const std::string kWave2 = "\x1b]2;flipline: wave 2 of 7, boss fight\x07";
  const std::vector<std::string>& plain = writes[0];
  const std::vector<std::string>& titled = writes[1];
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[1], "<suspended>");
  EXPECT_EQ(plain[0].find("\x1b]"), std::string::npos);
  EXPECT_EQ(plain[2].find("\x1b]"), std::string::npos);
  EXPECT_EQ(titled, (std::vector<std::string>{plain[0], kWave1, kWave2, "<suspended>", kWave2 + plain[2]}));
}

// Stands between the game and the adapter and notes the tick of every key
// press the game reads.
class ReadSpy : public ForwardingIo {
 public:
  using ForwardingIo::ForwardingIo;
  int ReadKey() override {
    int key = ForwardingIo::ReadKey();
    reads += FormatType(Now(), key) + "\n";
    return key;
  }
  std::string reads;
};

// A game played on the terminal with a recording, then the recording played
// headless: the same trace, tick for tick, with releases reported or not.
TEST(TerminalIo, ARecordingReplaysHeadlessToTheSameGame) {
  for (bool kitty : {true, false}) {
    std::FILE* rec = std::tmpfile();
    std::FILE* trace = std::tmpfile();
    // The outputs write through streams of their own; the test reads the files.
    OutputFile rec_file("the recording", "rec", fdopen(dup(fileno(rec)), "w"));
    OutputFile trace_file("the trace", "trace", fdopen(dup(fileno(trace)), "w"));
    const std::uint32_t seed = 99;
    KeyRecorder recorder(rec_file, seed);
    FakePort port;
    TerminalTraits traits;
    traits.kitty_keyboard = kitty;
    TextEncoder encoder;
    auto game = NewGame(seed, nullptr, GameContent());
    TerminalIo io(port, game->scr, traits, encoder, {});
    TracingIo tracing(io, trace_file, {"T", "X", "Vx", "Vy", "Y", "Up", "Down", "u1", "Sy"}, TracingIo::Output::kFile);
    RecordingIo recording_io(tracing, recorder);
    ReadSpy spy(recording_io);
    game->io = &spy;
    auto at = [&](long long ms, std::string bytes) { port.Input(ms, std::move(bytes)); };
    at(300, kUp);
    at(340, kitty ? kUpRelease : "");
    at(700, kUp);
    at(1300, kitty ? kUpRelease : "");
    at(1500, "\x1b[C");
    at(1530, "\x1b[C");
    at(2100, kitty ? "\x1b[1;1:3C" : "");
    at(2400, " ");       // pause
    at(2405, "?");       // the help, over the paused game
    at(2450, "\x1b[C");  // its next page
    at(2500, "x");       // back to the paused game
    at(2600, "v");       // ends the pause
    at(2800, "s");       // down, by its letter
    at(2900, kitty ? "\x1b[115;1:3u" : "");
    at(3000, "\x1b[B");
    at(3010, "zz");  // two presses read in two ticks
    at(3200, "\x1b[B\x1b[A ");
    at(4000, "x");  // ends the pause
    at(4100, "q");  // the question before quitting ...
    at(4150, "n");  // ... answered no
    at(4500, kCtrlC);
    try {
      RunGame(*game);
    } catch (const RunStopped&) {
      recorder.End(io.ticks());
    }
    ASSERT_TRUE(rec_file.Close() && trace_file.Close());
    std::string recording = testing::ReadAll(rec);
    std::string live = testing::ReadAll(trace);
    // Every press the game read, with the tick it read it in, and no other.
    std::string types;
    for (std::size_t pos = 0, nl; (nl = recording.find('\n', pos)) != std::string::npos; pos = nl + 1) {
      std::string line = recording.substr(pos, nl + 1 - pos);
      if (line.find(" type ") != std::string::npos) types += line;
    }
    EXPECT_EQ(types, spy.reads);
    EXPECT_NE(types.find("type space"), std::string::npos);
    EXPECT_NE(types.find("type down"), std::string::npos);
    // The keys of the help and of the question are the front end's.
    for (const char* key : {"type ?", "type q", "type n"}) {
      EXPECT_EQ(types.find(key), std::string::npos) << key;
    }
    testing::TempFile keys(recording);
    testing::HeadlessResult replay = testing::Headless({"--keys", keys.path, "--trace", "T,X,Vx,Vy,Y,Up,Down,u1,Sy"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_GT(io.ticks(), 50);
    EXPECT_EQ(replay.out, live) << "kitty " << kitty << "\n" << recording;
  }
}

TEST(TerminalIo, ReplaysAScriptAtTheGamesPaceAndEndsWhereItEnds) {
  KeyScript script;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("5 hold U\n6 hold -\n9 type space\n9 type x\n20 end\n", script, error));
  ReplayingIo keys(script);
  TerminalIoOptions opts;
  opts.replay = &keys;
  Rig r(false, std::move(opts));
  r.port.Input(100, kUp);  // the keyboard plays no part in a replay
  try {
    RunGame(*r.game);
    ADD_FAILURE() << "no end";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.status, 0);
  }
  EXPECT_EQ(r.io->ticks(), 20);
  EXPECT_EQ(r.port.now, 20 * 55 + 100) << "real time: the ticks and the pause's wait";
}

// Notes how many writes the port had when the tick `mark_tick` was done:
// what comes after them was written while the game stood frozen.
class FreezeSpy : public ForwardingIo {
 public:
  FreezeSpy(Io& inner, const FakePort& port, long mark_tick)
      : ForwardingIo(inner), port_(port), mark_tick_(mark_tick) {}
  void TickDone(const Game& g) override {
    if (Now() == mark_tick_) writes_before = port_.writes.size();
    ForwardingIo::TickDone(g);
  }
  std::size_t writes_before = 0;

 private:
  const FakePort& port_;
  long mark_tick_;
};

// --freeze-at 3: after tick 3 (its trace line written) the game stands
// still, drawing nothing, until a key press ends the run as --ticks does;
// signals, resizes and Ctrl-Z work as in play, and neither the repeat nor
// the release of a key held before ends it.
TEST(TerminalIo, FrozenAfterItsTickTheGameStandsStillUntilAKeyPress) {
  constexpr long long kLate = 5000;  // long after tick 3 ends, at 165 ms
  PortEvents term, resize;
  term.stop_signal = SIGTERM;
  resize.resized = true;
  struct Case {
    const char* name;
    bool kitty;
    const char* replay;  // a key script to replay, or nullptr
    std::function<void(FakePort&)> input;
    int status;
    int signal_number;
    const char* drawn;  // what was written while frozen
  } cases[] = {
      {"a key press", false, nullptr, [](FakePort& p) { p.Input(kLate, "x"); }, 0, 0, ""},
      {"an arrow held from before: its repeat and release do not end it, a new press does", true, nullptr,
       [](FakePort& p) {
         p.Input(0, kUp);
         p.Input(2000, kUpRepeat);
         p.Input(3000, kUpRelease);
         p.Input(kLate, kUp);
       },
       0, 0, ""},
      {"SIGTERM", false, nullptr, [&](FakePort& p) { p.Event(kLate, term); }, 143, SIGTERM, ""},
      {"Ctrl-C as a kitty key", true, nullptr, [](FakePort& p) { p.Input(kLate, kCtrlC); }, 130, SIGINT, ""},
      {"a resize, then a key", false, nullptr,
       [&](FakePort& p) {
         p.Event(2000, resize, {50, 100});
         p.Input(kLate, "x");
       },
       0, 0, "redraw"},
      {"Ctrl-Z and fg, then a key", true, nullptr,
       [](FakePort& p) {
         p.Input(2000, kCtrlZ);
         p.Input(kLate, "x");
       },
       0, 0, "<suspended> redraw"},
      {"a replay that ends at the same tick", false, "2 hold U\n3 end\n", [](FakePort& p) { p.Input(kLate, "x"); }, 0,
       0, ""},
  };
  for (const Case& c : cases) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.replay != nullptr ? c.replay : "", script, error)) << error;
    ReplayingIo keys(script);
    std::FILE* trace = std::tmpfile();
    OutputFile trace_file("the trace", "trace", fdopen(dup(fileno(trace)), "w"));
    TerminalIoOptions opts;
    opts.freeze_at = 3;
    opts.last_tick = 1000;  // a game that did not stand still ends here all the same
    opts.replay = c.replay != nullptr ? &keys : nullptr;
    Rig r(c.kitty, std::move(opts));
    TracingIo tracing(*r.io, trace_file, {"T"}, TracingIo::Output::kFile);
    FreezeSpy spy(tracing, r.port, 3);
    r.game->io = &spy;
    c.input(r.port);
    try {
      RunGame(*r.game);
      ADD_FAILURE() << c.name << ": the game went on";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.status, c.status) << c.name;
      EXPECT_EQ(r.io->stop_signal(), c.signal_number) << c.name;
    }
    EXPECT_EQ(r.io->ticks(), 3) << c.name;
    EXPECT_GE(r.port.now, kLate) << c.name << ": ended before its key or signal";
    EXPECT_LE(r.port.now, kLate + 100) << c.name << ": not ended at its key or signal";
    std::string drawn;
    for (std::size_t i = spy.writes_before; i < r.port.writes.size(); ++i) {
      const std::string& w = r.port.writes[i];
      drawn += std::string(drawn.empty() ? "" : " ") + (w.rfind("\x1b[0m\x1b[H\x1b[2J", 0) == 0 ? "redraw"
                                                        : w == "<suspended>"                    ? w
                                                                                                : "frame");
    }
    EXPECT_TRUE(drawn == c.drawn) << c.name << ": drawn while frozen: " << drawn.substr(0, 80)
                                  << (drawn.size() > 80 ? "..." : "") << ", not: " << c.drawn;
    ASSERT_TRUE(trace_file.Close());
    std::string lines = testing::ReadAll(trace);
    EXPECT_TRUE(lines.ends_with("tick=3 T=3\n")) << c.name << ": the trace is " << lines;
  }
}

// What the frozen tick drew after its sleep is on the terminal before the
// wait begins.
TEST(TerminalIo, TheFrozenTicksLastDrawingIsShownBeforeTheWait) {
  TerminalIoOptions opts;
  opts.freeze_at = 1;
  Rig r(false, std::move(opts));
  r.io->Sleep(55);
  r.game->scr.MoveCursor(5, 5);
  r.game->scr.Write("after the sleep");
  r.port.Input(1000, "x");
  std::size_t before = r.port.writes.size();
  try {
    r.io->TickDone(*r.game);
    ADD_FAILURE() << "the run went on";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(stop.status, 0);
  }
  EXPECT_GE(r.port.now, 1000) << "it did not wait for the key";
  ASSERT_EQ(r.port.writes.size(), before + 1);
  EXPECT_NE(r.port.writes.back().find("after the sleep"), std::string::npos);
}

TEST(TerminalIo, TheDemoEndsAtTheFirstKeyPressWithinATickOfIt) {
  struct Case {
    const char* name;
    bool kitty;
    std::vector<std::pair<long long, const char*>> input;
    long long press_at;  // the press that ends it
    int status;
    int signal_number;
  } cases[] = {
      {"a letter", false, {{1000, "x"}}, 1000, 0, 0},
      {"an arrow", false, {{1000, kUp}}, 1000, 0, 0},
      {"a kitty press after the release of the key that started it",
       true,
       {{300, kUpRelease}, {1000, kUp}},
       1000,
       0,
       0},
      {"Ctrl-C, as in any game", true, {{1000, kCtrlC}}, 1000, 130, SIGINT},
  };
  for (const Case& c : cases) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("3 hold U\n4 hold -\n100000 end\n", script, error));
    ReplayingIo keys(script);
    TerminalIoOptions opts;
    opts.replay = &keys;
    opts.key_ends_replay = true;
    Rig r(c.kitty, std::move(opts));
    for (auto [at, bytes] : c.input) r.port.Input(at, bytes);
    try {
      RunGame(*r.game);
      ADD_FAILURE() << c.name << ": the demo went on";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(stop.status, c.status) << c.name;
      EXPECT_EQ(r.io->stop_signal(), c.signal_number) << c.name;
    }
    EXPECT_GE(r.port.now, c.press_at) << c.name;
    EXPECT_LT(r.port.now, c.press_at + 55) << c.name << ": the press ends the tick's sleep";
    EXPECT_GE(r.io->ticks(), c.press_at / 55 - 1) << c.name << ": the demo played until the press";
  }
}

}  // namespace
}  // namespace flipline

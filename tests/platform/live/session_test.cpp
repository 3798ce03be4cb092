// The live session against a device of the test's own: the real game, a
// clock that moves only when the game waits, and a log of every step the
// session asks of the device, in its order.
#include "platform/live/session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/exit_status.h"
#include "platform/script/command_line.h"
#include "platform/script/demo.h"
#include "platform/script/replaying_io.h"

namespace flipline {
namespace {

// What the test's device does besides logging each step.
struct Behaviour {
  std::string cannot_play = {};            // CannotPlay's answer
  std::optional<NotTaken> not_taken = {};  // Take's answer
  bool demo_keys = false;                  // the built-in demo's keys in the keyboard's place: a game won
  long interrupt_after = 0;                // Ctrl-C once this tick is done; 0: never
  long throw_at = 0;                       // an error from the device at this tick; 0: never
  long crash_at = 0;                       // the crash way out at this tick, then an error; 0: never
  std::string start_keys = "\r";           // pressed one at a time while the start page waits
};

class FakeDevice;

// The adapter: no screen, no keys but those of the behaviour; a sleep
// moves the clock at once.
class FakeIo : public LiveIo {
 public:
  FakeIo(const LiveIoOptions& options, FakeDevice& device, const Screen& screen)
      : LiveIo(options, true, screen), device_(device) {}

 protected:
  void Present() override {}
  void Pump(int timeout_ms) override;
  bool RedrawDue() const override { return false; }
  long long NowMs() override { return now_ms_; }
  void OnTick(const Game& g) override;
  void WaitingForKey(bool waiting) override;

 private:
  FakeDevice& device_;
  long long now_ms_ = 0;
  bool page_waits_ = false;
  std::size_t start_keys_pressed_ = 0;
};

class FakeDevice : public Device {
 public:
  FakeDevice(Behaviour behaviour, std::string trace_file)
      : behaviour_(std::move(behaviour)), trace_file_(std::move(trace_file)) {}

  std::string CannotPlay() override {
    log.push_back("cannot-play");
    return behaviour_.cannot_play;
  }
  std::string ScoresFile(const std::string& dir) override {
    log.push_back("scores-file " + dir);
    return {};
  }
  std::optional<NotTaken> Take() override {
    log.push_back("take");
    outputs_open_at_take = !trace_file_.empty() && std::filesystem::exists(trace_file_);
    return behaviour_.not_taken;
  }
  std::string Description() override {
    log.push_back("description");
    return "# the test's device";
  }
  LiveIo& MakeIo(const Screen& screen, const LiveIoOptions& options) override {
    log.push_back("make-io");
    LiveIoOptions o = options;
    if (behaviour_.demo_keys) {
      // The demo's keys as if a player typed them: the session knows of no
      // replay, so the game is one it keeps.
      Demo demo;
      std::string error;
      if (!ReadDemo(DemoRecording(), CommandLine(), demo, error)) throw std::runtime_error(error);
      o.replay = &keys_.emplace(std::move(demo.script));
      o.start_page = false;
    }
    return io_.emplace(o, *this, screen);
  }
  void Watch(LiveSession* s) override {
    log.push_back(s != nullptr ? "watch" : "unwatch");
    session = s;
  }
  void GiveBack(const Game& g, const std::string& line) override {
    log.push_back("give-back");
    (void)g;
    summary = line;
  }
  void Keep(const std::string& dir, const GameResult& game, std::string& messages) override {
    log.push_back("keep " + dir);
    kept.push_back(game);
    messages += "flipline: kept\n";
  }
  void Say(const std::string& messages) override {
    log.push_back("say");
    said += messages;
  }
  void EndedBy(int sig) override { log.push_back("ended-by " + std::to_string(sig)); }

  const Behaviour& behaviour() const { return behaviour_; }

  std::vector<std::string> log;
  bool outputs_open_at_take = false;
  LiveSession* session = nullptr;
  std::string summary;
  std::vector<GameResult> kept;
  std::string said;

 private:
  Behaviour behaviour_;
  std::string trace_file_;
  std::optional<ReplayingIo> keys_;
  std::optional<FakeIo> io_;
};

void FakeIo::WaitingForKey(bool waiting) {
  if (waiting && ticks() == 0) device_.log.push_back("start-page");
  page_waits_ = waiting;
}

void FakeIo::Pump(int timeout_ms) {
  now_ms_ += timeout_ms;
  const std::string& keys = device_.behaviour().start_keys;
  if (page_waits_ && start_keys_pressed_ < keys.size()) {
    Handle({KeyEvent::kPress, keys[start_keys_pressed_++]});
  }
  long after = device_.behaviour().interrupt_after;
  if (after > 0 && ticks() >= after) {
    KeyEvent e;
    e.type = KeyEvent::kInterrupt;
    Handle(e);
  }
}

void FakeIo::OnTick(const Game& g) {
  (void)g;
  const Behaviour& b = device_.behaviour();
  if (ticks() == b.crash_at && device_.session != nullptr) {
    device_.session->CrashWayOut();
    throw std::runtime_error("after the crash");
  }
  if (ticks() == b.throw_at) throw std::runtime_error("the device broke");
}

// A file name of the test's own in the system's temporary folder, gone
// before and after.
class TempFile {
 public:
  explicit TempFile(const char* name) : path_((std::filesystem::temp_directory_path() / name).string()) {
    std::filesystem::remove(path_);
  }
  ~TempFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The steps of a game that was played: those up to the give-back (with the
// start page where the player plays from the keyboard), then end, then the
// crash watch ended.
std::vector<std::string> Played(bool start_page, std::vector<std::string> end) {
  std::vector<std::string> log = {"cannot-play", "scores-file here", "take", "watch", "make-io"};
  if (start_page) log.push_back("start-page");
  log.push_back("give-back");
  log.insert(log.end(), end.begin(), end.end());
  log.push_back("unwatch");
  return log;
}

TEST(LiveSession, EndsEachWayOutWithItsStatusAndItsSteps) {
  NotTaken gone_closing{.status = kStatusUsage, .message = "no console", .close_outputs = true};
  NotTaken gone_quietly{.status = kStatusTerminalGone, .message = "", .close_outputs = false};
  struct Case {
    const char* what;
    Behaviour behaviour;
    std::vector<std::string> sets;
    long last_tick;
    int status;
    std::vector<std::string> log;
    std::optional<Outcome> kept;  // the outcome of the game kept; none: not kept
    const char* said;             // what the device was given to say
    const char* refusal;          // what the session said itself on standard error
  };
  const Case cases[] = {
      {"a device that cannot play",
       Behaviour{.cannot_play = "TERM=dumb cannot place its cursor"},
       {},
       0,
       kStatusUsage,
       {"cannot-play"},
       std::nullopt,
       "",
       "flipline: TERM=dumb cannot place its cursor\n"},
      {"a set that cannot be applied",
       {},
       {"Blomax=250", "Win=7"},
       0,
       kStatusUsage,
       {"cannot-play"},
       std::nullopt,
       "",
       "flipline: --set Win takes a whole number from 0 to 6, not '7'\n"},
      {"not taken, the outputs closed first",
       Behaviour{.not_taken = gone_closing},
       {},
       0,
       kStatusUsage,
       {"cannot-play", "scores-file here", "take", "say", "ended-by 0"},
       std::nullopt,
       "",
       "flipline: no console\n"},
      {"not taken, nothing said",
       Behaviour{.not_taken = gone_quietly},
       {},
       0,
       kStatusTerminalGone,
       {"cannot-play", "scores-file here", "take", "ended-by 0"},
       std::nullopt,
       "",
       ""},
      {"a game won",
       Behaviour{.demo_keys = true},
       {},
       0,
       kStatusOk,
       Played(false, {"keep here", "say"}),
       Outcome::kWon,
       "flipline: kept\n",
       ""},
      {"ended at its last tick",
       {},
       {},
       3,
       kStatusOk,
       Played(false, {"keep here", "say", "ended-by 0"}),
       Outcome::kEnded,
       "flipline: kept\n",
       ""},
      {"stopped by Ctrl-C",
       Behaviour{.interrupt_after = 3},
       {},
       0,
       StatusOfSignal(kSignalInterrupt),
       Played(true, {"keep here", "say", "ended-by 2"}),
       Outcome::kQuit,
       "flipline: kept\n",
       ""},
      {"quit at the start page: q, then y",
       Behaviour{.start_keys = "qy"},
       {},
       0,
       StatusOfSignal(kSignalInterrupt),
       Played(true, {"say", "ended-by 2"}),
       std::nullopt,
       "",
       ""},
      {"q at the start page, n goes on, then Ctrl-C",
       Behaviour{.interrupt_after = 3, .start_keys = "qnx"},
       {},
       0,
       StatusOfSignal(kSignalInterrupt),
       Played(true, {"keep here", "say", "ended-by 2"}),
       Outcome::kQuit,
       "flipline: kept\n",
       ""},
      {"stopped by Ctrl-C, started with a set",
       Behaviour{.interrupt_after = 3},
       {"Blomax=250"},
       0,
       StatusOfSignal(kSignalInterrupt),
       Played(true, {"say", "ended-by 2"}),
       std::nullopt,
       "",
       ""},
      {"an error",
       Behaviour{.throw_at = 3},
       {},
       0,
       kStatusFailed,
       Played(true, {"say", "say"}),
       std::nullopt,
       "flipline: the device broke\n",
       ""},
      {"a crash, finished once",
       Behaviour{.crash_at = 3},
       {},
       0,
       kStatusFailed,
       Played(true, {"say", "say"}),
       std::nullopt,
       "flipline: after the crash\n",
       ""},
  };
  for (const Case& c : cases) {
    FakeDevice device(c.behaviour, "");
    PlayOptions opts;
    opts.seed = 1;
    opts.sets = c.sets;
    opts.last_tick = c.last_tick;
    opts.scores_dir = "here";
    ::testing::internal::CaptureStderr();
    int status = PlayLive(opts, device);
    std::string refusal = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(device.log, c.log) << c.what;
    EXPECT_EQ(device.said, c.said) << c.what;
    EXPECT_EQ(refusal, c.refusal) << c.what;
    ASSERT_EQ(device.kept.size(), c.kept ? 1u : 0u) << c.what;
    if (c.kept) {
      EXPECT_EQ(device.kept[0].outcome, *c.kept) << c.what;
      EXPECT_EQ(device.summary, SummaryLine(device.kept[0])) << c.what << ": the line given back is the game's";
    }
  }
}

// The sets are applied before any output is opened, and the outputs are
// open before the device is taken, its description the trace's first line.
TEST(LiveSession, OpensTheOutputsBetweenTheSetsAndTheDevice) {
  for (bool bad_set : {true, false}) {
    TempFile trace("flipline_session_test_order.trace");
    FakeDevice device(Behaviour{.interrupt_after = 1}, trace.path());
    PlayOptions opts;
    opts.seed = 1;
    opts.trace_file = trace.path();
    if (bad_set) opts.sets = {"Win=7"};
    ::testing::internal::CaptureStderr();
    int status = PlayLive(opts, device);
    ::testing::internal::GetCapturedStderr();
    if (bad_set) {
      EXPECT_EQ(status, kStatusUsage);
      EXPECT_FALSE(std::filesystem::exists(trace.path())) << "the trace was opened before the sets were applied";
      continue;
    }
    EXPECT_EQ(status, StatusOfSignal(kSignalInterrupt));
    EXPECT_TRUE(device.outputs_open_at_take) << "the device was taken before the outputs were opened";
    std::vector<std::string> start(device.log.begin(), device.log.begin() + 4);
    EXPECT_EQ(start, (std::vector<std::string>{"cannot-play", "scores-file ", "take", "description"}));
    std::FILE* f = std::fopen(trace.path().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[64] = {};
    EXPECT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(line, "# the test's device\n");
  }
}

#ifndef _WIN32
// An output that could not be written whole turns a good end into
// kStatusOutputFailed and says why; a stop keeps its own status.
TEST(LiveSession, AnOutputNotWrittenWholeFailsAGoodEndOnly) {
  struct Case {
    const char* what;
    long interrupt_after;
    long last_tick;
    int status;
  };
  const Case cases[] = {
      {"ended at its last tick", 0, 3, kStatusOutputFailed},
      {"stopped by Ctrl-C", 3, 0, StatusOfSignal(kSignalInterrupt)},
  };
  for (const Case& c : cases) {
    FakeDevice device(Behaviour{.interrupt_after = c.interrupt_after}, "");
    PlayOptions opts;
    opts.seed = 1;
    opts.last_tick = c.last_tick;
    opts.trace_file = "/dev/full";
    EXPECT_EQ(PlayLive(opts, device), c.status) << c.what;
    EXPECT_NE(device.said.find("flipline: cannot write the trace '/dev/full'"), std::string::npos)
        << c.what << ": " << device.said;
  }
}
#endif

}  // namespace
}  // namespace flipline

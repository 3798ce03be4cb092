// The trace as a layer over any Io: the line of every tick that passes
// through it, and what a line that cannot be written does to the run.
#include "platform/script/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/headless.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;
using testing::TestIo;

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Three ticks through the layer: what each tick left in the file while the
// game went on, how many ticks reached the Io below, whether the run ended.
TEST(TracingIo, WritesEveryTicksLineAndTakesAFailedOneAsItsOutputAsks) {
  using Output = TracingIo::Output;
  const struct {
    const char* name;
    Output kind;
    bool full;  // the output takes nothing
    const char* after_each_tick[3];
    long passed_on;
    bool run_ended;
  } cases[] = {
      {"a file read as the game plays: every line flushed at once",
       Output::kFile,
       false,
       {"tick=1 T=10\n", "tick=1 T=10\ntick=2 T=11\n", "tick=1 T=10\ntick=2 T=11\ntick=3 T=12\n"},
       3,
       false},
      {"a file that takes nothing: the trace is given up, the game plays on",
       Output::kFile,
       true,
       {"", "", ""},
       3,
       false},
      {"the run's output that takes nothing: the run ends at the first line",
       Output::kRunOutput,
       true,
       {"", "", ""},
       0,
       true},
  };
  for (const auto& c : cases) {
    testing::TempFile file("");
    std::FILE* stream = std::fopen(c.full ? "/dev/full" : file.path.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    // A full output fails every line as it is written, buffered or not.
    if (c.full) std::setvbuf(stream, nullptr, _IONBF, 0);
    OutputFile out("the trace", "t", stream);
    GameFixture f;
    TracingIo tracing(f.io, out, {"T"}, c.kind);
    bool ended = false;
    for (int tick = 0; tick < 3 && !ended; ++tick) {
      f.g->T = 10 + tick;
      try {
        tracing.TickDone(*f.g);
      } catch (const RunStopped& stop) {
        ended = true;
        EXPECT_EQ(stop.status, 0) << c.name << ": the runner says what failed";
      }
      if (!c.full) {
        EXPECT_EQ(Text(file.path), c.after_each_tick[tick]) << c.name << ", tick " << tick + 1;
      }
    }
    EXPECT_EQ(ended, c.run_ended) << c.name;
    EXPECT_EQ(f.io.ticks, c.passed_on) << c.name;
    EXPECT_EQ(out.failed(), c.full) << c.name;
  }
}

// Buffered lines of the run's output: a failure is found where the stream
// finds it, and the run ends there with the reason kept.
TEST(TracingIo, TheRunsOutputEndsTheRunWhereItsBufferFails) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  OutputFile out("standard output", "", full);
  GameFixture f;
  TracingIo tracing(f.io, out, {"T", "X", "Y", "Vx", "Vy"}, TracingIo::Output::kRunOutput);
  long passed = 0;
  try {
    for (; passed < 100000; ++passed) tracing.TickDone(*f.g);
    ADD_FAILURE() << "the run went on";
  } catch (const RunStopped&) {
  }
  EXPECT_GT(passed, 0) << "the lines go out in large buffers";
  EXPECT_EQ(f.io.ticks, passed);
  EXPECT_EQ(out.error(), ENOSPC);
}

}  // namespace
}  // namespace flipline

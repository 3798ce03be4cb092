#include "platform/script/output_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/script/key_recorder.h"
#include "platform/script/key_script.h"

namespace flipline {
namespace {

// A recording on a full disk says so, with the file and the reason, and
// stops writing; a good file closes clean.
TEST(OutputFile, AFullDiskIsFoundAndKeptWithItsReason) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  OutputFile out("the recording", "/dev/full", full);
  KeyRecorder recorder(out, 7);
  EXPECT_TRUE(out.failed());
  EXPECT_EQ(out.stream(), nullptr) << "nothing more is written after a failure";
  recorder.Hold(3, kBitUp);
  EXPECT_FALSE(out.Close());
  EXPECT_EQ(out.Problem(), "cannot write the recording '/dev/full': No space left on device");

  OutputFile good("the trace", "t", std::tmpfile());
  EXPECT_TRUE(good.Write("tick=1\n"));
  EXPECT_TRUE(good.Close());
  EXPECT_EQ(good.Problem(), "");
}

}  // namespace
}  // namespace flipline

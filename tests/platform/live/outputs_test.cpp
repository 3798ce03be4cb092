#include "platform/live/outputs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/pty_harness.h"

namespace flipline {
namespace {

using testing::TempDir;

// Two outputs in one file, or an output over a file the game reads or
// keeps, whatever the names: refused, with nothing emptied and nothing made.
TEST(OpenOutputs, RefusesOneFileTwiceWhateverItsNames) {
  TempDir dir;
  auto path = [&](const char* name) { return dir.File(name); };
  std::ofstream(path("old")) << "kept\n";
  std::ofstream(path("replayed.keys")) << "# seed 1\n5 hold U\n";
  std::ofstream(path("scores.txt")) << "flipline scores 1\n";
  std::filesystem::create_symlink(path("old"), path("link-to-old"));
  std::filesystem::create_hard_link(path("replayed.keys"), path("hard-link.keys"));
  struct Case {
    const char* what;
    OutputRequest request;
    std::string message_starts;
  };
  const Case cases[] = {
      {"one new name twice", {path("new"), path("new"), "", ""}, "--record '" + path("new") + "' and --trace-file"},
      {"a file and a link to it", {path("old"), path("link-to-old"), "", ""}, "--record '" + path("old") + "' and"},
      {"the trace over the replay",
       {"", path("replayed.keys"), path("replayed.keys"), ""},
       "--trace-file '" + path("replayed.keys") + "' is the recording being replayed"},
      {"a hard link of the replay",
       {"", path("hard-link.keys"), path("replayed.keys"), ""},
       "--trace-file '" + path("hard-link.keys") + "' is the recording being replayed"},
      {"the record of best games",
       {path("scores.txt"), "", "", path("scores.txt")},
       "--record '" + path("scores.txt") + "' is the record of best games"},
      {"a folder that is not there",
       {path("new"), path("no/such/trace"), "", ""},
       "cannot write the trace '" + path("no/such/trace") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    Outputs out;
    std::string error;
    EXPECT_FALSE(OpenOutputs(c.request, out, error)) << c.what;
    EXPECT_TRUE(error.starts_with(c.message_starts)) << c.what << ": " << error;
    EXPECT_FALSE(out.record || out.trace) << c.what;
    EXPECT_FALSE(std::filesystem::exists(path("new"))) << c.what << ": a file was left behind";
    EXPECT_EQ(testing::FileText(path("old")), "kept\n") << c.what;
    EXPECT_EQ(testing::FileText(path("replayed.keys")), "# seed 1\n5 hold U\n") << c.what;
    EXPECT_EQ(testing::FileText(path("scores.txt")), "flipline scores 1\n") << c.what;
  }
}

// Two files, or one device for both: opened and emptied.
TEST(OpenOutputs, OpensTwoFilesEmptiedAndADeviceTwice) {
  TempDir dir;
  std::ofstream(dir.File("rec")) << "an old recording\n";
  Outputs out;
  std::string error;
  ASSERT_TRUE(OpenOutputs({dir.File("rec"), dir.File("trace"), "", ""}, out, error)) << error;
  ASSERT_TRUE(out.record && out.trace);
  EXPECT_TRUE(out.record->Write("# seed 3\n"));
  EXPECT_TRUE(out.record->Close() && out.trace->Close());
  EXPECT_EQ(testing::FileText(dir.File("rec")), "# seed 3\n");
  EXPECT_EQ(testing::FileText(dir.File("trace")), "");

  Outputs both_null;
  EXPECT_TRUE(OpenOutputs({"/dev/null", "/dev/null", "", ""}, both_null, error)) << error;
}

// A FIFO that nothing reads would hold the open until a reader came, before
// the game and with no word: it is refused at once instead. The open runs
// in a child, so that one that waits fails the test rather than hanging it.
TEST(OpenOutputs, RefusesAFifoThatNothingReadsAtOnce) {
  TempDir dir;
  const std::string fifo = dir.File("p");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool as_trace : {false, true}) {
    testing::ErrorPipe said;
    ASSERT_TRUE(said.ok());
    pid_t pid = testing::RunInChild(STDIN_FILENO, said.writer(), [&] {
      OutputRequest request{as_trace ? "" : fifo, as_trace ? fifo : "", "", ""};
      Outputs out;
      std::string error;
      if (OpenOutputs(request, out, error)) return 1;
      return write(STDOUT_FILENO, error.data(), error.size()) == static_cast<ssize_t>(error.size()) ? 0 : 2;
    });
    std::optional<testing::Ended> ended = testing::WaitForEnd(pid, testing::kPatientMs);
    ASSERT_TRUE(ended) << "the open waited for a reader";
    EXPECT_TRUE(ended->ExitedWith(0)) << ended->Describe();
    std::string what = as_trace ? "the trace" : "the recording";
    EXPECT_EQ(said.Read(), "cannot write " + what + " '" + fifo +
                               "': it is a FIFO that nothing reads from (start its reader first)");
  }
}

// A FIFO or a pipe with a reader (a shell's process substitution) is
// written as ever, and a write to it waits for the reader as ever.
TEST(OpenOutputs, WritesAFifoOrAPipeThatHasAReader) {
  TempDir dir;
  const std::string fifo = dir.File("p");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int fifo_reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifo_reader, 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const std::string pipe_path = "/dev/fd/" + std::to_string(pipe_ends[1]);
  Outputs out;
  std::string error;
  ASSERT_TRUE(OpenOutputs({fifo, pipe_path, "", ""}, out, error)) << error;
  ASSERT_TRUE(out.record && out.trace);
  EXPECT_EQ(fcntl(fileno(out.record->stream()), F_GETFL) & O_NONBLOCK, 0) << "writes would fail on a full pipe";
  EXPECT_TRUE(out.record->Write("# seed 3\n"));
  EXPECT_TRUE(out.trace->Write("tick=1\n"));
  EXPECT_TRUE(out.record->Close() && out.trace->Close());
  close(pipe_ends[1]);
  char buf[32] = {};
  EXPECT_EQ(read(fifo_reader, buf, sizeof buf), 9);
  EXPECT_EQ(std::string(buf), "# seed 3\n");
  EXPECT_EQ(testing::ReadToEnd(pipe_ends[0]), "tick=1\n");
  close(fifo_reader);
  close(pipe_ends[0]);
}

}  // namespace
}  // namespace flipline

/*
 * Checks OpenOutputs, which takes the record, trace, replayed-recording and best-games paths and
 * either opens both Outputs handles or opens neither and gives a message. The refusals expect a
 * symlink or hard link to be treated like the same name, and each must leave no handle open, no
 * new file made and every existing file with its old text. A success truncates files already
 * there, and one device may take both outputs.
 */
#include "platform/terminal/outputs.h"

#include <gtest/gtest.h>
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
  // These three texts are compared byte for byte after every refused case.
  std::ofstream(path("old")) << "kept\n";
  std::ofstream(path("replayed.keys")) << "# seed 1\n5 hold U\n";
  std::ofstream(path("scores.txt")) << "flipline scores 1\n";
  std::filesystem::create_symlink(path("old"), path("link-to-old"));
  // A hard link shares the file itself, so only a check of the file, not its name, can refuse it.
  std::filesystem::create_hard_link(path("replayed.keys"), path("hard-link.keys"));
  struct Case {
    const char* what;
    OutputRequest request;
    std::string message_starts;
  };
  const Case cases[] = {
      {"one new name twice", {path("new"), path("new"), "", ""}, "--record '" + path("new") + "' and --trace-file"},
      {"a file and a link to it", {path("old"), path("link-to-old"), "", ""}, "--record '" + path("old") + "' and"},
      {"the trace over the replay", {"", path("replayed.keys"), path("replayed.keys"), ""},
       "--trace-file '" + path("replayed.keys") + "' is the recording being replayed"},
      {"a hard link of the replay", {"", path("hard-link.keys"), path("replayed.keys"), ""},
       "--trace-file '" + path("hard-link.keys") + "' is the recording being replayed"},
      {"the record of best games", {path("scores.txt"), "", "", path("scores.txt")},
       "--record '" + path("scores.txt") + "' is the record of best games"},
      {"a folder that is not there", {path("new"), path("no/such/trace"), "", ""},
       "cannot write the trace '" + path("no/such/trace") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    // A fresh Outputs for each case, so a handle left by an earlier case cannot pass the check
    // below.
    Outputs out;
    std::string error;
    EXPECT_FALSE(OpenOutputs(c.request, out, error)) << c.what;
    EXPECT_TRUE(error.starts_with(c.message_starts)) << c.what << ": " << error;
    EXPECT_FALSE(out.record || out.trace) << c.what;
    // The last case names "new" as its record, so this also shows the record was not created
    // before the trace failed.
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
  // The old text is gone: opening empties the file.
  EXPECT_EQ(testing::FileText(dir.File("rec")), "# seed 3\n");
  EXPECT_EQ(testing::FileText(dir.File("trace")), "");

  Outputs both_null;
  // Both names are the same file, yet a device is accepted for both.
  EXPECT_TRUE(OpenOutputs({"/dev/null", "/dev/null", "", ""}, both_null, error)) << error;
}

}  // namespace
}  // namespace flipline

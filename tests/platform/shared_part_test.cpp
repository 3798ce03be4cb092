// The part of the platform that every front end shares (all of
// src/platform/ but the folders of one system) compiles for Windows and for
// WebAssembly as it is: it includes no header of one system, and nothing of
// a system's own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace flipline {
namespace {

// Headers that one kind of system has and another lacks.
constexpr std::string_view kSystemHeaders[] = {
    "<unistd.h>", "<termios.h>",  "<signal.h>", "<csignal>",  "<fcntl.h>",   "<sys/",       "<iconv.h>",
    "<poll.h>",   "<langinfo.h>", "<pwd.h>",    "<dirent.h>", "<pthread.h>", "<windows.h>", "<emscripten",
};
// The folders of one system, under src/platform/.
constexpr std::string_view kSystemFolders[] = {"posix", "windows", "web"};

TEST(SharedPart, IncludesNoHeaderOfOneSystem) {
  const std::filesystem::path root = std::filesystem::path(FLIPLINE_SOURCE_DIR) / "src" / "platform";
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    bool own_folder = false;
    for (std::string_view folder : kSystemFolders) {
      own_folder = own_folder || relative.starts_with(std::string(folder) + "/");
    }
    if (own_folder) continue;
    ++files;
    std::ifstream in(entry.path());
    int line_no = 0;
    for (std::string line; std::getline(in, line);) {
      ++line_no;
      if (!line.starts_with("#include")) continue;
      const std::string where = relative + ":" + std::to_string(line_no) + ": " + line;
      for (std::string_view header : kSystemHeaders) {
        if (line.find(header) != std::string::npos) found.push_back(where);
      }
      for (std::string_view folder : kSystemFolders) {
        if (line.find("\"platform/" + std::string(folder) + "/") != std::string::npos) found.push_back(where);
      }
    }
  }
  EXPECT_GT(files, 20) << "the shared part was not found under " << root;
  for (const std::string& f : found) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace flipline

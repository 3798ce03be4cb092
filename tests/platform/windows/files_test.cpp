// Reading files and opening outputs on Windows' own calls: names in UTF-8
// reach the system in UTF-16, and one file is one identity under its names.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_reading.h"
#include "platform/live/outputs.h"

namespace flipline {
namespace {

namespace fs = std::filesystem;

// Copies the path's UTF-8 form byte for byte into a std::string, because u8string holds char8_t
// while the functions under test take names as UTF-8 in std::string.
std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder under the temp directory whose name holds Chinese characters, the
    // process id and the tick count, so names reach the system beyond ASCII and parallel runs do
    // not meet.
    dir_ = fs::temp_directory_path() / (L"flipline-\u6587\u4EF6-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                        std::to_wstring(GetTickCount64()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(WindowsFiles, ReadsOnlyAFileOfItsSizeUnderAnyName) {
  std::ofstream(dir_ / L"\u00e9t\u00e9.keys", std::ios::binary) << "key 1\r\nend\n";
  fs::create_directory(dir_ / L"folder");
  const struct {
    fs::path name;
    // The byte limit passed to ReadFileText: the 11-byte file is read under 100 and refused under
    // 5.
    std::size_t most;
    FileRead result;
    const char* text_or_why;
  } cases[] = {
      {L"\u00e9t\u00e9.keys", 100, FileRead::kRead, "key 1\r\nend\n"},
      {L"\u00e9t\u00e9.keys", 5, FileRead::kFailed, "it is larger than 5 bytes, more than any script"},
      {L"missing.keys", 100, FileRead::kMissing, ""},
      {L"folder", 100, FileRead::kFailed, "it is a directory"},
  };
  for (const auto& c : cases) {
    std::string text, why;
    const std::string path = Utf8(dir_ / c.name);
    EXPECT_EQ(ReadFileText(path, c.most, "script", text, why), c.result) << path << ": " << why;
    // Text is compared only after a read and the reason only after a failure, so a missing file
    // checks neither.
    if (c.result == FileRead::kRead) {
      EXPECT_EQ(text, c.text_or_why) << path;
    }
    if (c.result == FileRead::kFailed) {
      EXPECT_EQ(why, c.text_or_why) << path;
    }
  }
}

TEST_F(WindowsFiles, AnOutputIsOpenedUnderANonAsciiNameAndKnownUnderEachOfItsNames) {
  const fs::path first = dir_ / L"\u8BB0\u5F55.keys";
  const fs::path second = dir_ / L"link.keys";
  std::ofstream(first, std::ios::binary) << "old";
  // A hard link gives one file two names, so both must yield equal identities while a separate
  // file does not.
  ASSERT_TRUE(CreateHardLinkW(second.c_str(), first.c_str(), nullptr));
  FileIdentity a, b, other;
  std::ofstream(dir_ / L"other", std::ios::binary) << "x";
  ASSERT_TRUE(IdentityOf(Utf8(first), a));
  ASSERT_TRUE(IdentityOf(Utf8(second), b));
  ASSERT_TRUE(IdentityOf(Utf8(dir_ / L"other"), other));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == other);
  FileIdentity none;
  EXPECT_FALSE(IdentityOf(Utf8(dir_ / L"missing"), none));

  // An output made here, emptied, written in binary: its bytes as given.
  const fs::path fresh = dir_ / L"tr\u00e4ce.txt";
  std::string why;
  auto pending = OpenPendingOutput(Utf8(fresh), why);
  ASSERT_NE(pending, nullptr) << why;
  EXPECT_FALSE(pending->device());
  ASSERT_TRUE(IdentityOf(Utf8(fresh), a));
  EXPECT_EQ(pending->identity(), a);
  // Empty, then TakeStream, then writing through the stream: the file must hold exactly the 7
  // bytes put, with no line-end translation.
  ASSERT_TRUE(pending->Empty(why)) << why;
  std::FILE* stream = pending->TakeStream(why);
  ASSERT_NE(stream, nullptr) << why;
  std::fputs("tick=1\n", stream);
  std::fclose(stream);
  std::ifstream in(fresh, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "tick=1\n");

  // One dropped before its stream is taken is removed where it was made.
  const fs::path dropped = dir_ / L"dropped.txt";
  // The returned pointer is a temporary, destroyed at the end of this statement without
  // TakeStream, and that must remove the file it created.
  ASSERT_NE(OpenPendingOutput(Utf8(dropped), why), nullptr) << why;
  EXPECT_FALSE(fs::exists(dropped));
}

}  // namespace
}  // namespace flipline

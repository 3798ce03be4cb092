// The record of best games on Windows' own calls: saved under the lock
// (LockFileEx), written aside and moved into place (MoveFileExW), read back,
// in a folder whose name is not ASCII.
#include "platform/windows/score_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scores/scores_text.h"
#include "support/games.h"

namespace flipline {
namespace {

namespace fs = std::filesystem;

using testing::Numbered;

std::string Utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

std::vector<std::wstring> Names(const fs::path& dir) {
  std::vector<std::wstring> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().wstring());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder, removed afterwards, under one whose name is Chinese and
// accented: every name reaches Windows in UTF-16 or it is not found.
class WindowsScoreStore : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / (L"flipline-\u5206\u6570-\u00e9-" + std::to_wstring(GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(GetTickCount64()));
    dir_ = root_ / L"r\u00e9cord";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path root_, dir_;
};

TEST_F(WindowsScoreStore, SavesEachGameAndReadsThemBackRanked) {
  ScoreStore store(Utf8(dir_));
  for (int n : {1, 3, 2}) {
    std::string report;
    ASSERT_TRUE(store.Add(Numbered(n), report)) << report;
    EXPECT_EQ(report, "");
  }
  ScoreStore::Loaded loaded = ScoreStore(Utf8(dir_)).Load();
  ASSERT_EQ(loaded.status, ScoreStore::Status::kRead) << loaded.problem;
  EXPECT_EQ(loaded.games, (std::vector<GameResult>{Numbered(3), Numbered(2), Numbered(1)}));
  // Made in the folder named, and nothing left aside.
  EXPECT_EQ(Names(dir_), (std::vector<std::wstring>{L"scores.lock", L"scores.txt"}));
}

TEST_F(WindowsScoreStore, ASaveWaitsForTheLockAndLeavesTheRecordWhenItIsHeld) {
  ScoreStore store(Utf8(dir_));
  std::string report;
  ASSERT_TRUE(store.Add(Numbered(1), report)) << report;
  // Another game saving: the lock file locked through a handle of its own.
  HANDLE other =
      CreateFileW((dir_ / L"scores.lock").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
  EXPECT_FALSE(store.Add(Numbered(2), report));
  EXPECT_NE(report.find("another flipline held it"), std::string::npos) << report;
  EXPECT_EQ(store.Load().games, std::vector<GameResult>{Numbered(1)});
  CloseHandle(other);
  // Once the other game is done, the save goes through.
  report.clear();
  EXPECT_TRUE(store.Add(Numbered(2), report)) << report;
  EXPECT_EQ(store.Load().games, (std::vector<GameResult>{Numbered(2), Numbered(1)}));
}

TEST_F(WindowsScoreStore, ADamagedRecordIsSetAsideAndANewOneStarted) {
  fs::create_directories(dir_);
  const std::string damaged = "not a record\n";
  std::ofstream(dir_ / L"scores.txt", std::ios::binary) << damaged;
  ScoreStore store(Utf8(dir_));
  std::string report;
  ASSERT_TRUE(store.Add(Numbered(1), report)) << report;
  EXPECT_NE(report.find("set aside as scores.txt.damaged-"), std::string::npos) << report;
  EXPECT_EQ(store.Load().games, std::vector<GameResult>{Numbered(1)});
  std::vector<std::wstring> names = Names(dir_);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_EQ(names[2].rfind(L"scores.txt.damaged-", 0), 0u);
  std::ifstream aside(dir_ / names[2], std::ios::binary);
  std::stringstream text;
  text << aside.rdbuf();
  EXPECT_EQ(text.str(), damaged);
}

// Notepad's "Unicode": the record in UTF-16 with its mark. Its games are
// read, and the next save keeps them, in UTF-8; nothing is set aside.
TEST_F(WindowsScoreStore, ARecordSavedAsUtf16KeepsItsGames) {
  fs::create_directories(dir_);
  std::string utf16 = "\xff\xfe";
  for (char c : FormatScores({Numbered(2), Numbered(1)})) utf16 += std::string{c, '\0'};
  std::ofstream(dir_ / L"scores.txt", std::ios::binary) << utf16;
  ScoreStore store(Utf8(dir_));
  ScoreStore::Loaded loaded = store.Load();
  ASSERT_EQ(loaded.status, ScoreStore::Status::kRead) << loaded.problem;
  EXPECT_EQ(loaded.games, (std::vector<GameResult>{Numbered(2), Numbered(1)}));
  std::string report;
  ASSERT_TRUE(store.Add(Numbered(3), report)) << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(store.Load().games, (std::vector<GameResult>{Numbered(3), Numbered(2), Numbered(1)}));
  EXPECT_EQ(Names(dir_), (std::vector<std::wstring>{L"scores.lock", L"scores.txt"}));
}

// LOCALAPPDATA, or its flipline folder, naming a file: the record cannot be
// read, as the POSIX store says when XDG_STATE_HOME names a file, rather
// than "no games kept yet". A folder that is not there yet is no games.
TEST_F(WindowsScoreStore, AFileInPlaceOfItsFolderIsNoRecordToRead) {
  fs::create_directories(root_ / L"app");
  std::ofstream(root_ / L"file") << "a file\n";
  std::ofstream(root_ / L"app" / L"flipline") << "a file\n";
  const struct {
    const char* what;
    fs::path local_app_data;
    int status;
    const char* says;  // on out for 0, on err for 1
  } cases[] = {
      {"LOCALAPPDATA a file", root_ / L"file", 1, "(its folder: Not a directory)"},
      {"LOCALAPPDATA\\flipline a file", root_ / L"app", 1, "(its folder: Not a directory)"},
      {"LOCALAPPDATA a folder not there yet", root_ / L"none" / L"deeper", 0, "No games kept yet"},
  };
  for (const auto& c : cases) {
    const fs::path out_path = root_ / L"out.txt", err_path = root_ / L"err.txt";
    std::FILE* out = _wfopen(out_path.c_str(), L"w+b");
    std::FILE* err = _wfopen(err_path.c_str(), L"w+b");
    ASSERT_TRUE(out != nullptr && err != nullptr);
    EXPECT_EQ(ShowScores(Utf8(c.local_app_data).c_str(), out, err), c.status) << c.what;
    std::fclose(out);
    std::fclose(err);
    std::stringstream printed[2];
    printed[0] << std::ifstream(out_path, std::ios::binary).rdbuf();
    printed[1] << std::ifstream(err_path, std::ios::binary).rdbuf();
    const std::string text = printed[c.status].str();
    EXPECT_NE(text.find(c.says), std::string::npos) << c.what << ": " << text;
    if (c.status == 1) {
      EXPECT_EQ(text.rfind("flipline: cannot read ", 0), 0u) << c.what << ": " << text;
      EXPECT_EQ(printed[0].str(), "") << c.what;
    }
  }
}

TEST(WindowsScoresDir, IsFliplineInLocalAppData) {
  const struct {
    const char* local_app_data;
    const char* dir;  // nullptr: no place
  } cases[] = {
      {"C:\\Users\\ann\\AppData\\Local", "C:\\Users\\ann\\AppData\\Local\\flipline"},
      {"C:\\Users\\ann\\AppData\\Local\\", "C:\\Users\\ann\\AppData\\Local\\flipline"},
      {"\\\\server\\home\\ann", "\\\\server\\home\\ann\\flipline"},
      {"AppData\\Local", nullptr},
      {"", nullptr},
      {nullptr, nullptr},
  };
  for (const auto& c : cases) {
    const std::string what = c.local_app_data ? c.local_app_data : "(unset)";
    std::string dir, error;
    EXPECT_EQ(ScoresDir(c.local_app_data, dir, error), c.dir != nullptr) << what;
    if (c.dir != nullptr) {
      EXPECT_EQ(dir, c.dir) << what;
    } else {
      EXPECT_NE(error.find("LOCALAPPDATA"), std::string::npos) << what << ": " << error;
    }
  }
}

}  // namespace
}  // namespace flipline

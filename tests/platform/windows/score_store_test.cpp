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

namespace flipline {
namespace {

namespace fs = std::filesystem;

// Game n: a quit whose level is n, so that a later game ranks above an
// earlier one; the seed names it.
GameRecord Numbered(int n) {
  GameRecord r;
  r.date = 1700000000 + n;
  r.seed = static_cast<std::uint32_t>(n);
  r.wave = 3;
  r.level = 1 + n;
  r.played_ms = 60000 + n;
  return r;
}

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
  EXPECT_EQ(loaded.games, (std::vector<GameRecord>{Numbered(3), Numbered(2), Numbered(1)}));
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
  EXPECT_EQ(store.Load().games, std::vector<GameRecord>{Numbered(1)});
  CloseHandle(other);
  // Once the other game is done, the save goes through.
  report.clear();
  EXPECT_TRUE(store.Add(Numbered(2), report)) << report;
  EXPECT_EQ(store.Load().games, (std::vector<GameRecord>{Numbered(2), Numbered(1)}));
}

TEST_F(WindowsScoreStore, ADamagedRecordIsSetAsideAndANewOneStarted) {
  fs::create_directories(dir_);
  const std::string damaged = "not a record\n";
  std::ofstream(dir_ / L"scores.txt", std::ios::binary) << damaged;
  ScoreStore store(Utf8(dir_));
  std::string report;
  ASSERT_TRUE(store.Add(Numbered(1), report)) << report;
  EXPECT_NE(report.find("set aside as scores.txt.damaged-"), std::string::npos) << report;
  EXPECT_EQ(store.Load().games, std::vector<GameRecord>{Numbered(1)});
  std::vector<std::wstring> names = Names(dir_);
  ASSERT_EQ(names.size(), 3u);
  ASSERT_EQ(names[2].rfind(L"scores.txt.damaged-", 0), 0u);
  std::ifstream aside(dir_ / names[2], std::ios::binary);
  std::stringstream text;
  text << aside.rdbuf();
  EXPECT_EQ(text.str(), damaged);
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

// The record of best games on disk, under what can happen to it: a writer
// killed at any moment, two games ending at once, a damaged or unreadable
// file, a later version's file, a disk that takes no more.
#include "platform/posix/score_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/pty_harness.h"
#include "platform/scores/ranking.h"
#include "platform/scores/scores_text.h"
#include "platform/text/quote.h"
#include "support/games.h"

namespace flipline {
namespace {

using testing::Ended;
using testing::SleepMs;
using testing::TempDir;
using testing::WaitForEnd;

using testing::Numbered;

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// The names in dir, sorted.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir, ignored)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::uint32_t> Seeds(const std::vector<GameResult>& games) {
  std::set<std::uint32_t> seeds;
  for (const GameResult& g : games) seeds.insert(g.seed);
  return seeds;
}

// A store whose record already holds games 0 .. n-1.
ScoreStore Filled(const std::string& dir, int n) {
  ScoreStore store(dir);
  for (int i = 0; i < n; ++i) {
    std::string report;
    EXPECT_TRUE(store.Add(Numbered(i), report)) << report;
  }
  return store;
}

TEST(ScoresDir, FollowsTheXdgRules) {
  const struct {
    const char* xdg;
    const char* home;
    const char* dir;  // nullptr: no place
  } cases[] = {
      {"/state", "/home/ann", "/state/flipline"},
      {"/state", nullptr, "/state/flipline"},
      {nullptr, "/home/ann", "/home/ann/.local/state/flipline"},
      {"", "/home/ann", "/home/ann/.local/state/flipline"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/flipline"},
      {nullptr, nullptr, nullptr},
      {"", "", nullptr},
      {"relative", "also/relative", nullptr},
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.xdg ? c.xdg : "(unset)") + ", " + (c.home ? c.home : "(unset)");
    std::string dir, error;
    bool ok = ScoresDir(c.xdg, c.home, dir, error);
    EXPECT_EQ(ok, c.dir != nullptr) << what;
    if (c.dir != nullptr) {
      EXPECT_EQ(dir, c.dir) << what;
    } else {
      EXPECT_NE(error.find("HOME"), std::string::npos) << what << ": " << error;
    }
  }
}

TEST(ScoreStore, KeepsTheBestGamesRankedInADirectoryItMakes) {
  TempDir tmp;
  std::string dir = tmp.File("a/b/flipline");
  // In an order that is not their rank's.
  std::vector<GameResult> all;
  for (int i = 0; i < 130; ++i) all.push_back(Numbered((i * 37) % 130));
  ScoreStore store(dir);
  for (const GameResult& g : all) {
    std::string report;
    ASSERT_TRUE(store.Add(g, report)) << report;
    EXPECT_EQ(report, "");
  }
  ScoreStore::Loaded l = store.Load();
  ASSERT_EQ(l.status, ScoreStore::Status::kRead) << l.problem;
  Rank(all);
  all.resize(kMostKept);
  EXPECT_EQ(l.games, all);
  struct stat st {};
  ASSERT_EQ(stat(tmp.File("a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a directory it made is readable by others";
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"scores.lock", "scores.txt"}));
}

// A game killed at each step of its save: before the rename the old record
// is there whole, from the rename on the new one is, never anything else;
// the half-written new file it leaves is no one's, and the next save
// removes it.
TEST(ScoreStore, AWriterKilledAtAnyStepLeavesTheOldRecordOrTheNewWhole) {
  using Step = ScoreStore::Step;
  const struct {
    const char* name;
    Step step;
    int nth;
    bool kept;  // the killed game's record is in
  } cases[] = {
      {"holding the lock", Step::kLocked, 1, false},
      {"after the first block of the new record", Step::kWrote, 1, false},
      {"after its last block", Step::kWrote, 2, false},
      {"after flushing it", Step::kFlushed, 1, false},
      {"after the rename", Step::kRenamed, 1, true},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    std::string dir = tmp.File("flipline");
    // Sixty games take two blocks to write.
    ScoreStore store = Filled(dir, 60);
    std::string before = ReadFile(store.path());
    ASSERT_GT(before.size(), 4096u);
    ASSERT_LE(before.size(), 8192u);
    pid_t pid = testing::RunInChild(STDIN_FILENO, STDOUT_FILENO, [&] {
      ScoreStore killed(dir);
      int seen = 0;
      killed.on_step = [&](Step s) {
        if (s == c.step && ++seen == c.nth) raise(SIGKILL);
      };
      std::string report;
      killed.Add(Numbered(1000), report);
      return 0;
    });
    std::optional<Ended> ended = WaitForEnd(pid, 10000);
    ASSERT_TRUE(ended) << c.name;
    ASSERT_TRUE(ended->KilledBy(SIGKILL)) << c.name << ": the step never came; " << ended->Describe();

    std::string new_file = dir + "/scores.txt.new";
    if (c.step == Step::kWrote && c.nth == 1) {
      EXPECT_EQ(std::filesystem::file_size(new_file), 4096u) << c.name << ": not killed in the middle";
    }
    ScoreStore::Loaded l = store.Load();
    ASSERT_EQ(l.status, ScoreStore::Status::kRead) << c.name << ": " << l.problem;
    std::set<std::uint32_t> seeds = Seeds(l.games);
    EXPECT_EQ(seeds.size(), c.kept ? 61u : 60u) << c.name;
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(seeds.count(static_cast<std::uint32_t>(i))) << c.name << ": game " << i;
    EXPECT_EQ(seeds.count(1000), c.kept ? 1u : 0u) << c.name;
    if (!c.kept) {
      EXPECT_EQ(ReadFile(store.path()), before) << c.name;
    }

    std::string report;
    ASSERT_TRUE(store.Add(Numbered(2000), report)) << c.name << ": " << report;
    EXPECT_EQ(report, "") << c.name;
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"scores.lock", "scores.txt"})) << c.name;
    EXPECT_EQ(store.Load().games.size(), c.kept ? 62u : 61u) << c.name;
  }
}

// The same without a hook: a process that saves game after game is killed
// from outside at random moments. The record is always whole and holds
// every game whose save had returned.
TEST(ScoreStore, AWriterKilledFromOutsideNeverLosesASavedGame) {
  TempDir tmp;
  std::string dir = tmp.File("flipline");
  std::mt19937 rng(20260301);
  int next = 0;
  std::vector<int> saved;
  std::vector<int> in_flight;  // the game being saved at each kill: kept or not
  for (int round = 0; round < 15; ++round) {
    int report_pipe[2];
    ASSERT_EQ(pipe(report_pipe), 0);
    int first = next;
    pid_t pid = testing::RunInChild(STDIN_FILENO, STDOUT_FILENO, [&] {
      close(report_pipe[0]);
      ScoreStore store(dir);
      for (int n = first;; ++n) {
        std::string report;
        if (!store.Add(Numbered(n), report)) return 1;
        if (write(report_pipe[1], &n, sizeof n) != sizeof n) return 2;
      }
    });
    close(report_pipe[1]);
    // The kill comes among the saves: once the first of the round has
    // returned, at a moment that varies.
    pollfd first_saved{report_pipe[0], POLLIN, 0};
    bool saving = poll(&first_saved, 1, testing::kPatientMs) == 1;
    if (saving) SleepMs(static_cast<int>(rng() % 80));
    kill(pid, SIGKILL);
    std::optional<Ended> ended = WaitForEnd(pid, 10000);
    ASSERT_TRUE(saving) << "round " << round << ": no save returned";
    ASSERT_TRUE(ended && ended->KilledBy(SIGKILL)) << "round " << round << ": the saves failed";
    int n;
    while (read(report_pipe[0], &n, sizeof n) == sizeof n) {
      saved.push_back(n);
      next = n + 1;
    }
    close(report_pipe[0]);
    // The game in flight when the kill came may be in or not.
    in_flight.push_back(next);
    next += 1;

    ScoreStore::Loaded l = ScoreStore(dir).Load();
    ASSERT_EQ(l.status, ScoreStore::Status::kRead) << "round " << round << ": " << l.problem;
    std::set<std::uint32_t> seeds = Seeds(l.games);
    // The best are the latest. A saved game must be there unless the games
    // above it, saved or in flight at a kill, fill the record.
    for (int game : saved) {
      auto above = [&](const std::vector<int>& v) {
        return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [&](int other) { return other > game; }));
      };
      if (above(saved) + above(in_flight) >= kMostKept) continue;
      ASSERT_TRUE(seeds.count(static_cast<std::uint32_t>(game))) << "round " << round << ": game " << game;
    }
  }
  std::printf("killed from outside: 15 kills over %zu saves\n", saved.size());
}

// Four games end at once, again and again: every one of them is kept.
TEST(ScoreStore, GamesEndingAtOnceAreAllKept) {
  TempDir tmp;
  std::string dir = tmp.File("flipline");
  constexpr int kWriters = 4;
  constexpr int kEach = 20;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pids.push_back(testing::RunInChild(STDIN_FILENO, STDOUT_FILENO, [&] {
      close(go[1]);
      char byte;
      if (read(go[0], &byte, 1) != 0) return 4;  // all start when the pipe closes
      ScoreStore store(dir);
      for (int i = 0; i < kEach; ++i) {
        std::string report;
        if (!store.Add(Numbered(w * 1000 + i), report)) return 1;
      }
      return 0;
    }));
  }
  close(go[0]);
  close(go[1]);
  for (pid_t pid : pids) {
    std::optional<Ended> ended = WaitForEnd(pid, 30000);
    ASSERT_TRUE(ended && ended->ExitedWith(0)) << (ended ? ended->Describe() : "still running");
  }
  ScoreStore::Loaded l = ScoreStore(dir).Load();
  ASSERT_EQ(l.status, ScoreStore::Status::kRead) << l.problem;
  std::set<std::uint32_t> want;
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kEach; ++i) want.insert(static_cast<std::uint32_t>(w * 1000 + i));
  }
  EXPECT_EQ(Seeds(l.games), want);
  EXPECT_EQ(l.games.size(), want.size());
}

// A record that cannot be read is reported, set aside whole under a name of
// its own and a new record started; a second one set aside in the same
// second takes another name and the first stays as it was.
TEST(ScoreStore, ADamagedOrUnreadableRecordIsSetAsideAndReported) {
  const struct {
    const char* name;
    std::string bytes;  // empty: a directory where the record should be
    const char* says;
  } cases[] = {
      {"another program's text", "high scores:\n1. ann 1200\n", "is damaged"},
      {"a game line mangled", "flipline scores 1\n2025-01-02T03:04:05Z 12 won 7 3 9 754.320\nxx\n", "is damaged"},
      {"binary bytes", std::string("\0\x13\x88\xff\xfe", 5), "is damaged"},
      {"a directory in its place", "", "cannot read"},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    std::string dir = tmp.File("flipline");
    ScoreStore store(dir);
    std::filesystem::create_directories(dir);
    auto damage = [&] {
      if (c.bytes.empty()) {
        std::filesystem::create_directory(store.path());
        WriteFile(store.path() + "/inside", "kept");
      } else {
        WriteFile(store.path(), c.bytes);
      }
    };
    damage();
    std::vector<std::string> names = Names(dir);
    ScoreStore::Loaded l = store.Load();
    EXPECT_EQ(l.status, c.bytes.empty() ? ScoreStore::Status::kUnreadable : ScoreStore::Status::kDamaged) << c.name;
    EXPECT_EQ(Names(dir), names) << c.name << ": reading changed the directory";

    std::vector<std::string> asides;
    for (int round = 0; round < 2; ++round) {
      std::string report;
      ASSERT_TRUE(store.Add(Numbered(round), report)) << c.name << ": " << report;
      EXPECT_NE(report.find(c.says), std::string::npos) << c.name << ": " << report;
      std::size_t at = report.find("set aside as ");
      ASSERT_NE(at, std::string::npos) << c.name << ": " << report;
      // Named in the record's folder.
      std::string name = report.substr(at + 13, report.find(',', at) - at - 13);
      EXPECT_EQ(name.rfind("scores.txt.damaged-", 0), 0u) << name;
      std::string aside = dir + "/" + name;
      asides.push_back(aside);
      if (c.bytes.empty()) {
        EXPECT_EQ(ReadFile(aside + "/inside"), "kept") << c.name;
      } else {
        EXPECT_EQ(ReadFile(aside), c.bytes) << c.name << ": the record set aside is not as it was";
      }
      ScoreStore::Loaded fresh = store.Load();
      ASSERT_EQ(fresh.status, ScoreStore::Status::kRead) << c.name;
      EXPECT_EQ(fresh.games, std::vector<GameResult>{Numbered(round)}) << c.name;
      if (round == 0) {
        std::filesystem::remove(store.path());
        damage();
      }
    }
    EXPECT_NE(asides[0], asides[1]) << c.name;
    EXPECT_TRUE(std::filesystem::exists(asides[0])) << c.name;
  }
}

// The files of the folder are the game's own: a symbolic link in place of
// one is never followed, so nothing outside is
// made or changed through it, and the lock is a regular file or no lock at
// all. Without its folder or its lock the game is not kept and the message
// says why; a link in place of the record is set aside like a record that
// cannot be read, and one in place of the next record is replaced.
TEST(ScoreStore, FollowsNoLinkInItsFolderAndLocksOnlyAFile) {
  using Status = ScoreStore::Status;
  const struct {
    const char* name;
    const char* file;    // in the folder
    const char* target;  // outside, for a link; nullptr: mkfifo, "": mkdir
    Status after;        // the record then
    const char* says;
  } cases[] = {
      {"a link to a file outside as the lock", "scores.lock", "file", Status::kNone,
       "the lock scores.lock is a symbolic link, which flipline does not follow"},
      {"a link to nothing as the lock", "scores.lock", "nothing", Status::kNone,
       "the lock scores.lock is a symbolic link, which flipline does not follow"},
      {"a FIFO as the lock", "scores.lock", nullptr, Status::kNone, "the lock scores.lock is a FIFO, not a file"},
      {"a directory as the lock", "scores.lock", "", Status::kNone, "cannot open the lock scores.lock: Is a directory"},
      {"a link to a record outside as the record", "scores.txt", "record", Status::kRead,
       "(it is a symbolic link, which flipline does not follow); set aside as scores.txt.damaged-"},
      {"a link as the next record", "scores.txt.new", "file", Status::kRead, ""},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    const std::string dir = tmp.File("flipline"), outside = tmp.File("outside");
    std::filesystem::create_directories(outside + "/folder");
    const std::string file_text = "a file of the player's\n";
    const std::string record_text = FormatScores({Numbered(7), Numbered(8)});
    WriteFile(outside + "/file", file_text);
    WriteFile(outside + "/record", record_text);
    const std::string in_folder = dir + "/" + c.file;
    std::filesystem::create_directories(dir);
    if (c.target == nullptr) {
      ASSERT_EQ(mkfifo(in_folder.c_str(), 0600), 0) << c.name;
    } else if (*c.target == '\0') {
      std::filesystem::create_directory(in_folder);
    } else {
      std::filesystem::create_symlink(outside + "/" + c.target, in_folder);
    }

    ScoreStore store(dir);
    std::string report;
    const bool kept = c.after == Status::kRead;
    EXPECT_EQ(store.Add(Numbered(1), report), kept) << c.name << ": " << report;
    EXPECT_NE(report.find(c.says), std::string::npos) << c.name << ": " << report;
    if (!kept) {
      EXPECT_NE(report.find("this game is not kept"), std::string::npos) << c.name << ": " << report;
    }
    EXPECT_EQ(ReadFile(outside + "/file"), file_text) << c.name;
    EXPECT_EQ(ReadFile(outside + "/record"), record_text) << c.name;
    EXPECT_EQ(Names(outside), (std::vector<std::string>{"file", "folder", "record"})) << c.name;
    EXPECT_EQ(Names(outside + "/folder"), std::vector<std::string>{}) << c.name;
    ScoreStore::Loaded l = store.Load();
    EXPECT_EQ(l.status, c.after) << c.name << ": " << l.problem;
    EXPECT_EQ(l.games, kept ? std::vector<GameResult>{Numbered(1)} : std::vector<GameResult>{}) << c.name;
  }
}

// XDG_STATE_HOME, or its flipline folder, naming a file: the record cannot
// be read (status 1), the answer the Windows store gives for LOCALAPPDATA
// naming a file; a folder not there yet is no games.
TEST(ScoreStore, AFileInPlaceOfItsFolderIsNoRecordToRead) {
  TempDir tmp;
  WriteFile(tmp.File("file"), "a file\n");
  std::filesystem::create_directories(tmp.File("state"));
  WriteFile(tmp.File("state/flipline"), "a file\n");
  const struct {
    const char* what;
    std::string state_home;
    int status;
    const char* says;  // on out for 0, on err for 1
  } cases[] = {
      {"XDG_STATE_HOME a file", tmp.File("file"), 1, "(its folder: Not a directory)"},
      {"XDG_STATE_HOME/flipline a file", tmp.File("state"), 1, "(its folder: Not a directory)"},
      {"XDG_STATE_HOME a folder not there yet", tmp.File("none/deeper"), 0, "No games kept yet"},
  };
  for (const auto& c : cases) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    EXPECT_EQ(ShowScores(c.state_home.c_str(), tmp.File("home").c_str(), out, err), c.status) << c.what;
    std::string printed[2];
    for (int i = 0; i < 2; ++i) {
      std::FILE* f = i == 0 ? out : err;
      std::rewind(f);
      for (int ch; (ch = std::fgetc(f)) != EOF;) printed[i] += static_cast<char>(ch);
      std::fclose(f);
    }
    EXPECT_NE(printed[c.status].find(c.says), std::string::npos) << c.what << ": " << printed[c.status];
    if (c.status == 1) {
      EXPECT_EQ(printed[1].rfind("flipline: cannot read ", 0), 0u) << c.what << ": " << printed[1];
      EXPECT_EQ(printed[0], "") << c.what;
    }
  }
}

// The folder itself may be a link of the player's (state kept elsewhere):
// followed, the record kept where it leads.
TEST(ScoreStore, AFolderThatIsALinkIsThePlayersAndFollowed) {
  TempDir tmp;
  std::filesystem::create_directories(tmp.File("elsewhere"));
  std::filesystem::create_symlink(tmp.File("elsewhere"), tmp.File("flipline"));
  ScoreStore store(tmp.File("flipline"));
  std::string report;
  EXPECT_TRUE(store.Add(Numbered(1), report)) << report;
  EXPECT_EQ(Names(tmp.File("elsewhere")), (std::vector<std::string>{"scores.lock", "scores.txt"}));
  EXPECT_EQ(store.Load().games, std::vector<GameResult>{Numbered(1)});
}

// A record of version 1 is read by --scores as it is, and the next game
// kept writes it back as version 2, its games kept as they were.
TEST(ScoreStore, AVersion1RecordIsWrittenBackAsVersion2WhenAGameIsAdded) {
  TempDir tmp;
  std::string dir = tmp.File("flipline");
  std::filesystem::create_directories(dir);
  ScoreStore store(dir);
  const std::string old = "flipline scores 1\n2023-11-14T22:13:22Z 2 quit 3 1 3 60.002\n";
  WriteFile(store.path(), old);
  EXPECT_EQ(store.Load().games, std::vector<GameResult>{Numbered(2)});
  EXPECT_EQ(ReadFile(store.path()), old);
  std::string report;
  EXPECT_TRUE(store.Add(Numbered(1), report)) << report;
  EXPECT_EQ(ReadFile(store.path()), FormatScores({Numbered(2), Numbered(1)}));
  EXPECT_TRUE(ReadFile(store.path()).starts_with("flipline scores 2\n"));
}

TEST(ScoreStore, ALaterVersionsRecordIsLeftAlone) {
  TempDir tmp;
  std::string dir = tmp.File("flipline");
  std::filesystem::create_directories(dir);
  ScoreStore store(dir);
  const std::string later = "flipline scores 3\nsomething new\n";
  WriteFile(store.path(), later);
  std::string report;
  EXPECT_FALSE(store.Add(Numbered(1), report));
  EXPECT_NE(report.find("later flipline"), std::string::npos) << report;
  EXPECT_EQ(ReadFile(store.path()), later);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"scores.lock", "scores.txt"}));
}

// A disk that takes no more (here a limit on the file size): the save
// fails with a message, the old record is as it was, nothing is left over.
TEST(ScoreStore, AFailedWriteLeavesTheOldRecordAsItWas) {
  TempDir tmp;
  std::string dir = tmp.File("flipline");
  ScoreStore store = Filled(dir, 60);
  std::string before = ReadFile(store.path());
  int report_pipe[2];
  ASSERT_EQ(pipe(report_pipe), 0);
  pid_t pid = testing::RunInChild(STDIN_FILENO, STDOUT_FILENO, [&] {
    close(report_pipe[0]);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string report;
    bool saved = ScoreStore(dir).Add(Numbered(1000), report);
    if (write(report_pipe[1], report.data(), report.size()) < 0) return 2;
    return saved ? 1 : 0;
  });
  close(report_pipe[1]);
  std::optional<Ended> ended = WaitForEnd(pid, 10000);
  char buf[1024];
  ssize_t n = read(report_pipe[0], buf, sizeof buf);
  close(report_pipe[0]);
  std::string report(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
  ASSERT_TRUE(ended && ended->ExitedWith(0)) << (ended ? ended->Describe() : "still running") << " " << report;
  EXPECT_NE(report.find("this game is not kept"), std::string::npos) << report;
  EXPECT_NE(report.find("cannot write"), std::string::npos) << report;
  EXPECT_EQ(ReadFile(store.path()), before);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"scores.lock", "scores.txt"}));
}

TEST(ShowScores, PrintsTheBestTenOrSaysWhyNot) {
  TempDir tmp;
  setenv("TZ", "UTC", 1);
  tzset();
  auto show = [&](const char* xdg, const char* home, std::string& out, std::string& err) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    int status = ShowScores(xdg, home, o, e);
    auto slurp = [](std::FILE* f) {
      std::string s;
      std::rewind(f);
      for (int ch; (ch = std::fgetc(f)) != EOF;) s += static_cast<char>(ch);
      std::fclose(f);
      return s;
    };
    out = slurp(o);
    err = slurp(e);
    return status;
  };
  std::string out, err;
  std::string xdg = tmp.path();
  EXPECT_EQ(show(xdg.c_str(), nullptr, out, err), 0);
  EXPECT_EQ(out, "No games kept yet (" + xdg + "/flipline/scores.txt).\n");
  EXPECT_FALSE(std::filesystem::exists(xdg + "/flipline")) << "--scores made the directory";

  Filled(xdg + "/flipline", 12);
  EXPECT_EQ(show(xdg.c_str(), "/nowhere", out, err), 0);
  EXPECT_EQ(err, "");
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // A title, a head and ten games, best first: the latest game has the
  // highest level, and games 0 and 1 are not among the ten.
  ASSERT_EQ(lines.size(), 12u) << out;
  EXPECT_EQ(lines[0], "The best games (" + xdg + "/flipline/scores.txt):");
  for (int place = 1; place <= 10; ++place) {
    EXPECT_TRUE(lines[1 + place].ends_with(" " + std::to_string(12 - place))) << lines[1 + place];
  }

  WriteFile(xdg + "/flipline/scores.txt", "garbage\n");
  EXPECT_EQ(show(xdg.c_str(), nullptr, out, err), 1);
  EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
  EXPECT_EQ(ReadFile(xdg + "/flipline/scores.txt"), "garbage\n") << "--scores changed the record";

  EXPECT_EQ(show(nullptr, nullptr, out, err), 1);
  EXPECT_NE(err.find("HOME"), std::string::npos) << err;

  // A folder whose name holds an escape sequence is named as text.
  const std::string odd = tmp.File("odd\x1b]0;owned\x07");
  EXPECT_EQ(show(odd.c_str(), nullptr, out, err), 0);
  EXPECT_EQ(out, "No games kept yet (" + Printable(odd + "/flipline/scores.txt") + ").\n");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace flipline

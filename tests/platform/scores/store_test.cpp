// The store of the best games over a port of its own: a folder in memory,
// whose calls can be made to fail, so that the steps and rules every system
// shares are seen apart from any system's files.
#include "platform/scores/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/scores/scores_text.h"
#include "support/games.h"

namespace flipline {
namespace {

using testing::Numbered;

constexpr const char* kFile = "scores";
constexpr const char* kNew = "scores.new";

// A folder in memory. Each call can be made to fail; what the store asked
// is noted.
class MemoryPort : public ScoresPort {
 public:
  enum class Call { kNone, kLock, kSetAside, kWrite, kFlush, kReplace };

  std::map<std::string, std::string> files;
  Call fails = Call::kNone;
  // Replace finds the file changed this many times, and each time another
  // game's save (changed_to) is written meanwhile.
  int changes = 0;
  std::string changed_to;

  std::vector<std::string> calls;
  std::size_t asked_most = 0;

  std::string Name() const override { return "memory/scores"; }

  bool Lock(std::string& why) override {
    calls.push_back("lock");
    if (fails == Call::kLock) why = "the lock memory/lock: " + LockHeldTooLong();
    return fails != Call::kLock;
  }

  LoadedScores::Status Read(std::size_t most, std::string& text, std::string& problem) override {
    calls.push_back("read");
    asked_most = most;
    auto it = files.find(kFile);
    if (it == files.end()) return LoadedScores::Status::kNone;
    if (it->second.size() > most) {
      problem = "it is larger than " + std::to_string(most) + " bytes";
      return LoadedScores::Status::kUnreadable;
    }
    text = it->second;
    return LoadedScores::Status::kRead;
  }

  // scores.damaged, then scores.damaged-2, -3 ...: the first name free.
  bool SetAside(std::string& aside, std::string& why) override {
    calls.push_back("set aside");
    if (fails == Call::kSetAside) {
      why = "no room";
      return false;
    }
    aside = "scores.damaged";
    for (int n = 2; files.count(aside) != 0; ++n) aside = "scores.damaged-" + std::to_string(n);
    files[aside] = files[kFile];
    files.erase(kFile);
    return true;
  }

  bool Write(const std::string& text, const std::function<void()>& wrote_block, std::string& why) override {
    calls.push_back("write");
    if (fails == Call::kWrite) return Fail("cannot write", why);
    files[kNew] = text;
    wrote_block();
    return true;
  }

  bool Flush(std::string& why) override {
    calls.push_back("flush");
    return fails == Call::kFlush ? Fail("cannot flush", why) : true;
  }

  Replaced Replace(std::string& why) override {
    calls.push_back("replace");
    if (fails == Call::kReplace) {
      Fail("cannot replace", why);
      return Replaced::kFailed;
    }
    if (changes > 0) {
      --changes;
      files[kFile] = changed_to;
      files.erase(kNew);
      return Replaced::kReadAgain;
    }
    files[kFile] = files[kNew];
    files.erase(kNew);
    return Replaced::kDone;
  }

  void Settle() override { calls.push_back("settle"); }

  std::string WhenLeftDamaged() const override { return "flipline: remove it by hand\n"; }

 private:
  bool Fail(const char* what, std::string& why) {
    why = what;
    files.erase(kNew);
    return false;
  }
};

using Call = MemoryPort::Call;

std::string Saved(const std::vector<GameResult>& games) { return FormatScores(games); }

TEST(BestGamesStore, ASaveGoesThroughItsStepsInOrder) {
  MemoryPort port;
  port.files[kFile] = Saved({Numbered(1)});
  BestGamesStore store(port);
  store.on_step = [&](SaveStep s) {
    const char* names[] = {"locked", "wrote", "flushed", "renamed"};
    port.calls.push_back(names[static_cast<int>(s)]);
  };
  std::string report;
  ASSERT_TRUE(store.Add(Numbered(2), report)) << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(port.calls, (std::vector<std::string>{"lock", "locked", "read", "write", "wrote", "flush", "flushed",
                                                  "replace", "renamed", "settle"}));
  EXPECT_EQ(port.asked_most, kMostScoresBytes);
  EXPECT_EQ(port.files, (std::map<std::string, std::string>{{kFile, Saved({Numbered(2), Numbered(1)})}}));
}

// Each time a file that cannot be read is set aside, under a name no copy
// set aside before has, and a new file started with the game alone.
TEST(BestGamesStore, AFileThatCannotBeReadIsSetAsideUnderANewNameEachTime) {
  const struct {
    const char* what;
    std::string text;
    std::string said;
  } cases[] = {
      {"damaged", "not scores\n", "memory/scores is damaged (it does not start with 'flipline scores 2')"},
      {"too large", std::string(kMostScoresBytes + 1, '#'),
       "cannot read memory/scores (it is larger than " + std::to_string(kMostScoresBytes) + " bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPort port;
    port.files["scores.damaged"] = "set aside before\n";
    for (int n = 1; n <= 2; ++n) {
      port.files[kFile] = c.text;
      std::string report;
      ASSERT_TRUE(BestGamesStore(port).Add(Numbered(n), report)) << report;
      const std::string aside = "scores.damaged-" + std::to_string(n + 1);
      EXPECT_EQ(report, "flipline: " + c.said + "; set aside as " + aside + ", and a new record started\n");
      EXPECT_EQ(port.files[aside], c.text);
      EXPECT_EQ(port.files[kFile], Saved({Numbered(n)}));
    }
    EXPECT_EQ(port.files["scores.damaged"], "set aside before\n");
  }
}

// The game is not kept, and the file is as it was, whatever stopped it.
TEST(BestGamesStore, AGameNotKeptLeavesTheFileAsItWas) {
  const std::string ours = Saved({Numbered(1)});
  const std::string later = "flipline scores 3\nwhatever it holds\n";
  const struct {
    const char* what;
    std::string file;
    Call fails;
    std::string report;
  } cases[] = {
      {"the lock not got", ours, Call::kLock,
       "flipline: this game is not kept in memory/scores: the lock memory/lock: another flipline held it for 5 s\n"},
      {"a later flipline's file", later, Call::kNone,
       "flipline: this game is not kept in memory/scores: it is written by a later flipline: it is of version 3 of "
       "the format; this flipline reads version 2\n"},
      {"a damaged file that cannot be set aside", "not scores\n", Call::kSetAside,
       "flipline: memory/scores is damaged (it does not start with 'flipline scores 2') and cannot be set aside (no "
       "room); it is left as it is\n"
       "flipline: this game is not kept in memory/scores: the record cannot be read\n"
       "flipline: remove it by hand\n"},
      {"a failed write", ours, Call::kWrite, "flipline: this game is not kept in memory/scores: cannot write\n"},
      {"a failed flush", ours, Call::kFlush, "flipline: this game is not kept in memory/scores: cannot flush\n"},
      {"a failed replace", ours, Call::kReplace, "flipline: this game is not kept in memory/scores: cannot replace\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPort port;
    port.files[kFile] = c.file;
    port.fails = c.fails;
    std::string report = "before\n";
    EXPECT_FALSE(BestGamesStore(port).Add(Numbered(2), report));
    EXPECT_EQ(report, "before\n" + c.report);
    EXPECT_EQ(port.files, (std::map<std::string, std::string>{{kFile, c.file}}));
  }
}

TEST(BestGamesStore, TheLockNotGotReadsNothing) {
  MemoryPort port;
  port.fails = Call::kLock;
  std::string report;
  EXPECT_FALSE(BestGamesStore(port).Add(Numbered(1), report));
  EXPECT_EQ(port.calls, std::vector<std::string>{"lock"});
}

// A port without the lock finds the file changed at the replacing: it is
// read again, and the game added to what the other game wrote.
TEST(BestGamesStore, AFileChangedMeanwhileIsReadAgainAndNoGameIsLost) {
  MemoryPort port;
  port.files[kFile] = Saved({Numbered(1)});
  port.changes = 2;
  port.changed_to = Saved({Numbered(3), Numbered(1)});
  std::string report;
  ASSERT_TRUE(BestGamesStore(port).Add(Numbered(2), report)) << report;
  EXPECT_EQ(report, "");
  EXPECT_EQ(port.files[kFile], Saved({Numbered(3), Numbered(2), Numbered(1)}));
  EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "read"), 3);
}

TEST(BestGamesStore, LoadSaysWhatTheFileIs) {
  MemoryPort port;
  EXPECT_EQ(BestGamesStore(port).Load().status, LoadedScores::Status::kNone);
  port.files[kFile] = Saved({Numbered(1), Numbered(2)});
  LoadedScores loaded = BestGamesStore(port).Load();
  ASSERT_EQ(loaded.status, LoadedScores::Status::kRead) << loaded.problem;
  EXPECT_EQ(loaded.games, (std::vector<GameResult>{Numbered(2), Numbered(1)}));
  EXPECT_EQ(port.calls, (std::vector<std::string>{"read", "read"}));
}

}  // namespace
}  // namespace flipline

#include "platform/web/browser_scores.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/scores/store.h"
#include "platform/web/browser.h"

namespace flipline {

std::string BrowserScoresName() { return std::string("this browser's ") + kScoresKey; }

namespace {

// How often a tab without the shared lock reads the best games again when
// another tab changed them between the reading and the writing.
constexpr int kMostReadings = 20;

// The best games in local storage, under kScoresKey. Every tab of the site
// reads, adds to and writes them under one lock: two tabs ending games at
// once would otherwise each write what it read, and one of the games would
// be lost. Where the browser has no such lock, they are read again just
// before the writing, and the game added again to what another tab wrote
// meanwhile.
class BrowserScoresPort : public ScoresPort {
 public:
  std::string Name() const override { return BrowserScoresName(); }

  bool Lock(std::string&) override {
    lock_ = std::make_unique<SharedLock>(kScoresKey);
    return true;
  }

  LoadedScores::Status Read(std::size_t most, std::string& text, std::string& problem) override {
    read_ = StoredText(kScoresKey, most);
    set_aside_ = false;
    switch (read_.status) {
      case StoredValue::Status::kMissing: return LoadedScores::Status::kNone;
      // Not read, as the terminal does not read such a file.
      case StoredValue::Status::kTooLarge:
        problem = "it is larger than " + std::to_string(most) + " bytes, more than any record";
        return LoadedScores::Status::kUnreadable;
      case StoredValue::Status::kRead: break;
    }
    // An empty value is no best games yet.
    if (read_.text.empty()) return LoadedScores::Status::kNone;
    text = read_.text;
    return LoadedScores::Status::kRead;
  }

  // Copied to a key of its own: the key itself is written over by the save.
  bool SetAside(std::string& aside, std::string& why) override {
    set_aside_ = true;
    return CopyAside(kScoresKey, ".damaged", aside, why);
  }

  bool Write(const std::string& text, const std::function<void()>&, std::string&) override {
    text_ = text;
    return true;
  }

  bool Flush(std::string&) override { return true; }

  Replaced Replace(std::string& why) override {
    // A copy set aside stays set aside: the value it was is replaced.
    if (lock_ && !lock_->held() && !set_aside_ && !(StoredText(kScoresKey, kMostScoresBytes) == read_)) {
      if (++readings_ < kMostReadings) return Replaced::kReadAgain;
      why = "other tabs kept changing it";
      return Replaced::kFailed;
    }
    if (!Store(kScoresKey, text_)) {
      why = "the browser's local storage refused it";
      return Replaced::kFailed;
    }
    return Replaced::kDone;
  }

  std::string WhenLeftDamaged() const override {
    return "flipline: Best games, then Clear best games... on the page removes it\n";
  }

 private:
  std::unique_ptr<SharedLock> lock_;
  StoredValue read_;
  bool set_aside_ = false;
  std::string text_;
  int readings_ = 0;
};

}  // namespace

LoadedScores BrowserScores() {
  BrowserScoresPort port;
  return BestGamesStore(port).Load();
}

void KeepInBrowser(const GameResult& game, std::string& messages) {
  BrowserScoresPort port;
  BestGamesStore(port).Add(game, messages);
}

std::string BrowserScoresText() {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return {};
  BrowserScoresPort port;
  BestGamesStore(port).Show(out, out);
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

}  // namespace flipline

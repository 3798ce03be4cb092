#include "platform/web/browser_scores.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/web/browser.h"

namespace flipline {

std::string BrowserRecordName() { return std::string("this browser's ") + kScoresKey; }

namespace {

// The record as read from local storage: a value larger than any record is
// not read, as the terminal does not read such a file.
LoadedRecord LoadedOf(const StoredValue& stored) {
  switch (stored.status) {
    case StoredValue::Status::kMissing: return LoadedRecord{};
    case StoredValue::Status::kTooLarge: {
      LoadedRecord l;
      l.status = LoadedRecord::Status::kUnreadable;
      l.problem = "it is larger than " + std::to_string(kMostRecordBytes) + " bytes, more than any record";
      return l;
    }
    case StoredValue::Status::kRead: break;
  }
  return stored.text.empty() ? LoadedRecord{} : ReadRecordText(stored.text);
}

// How often a tab without the shared lock reads the record again when
// another tab changed it between the reading and the writing.
constexpr int kMostReadings = 20;

}  // namespace

LoadedRecord BrowserRecord() { return LoadedOf(StoredText(kScoresKey, kMostRecordBytes)); }

void KeepInBrowser(const GameResult& game, std::string& messages) {
  const std::string record = BrowserRecordName();
  auto not_kept = [&](const std::string& why) {
    messages += "flipline: this game is not kept in " + record + ": " + why + "\n";
  };
  // Every tab of the site reads, adds to and writes the record under this
  // lock: two tabs ending games at once would otherwise each write the
  // record it read, and one of the games would be lost. Where the browser
  // has no such lock, the record is read again just before the writing,
  // and the game added again to what another tab wrote meanwhile.
  SharedLock lock(kScoresKey);
  for (int reading = 0; reading < kMostReadings; ++reading) {
    StoredValue before = StoredText(kScoresKey, kMostRecordBytes);
    LoadedRecord old = LoadedOf(before);
    const bool damaged =
        old.status == LoadedRecord::Status::kDamaged || old.status == LoadedRecord::Status::kUnreadable;
    // Set aside, not lost: a person may mend it.
    auto set_aside = [](std::string& aside, std::string& why) { return CopyAside(kScoresKey, ".damaged", aside, why); };
    std::string text, report, why_not;
    if (!AddToLoaded(std::move(old), game, record, set_aside, text, report, why_not)) {
      messages += report;
      not_kept(why_not);
      if (damaged) messages += "flipline: Best games, then Clear best games... on the page removes it\n";
      return;
    }
    // A copy set aside stays set aside: the record it was is replaced.
    if (!lock.held() && !damaged && !(StoredText(kScoresKey, kMostRecordBytes) == before)) continue;
    messages += report;
    if (!Store(kScoresKey, text)) not_kept("the browser's local storage refused it");
    return;
  }
  not_kept("other tabs kept changing it");
}

std::string BrowserScoresText() {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return {};
  ShowLoaded(BrowserRecord(), BrowserRecordName(), out, out);
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

}  // namespace flipline

#include "platform/scores/store.h"

#include <utility>

#include "platform/text/quote.h"

namespace flipline {

LoadedScores BestGamesStore::Load() {
  std::string text, problem;
  const LoadedScores::Status status = port_.Read(kMostScoresBytes, text, problem);
  if (status == LoadedScores::Status::kRead) return ReadScoresText(text);
  LoadedScores l;
  l.status = status;
  if (status != LoadedScores::Status::kNone) l.problem = problem;
  return l;
}

bool BestGamesStore::Add(const GameResult& game, std::string& report) {
  // The name may come from the environment: shown as text.
  const std::string name = PrintableShortened(port_.Name(), kMostQuotedChars);
  auto not_kept = [&](const std::string& why) {
    report += "flipline: this game is not kept in " + name + ": " + why + "\n";
    return false;
  };
  std::string why;
  if (!port_.Lock(why)) return not_kept(why);
  Reached(SaveStep::kLocked);
  for (;;) {
    LoadedScores old = Load();
    if (old.status == LoadedScores::Status::kNoFolder) return not_kept(old.problem);
    const bool damaged =
        old.status == LoadedScores::Status::kDamaged || old.status == LoadedScores::Status::kUnreadable;
    // Set aside, not lost: a person may mend it.
    auto set_aside = [&](std::string& aside, std::string& why_aside) { return port_.SetAside(aside, why_aside); };
    std::string text, why_not;
    if (!AddToLoaded(std::move(old), game, name, set_aside, text, report, why_not)) {
      not_kept(why_not);
      if (damaged) report += port_.WhenLeftDamaged();
      return false;
    }
    if (!port_.Write(
            text, [&] { Reached(SaveStep::kWrote); }, why))
      return not_kept(why);
    if (!port_.Flush(why)) return not_kept(why);
    Reached(SaveStep::kFlushed);
    switch (port_.Replace(why)) {
      case ScoresPort::Replaced::kDone: break;
      case ScoresPort::Replaced::kFailed: return not_kept(why);
      // Read again, and the game added again to what another game wrote.
      // A damaged file is never read again: it is set aside already.
      case ScoresPort::Replaced::kReadAgain: continue;
    }
    Reached(SaveStep::kRenamed);
    port_.Settle();
    return true;
  }
}

int BestGamesStore::Show(std::FILE* out, std::FILE* err) { return ShowLoaded(Load(), port_.Name(), out, err); }

}  // namespace flipline

/*
 * Turns the scores file's text into a LoadedScores, adds a finished game to a loaded record so it
 * can be written back, and prints what --scores shows. ReadScoresText undoes a UTF-16 encoding
 * before parsing. KeepGame and AddToLoaded share one path, Kept then Rank then a cut to kMostKept,
 * so a saved list is ordered the way the next read will rank it. ShowLoaded maps each status to
 * one line: on out with kStatusOk for kNone and kRead, and on err with kStatusFailed for every
 * other status.
 */
#include "platform/scores/best_games.h"

#include "platform/exit_status.h"
#include "platform/scores/ranking.h"
#include "platform/scores/scores_table.h"
#include "platform/scores/scores_text.h"
#include "platform/text/quote.h"
#include "platform/text/utf16.h"

namespace flipline {

LoadedScores ReadScoresText(std::string_view text) {
  LoadedScores l;
  // A scores file that was saved as UTF-16 keeps its games: they are read, and
  // the next save writes them back as UTF-8.
  std::string converted(text);
  switch (FromUtf16(converted, l.problem)) {
    case Utf16Text::kNone: break;
    case Utf16Text::kConverted: text = converted; break;
    // A broken conversion is reported as damaged with no games, and problem is left as FromUtf16
    // wrote it.
    case Utf16Text::kBroken: l.status = LoadedScores::Status::kDamaged; return l;
  }
  // Games are ranked only on kOk; on kDamaged and kNewer they are cleared, so part of a file that
  // failed to parse never reaches a caller.
  switch (ParseScores(text, l.games, l.problem)) {
    case ParseResult::kOk:
      l.status = LoadedScores::Status::kRead;
      Rank(l.games);
      break;
    case ParseResult::kDamaged:
      l.status = LoadedScores::Status::kDamaged;
      l.games.clear();
      break;
    case ParseResult::kNewer:
      l.status = LoadedScores::Status::kNewer;
      l.games.clear();
      break;
  }
  return l;
}

void KeepGame(std::vector<GameResult>& games, const GameResult& game) {
  // The game is clamped first, so it is ranked by the values the file will hold: a speed of 5
  // sorts as kSlowestSpeed, 10.
  games.push_back(Kept(game));  // ranked as it will read back
  Rank(games);
  // The cut comes after ranking, so the worst game drops: with kMostKept games already kept, a new
  // game that ranks last is dropped itself.
  if (games.size() > kMostKept) games.resize(kMostKept);
}

// old is taken by value, so clearing its games after a set-aside leaves the caller's copy
// untouched.
bool AddToLoaded(LoadedScores old, const GameResult& game, const std::string& name,
                 const std::function<bool(std::string& aside, std::string& why)>& set_aside, std::string& text,
                 std::string& report, std::string& why_not) {
  using Status = LoadedScores::Status;
  // A later format is refused before anything is set aside, so that file stays as it is.
  if (old.status == Status::kNewer) {
    why_not = "it is written by a later flipline: " + old.problem;
    return false;
  }
  if (old.status == Status::kDamaged || old.status == Status::kUnreadable) {
    std::string what = old.status == Status::kDamaged ? name + " is damaged (" + old.problem + ")"
                                                      : "cannot read " + name + " (" + old.problem + ")";
    std::string aside, why;
    // A new record starts only once set_aside succeeds; if it fails, the game is not kept and the
    // file is not overwritten.
    if (!set_aside(aside, why)) {
      report += "flipline: " + what + " and cannot be set aside (" + why + "); it is left as it is\n";
      why_not = "the record cannot be read";
      return false;
    }
    report += "flipline: " + what + "; set aside as " + aside + ", and a new record started\n";
    old.games.clear();
  }
  // Any other status (kRead, kNone, kNoFolder) adds the game to old.games as they stand.
  KeepGame(old.games, game);
  text = FormatScores(old.games);
  return true;
}

int ShowLoaded(const LoadedScores& loaded, const std::string& name, std::FILE* out, std::FILE* err) {
  // The headings stay within the table's 80 columns, the messages within a
  // quoted piece's length; a long path loses its middle, never the file's
  // own name at its end.
  constexpr std::size_t kHeadingPathChars = 80 - std::string_view("No games kept yet ().").size();
  const std::string heading_path = PrintableShortened(name, kHeadingPathChars);
  const std::string path = PrintableShortened(name, kMostQuotedChars);
  switch (loaded.status) {
    case LoadedScores::Status::kNone:
      std::fprintf(out, "No games kept yet (%s).\n", heading_path.c_str());
      return kStatusOk;
    case LoadedScores::Status::kRead:
      if (loaded.games.empty()) {
        std::fprintf(out, "No games kept yet (%s).\n", heading_path.c_str());
      } else {
        std::fprintf(out, "The best games (%s):\n%s", heading_path.c_str(), ScoresTable(loaded.games).c_str());
      }
      return kStatusOk;
    case LoadedScores::Status::kDamaged:
      std::fprintf(err, "flipline: %s is damaged (%s); the next game to end sets it aside\n", path.c_str(),
                   loaded.problem.c_str());
      return kStatusFailed;
    case LoadedScores::Status::kUnreadable:
      std::fprintf(err, "flipline: cannot read %s (%s); the next game to end sets it aside\n", path.c_str(),
                   loaded.problem.c_str());
      return kStatusFailed;
    case LoadedScores::Status::kNoFolder:
      std::fprintf(err, "flipline: cannot read %s (%s)\n", path.c_str(), loaded.problem.c_str());
      return kStatusFailed;
    case LoadedScores::Status::kNewer:
      std::fprintf(err, "flipline: %s is written by a later flipline: %s\n", path.c_str(), loaded.problem.c_str());
      return kStatusFailed;
  }
  // Reached only for a status value outside the named ones, which counts as a failure.
  return kStatusFailed;
}

}  // namespace flipline

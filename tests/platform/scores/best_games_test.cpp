// The record as every store reads it: saved as UTF-16 by an editor, its
// games are read and kept, never set aside as damaged.
#include "platform/scores/best_games.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scores/scores_text.h"
#include "support/games.h"

namespace flipline {
namespace {

using testing::Numbered;

// ASCII text as an editor saves it in UTF-16, its byte-order mark first.
std::string Utf16(const std::string& ascii, bool little) {
  std::string out = little ? "\xff\xfe" : "\xfe\xff";
  for (char c : ascii) {
    out += little ? c : '\0';
    out += little ? '\0' : c;
  }
  return out;
}

TEST(RecordText, ARecordSavedAsUtf16KeepsItsGames) {
  const std::vector<GameResult> games = {Numbered(2), Numbered(1)};
  const std::string text = FormatScores(games);
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    LoadedScores loaded = ReadScoresText(Utf16(text, little));
    ASSERT_EQ(loaded.status, LoadedScores::Status::kRead) << loaded.problem;
    EXPECT_EQ(loaded.games, games);
    // A game added keeps the old ones, and nothing is set aside.
    bool set_aside = false;
    std::string saved, report, why_not;
    ASSERT_TRUE(AddToLoaded(
        loaded, Numbered(3), "scores.txt", [&](std::string&, std::string&) { return set_aside = true; }, saved, report,
        why_not))
        << why_not;
    EXPECT_FALSE(set_aside);
    EXPECT_EQ(report, "");
    EXPECT_EQ(saved, FormatScores({Numbered(3), Numbered(2), Numbered(1)}));
  }
}

TEST(RecordText, AUtf16RecordCutShortIsDamagedAndSaysWhy) {
  std::string text = Utf16(FormatScores({Numbered(1)}), true);
  text.pop_back();
  LoadedScores loaded = ReadScoresText(text);
  EXPECT_EQ(loaded.status, LoadedScores::Status::kDamaged);
  EXPECT_TRUE(loaded.games.empty());
  EXPECT_NE(loaded.problem.find("UTF-16"), std::string::npos) << loaded.problem;
}

}  // namespace
}  // namespace flipline

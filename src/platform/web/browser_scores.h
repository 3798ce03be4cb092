// The best games this browser keeps: a key of the page's local storage,
// in the same text form and ranking as the terminal's scores file, kept by
// the same store (scores/store.h) over the browser's port.
#pragma once
#include <string>

#include "platform/scores/best_games.h"
#include "platform/scores/game_result.h"

namespace flipline {

// Where the browser keeps the best games: a key of its local storage.
constexpr const char* kScoresKey = "flipline.scores";
// Their name in messages.
std::string BrowserScoresName();
// The best games kept in this browser.
LoadedScores BrowserScores();
// Adds a finished game to them, under the lock all tabs of the site share;
// says in messages what went wrong.
void KeepInBrowser(const GameResult& game, std::string& messages);
// What flipline --scores prints of them, its problems included.
std::string BrowserScoresText();

}  // namespace flipline

// One game in the browser page, from its options to its end: the page's
// terminal measured, the game played through its layers, the game kept in
// the browser's best games.
#pragma once
#include <string>

#include "platform/live/play_options.h"
#include "platform/scores/best_games.h"

namespace flipline {

// What the page shows of the last game once it ended.
struct WebGameEnd {
  std::string screen;   // the screen as --print screen shows it
  std::string summary;  // the line a terminal prints after the game
};

// Plays the game in the page; returns the exit status as the terminal's
// game would (130 for a game the player ended from the page).
int PlayInBrowser(PlayOptions opts, WebGameEnd& end);

// Where the browser keeps the best games: a key of its local storage.
constexpr const char* kScoresKey = "flipline.scores";
// The record's name in messages.
std::string BrowserRecordName();
// The best games kept in this browser.
LoadedRecord BrowserRecord();
// Adds a finished game to them, under the lock all tabs of the site share;
// says in messages what went wrong.
void KeepInBrowser(const GameResult& game, std::string& messages);
// What flipline --scores prints of them, its problems included.
std::string BrowserScoresText();

}  // namespace flipline

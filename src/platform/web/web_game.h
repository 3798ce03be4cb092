// One game in the browser page, from its options to its end: the page's
// terminal measured, the game played through its layers, the game kept in
// the browser's best games (browser_scores.h).
#pragma once
#include <string>

#include "platform/live/play_options.h"

namespace flipline {

// What the page shows of the last game once it ended.
struct WebGameEnd {
  std::string screen;   // the screen as --print screen shows it
  std::string summary;  // the line a terminal prints after the game
};

// Plays the game in the page; returns the exit status as the terminal's
// game would (130 for a game the player ended from the page).
int PlayInBrowser(PlayOptions opts, WebGameEnd& end);

}  // namespace flipline

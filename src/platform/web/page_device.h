// The browser page as a live game's device (live/device.h): the page's
// terminal measured and made the game's, the screen and the game's line
// kept for the page at the end, the game kept in the browser's best games
// (browser_scores.h).
#pragma once
#include <optional>
#include <string>

#include "platform/live/device.h"
#include "platform/live/glyphs.h"
#include "platform/live/play_options.h"
#include "platform/web/browser.h"
#include "platform/web/web_io.h"

namespace flipline {

// What the page shows of the last game once it ended.
struct WebGameEnd {
  std::string screen;   // the screen as --print screen shows it
  std::string summary;  // the line a terminal prints after the game
};

class PageDevice : public Device {
 public:
  // end: where the screen and the line of the game go at its end.
  explicit PageDevice(WebGameEnd& end) : end_(end) {}

  // The page keeps no file of best games: no output can be one.
  std::string ScoresFile(const std::string& dir) override;
  // Always the game's: the glyphs measured, then no cursor and all blank.
  std::optional<NotTaken> Take() override;
  LiveIo& MakeIo(const Screen& screen, const LiveIoOptions& options) override;
  void GiveBack(const Game& g, const std::string& summary) override;
  void Keep(const std::string& dir, const GameResult& game, std::string& messages) override;
  // Only when there is something to say.
  void Say(const std::string& messages) override;

 private:
  WebGameEnd& end_;
  BrowserPort port_;
  TextEncoder encoder_;
  GlyphWidths widths_;
  std::optional<WebIo> io_;
};

// Plays the game in the page; returns the exit status as the terminal's
// game would (130 for a game the player ended from the page).
int PlayInBrowser(PlayOptions opts, WebGameEnd& end);

}  // namespace flipline

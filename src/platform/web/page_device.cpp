/*
 * Makes the browser page the Device of a live game. Take measures the glyph widths and clears the
 * page's terminal. MakeIo builds the WebIo over the same port, encoder and widths. GiveBack stores
 * the final screen and line in the caller's WebGameEnd, and Keep adds the game to the browser's
 * best games. PlayInBrowser hands a PageDevice to PlayLive.
 */
#include "platform/web/page_device.h"

#include <cstdio>
#include <utility>

#include "platform/game_setup.h"
#include "platform/live/session.h"
#include "platform/terminal/escapes.h"
#include "platform/web/browser_scores.h"

namespace flipline {

std::string PageDevice::ScoresFile(const std::string& dir) {
  (void)dir;
  return {};
}

std::optional<NotTaken> PageDevice::Take() {
  // Measured on the page's terminal, then the screen made the game's: no
  // cursor, all blank.
  widths_ = ProbeGlyphWidths(encoder_);
  port_.Write(std::string(kHideCursor) + std::string(kClearScreen));
  return std::nullopt;
}

LiveIo& PageDevice::MakeIo(const Screen& screen, const LiveIoOptions& options) {
  // emplace replaces any earlier WebIo held here.
  return io_.emplace(port_, screen, encoder_, widths_, options);
}

void PageDevice::GiveBack(const Game& g, const std::string& summary) {
  end_.screen = ScreenText(g);
  end_.summary = summary;
}

void PageDevice::Keep(const std::string& dir, const GameResult& game, std::string& messages) {
  (void)dir;
  KeepInBrowser(game, messages);
}

void PageDevice::Say(const std::string& messages) {
  if (!messages.empty()) std::fputs(messages.c_str(), stderr);
}

int PlayInBrowser(PlayOptions opts, WebGameEnd& end) {
  PageDevice page(end);
  return PlayLive(std::move(opts), page);
}

}  // namespace flipline

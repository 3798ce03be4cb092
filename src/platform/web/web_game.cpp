/*
 * Runs one game in the page directly. It builds the game and its layers, prepares the page's
 * terminal and plays through a WebIo. On every way out it records the result, fills the page's
 * WebGameEnd, closes the outputs and keeps the game in the browser.
 */
#include "platform/web/web_game.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/headless/runner.h"
#include "platform/live/game_layers.h"
#include "platform/script/replaying_io.h"
#include "platform/terminal/escapes.h"
#include "platform/web/browser.h"
#include "platform/web/browser_scores.h"
#include "platform/web/web_io.h"
#include "state/state.h"

namespace flipline {

namespace {

int Refused(int status, const std::string& message) {
  std::fprintf(stderr, "flipline: %s\n", message.c_str());
  return status;
}

}  // namespace

int PlayInBrowser(PlayOptions opts, WebGameEnd& end) {
  std::optional<ReplayingIo> replay;
  if (opts.replay) replay.emplace(std::move(*opts.replay));
  auto game = NewGame(opts.seed, nullptr, GameContent());
  game->texts = &TextsIn(opts.language);
  std::string error;
  // Bad sets or layers are refused with the usage status before the page's terminal is touched.
  if (!ApplySets(*game, opts.sets, error)) return Refused(kStatusUsage, error);
  GameLayers layers(opts);
  if (!layers.Open("", error)) return Refused(kStatusUsage, error);

  BrowserPort port;
  TextEncoder encoder;
  // Measured on the page's terminal, then the screen made the game's: no
  // cursor, all blank.
  GlyphWidths widths = ProbeGlyphWidths(encoder);
  port.Write(std::string(kHideCursor) + std::string(kClearScreen));

  const LiveIoOptions o = LiveOptionsOf(opts, replay ? &*replay : nullptr);
  std::optional<WebIo> io;

  // Every way out: the screen and the line kept for the page, the outputs
  // closed, the game kept. True when every output was written whole.
  auto finish = [&](Outcome outcome, int sig) {
    GameResult r = layers.Record(*game, outcome, sig);
    // Zero ticks when the WebIo was never built, as when its construction threw.
    long ticks = io ? io->ticks() : 0;
    end.screen = ScreenText(*game);
    end.summary = SummaryLine(r);
    std::string messages;
    // The recording ends before the layers close, and the game is kept only after Close has
    // gathered its messages, so they are printed together.
    layers.EndRecording(outcome, ticks);
    bool whole = layers.Close(messages);
    if (layers.Kept(outcome, ticks)) KeepInBrowser(r, messages);
    if (!messages.empty()) std::fputs(messages.c_str(), stderr);
    return whole;
  };
  try {
    io.emplace(port, game->scr, encoder, widths, o);
    layers.Stack(*io, *game);
    RunGame(*game);
    // RunGame returning normally counts as a win; an output not written whole turns ok into
    // kStatusOutputFailed.
    return finish(Outcome::kWon, 0) ? kStatusOk : kStatusOutputFailed;
  } catch (const RunStopped& stop) {
    // The stop signal comes from io when it exists, otherwise 0.
    int sig = io ? io->stop_signal() : 0;
    bool whole = finish(OutcomeOfStop(sig, stop.status), sig);
    // A stop with an ok status still fails when an output was not written whole; any other status
    // is returned as it is.
    return stop.status == kStatusOk && !whole ? kStatusOutputFailed : stop.status;
  } catch (const std::exception& e) {
    // finish's result is not checked here: kStatusFailed is returned either way.
    finish(Outcome::kError, 0);
    std::fprintf(stderr, "flipline: %s\n", e.what());
    return kStatusFailed;
  }
}

}  // namespace flipline

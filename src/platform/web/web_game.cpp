#include "platform/web/web_game.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <utility>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/headless/runner.h"
#include "platform/script/replaying_io.h"
#include "platform/terminal/escapes.h"
#include "platform/terminal/game_layers.h"
#include "platform/web/browser.h"
#include "platform/web/web_io.h"
#include "state/state.h"

namespace flipline {

namespace {

int Refused(int status, const std::string& message) {
  std::fprintf(stderr, "flipline: %s\n", message.c_str());
  return status;
}

}  // namespace

LoadedRecord BrowserRecord() {
  std::string text = StoredText(kScoresKey);
  if (text.empty()) return LoadedRecord{};
  return ReadRecordText(text);
}

void KeepInBrowser(const GameRecord& game, std::string& messages) {
  LoadedRecord loaded = BrowserRecord();
  if (loaded.status == LoadedRecord::Status::kNewer) {
    messages += std::string("flipline: the best games (") + kScoresKey + ") are written by a later flipline: " +
                loaded.problem + "; this game is not kept\n";
    return;
  }
  if (loaded.status == LoadedRecord::Status::kDamaged) {
    // Set aside, not lost: a person may mend it.
    const std::string aside = std::string(kScoresKey) + ".damaged";
    if (!Store(aside, StoredText(kScoresKey))) {
      messages += std::string("flipline: the best games (") + kScoresKey + ") are damaged (" + loaded.problem +
                  ") and cannot be set aside; this game is not kept\n";
      return;
    }
    messages += std::string("flipline: the best games (") + kScoresKey + ") were damaged (" + loaded.problem +
                "); set aside as " + aside + "\n";
  }
  KeepGame(loaded.games, game);
  if (!Store(kScoresKey, FormatScores(loaded.games))) {
    messages += "flipline: the browser's local storage refused the best games; this game is not kept\n";
  }
}

int PlayInBrowser(PlayOptions opts, WebGameEnd& end) {
  std::optional<ReplayingIo> replay;
  if (opts.replay) replay.emplace(std::move(*opts.replay));
  auto game = NewGame(opts.seed, nullptr, GameContent());
  game->texts = &TextsIn(opts.language);
  std::string error;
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
    GameRecord r = layers.Record(*game, outcome, sig);
    long ticks = io ? io->ticks() : 0;
    end.screen = ScreenText(*game);
    end.summary = SummaryLine(r);
    std::string messages;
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
    return finish(Outcome::kWon, 0) ? kStatusOk : kStatusOutputFailed;
  } catch (const RunStopped& stop) {
    int sig = io ? io->stop_signal() : 0;
    bool whole = finish(OutcomeOfStop(sig, stop.status), sig);
    return stop.status == kStatusOk && !whole ? kStatusOutputFailed : stop.status;
  } catch (const std::exception& e) {
    finish(Outcome::kError, 0);
    std::fprintf(stderr, "flipline: %s\n", e.what());
    return kStatusFailed;
  }
}

}  // namespace flipline

/*
 * Runs one game in the Windows console, from its options to an exit status. Play goes through
 * fixed steps: the game built with its set values, the outputs opened, the console taken, then the
 * game run; a step that fails returns its status and skips the rest. While the game runs, a
 * file-wide pointer lets the crash handlers reach it. Finish, guarded by finished_, gives the
 * console back, ends the recording, closes the outputs and keeps the game at most once, whether
 * the victory, a stop, an exception or a crash comes first.
 */
#include "platform/windows/console_game.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/console_cells/console_io.h"
#include "platform/exit_status.h"
#include "platform/headless/runner.h"
#include "platform/live/game_layers.h"
#include "platform/script/replaying_io.h"
#include "platform/windows/win_console.h"
#include "state/state.h"

namespace flipline {

namespace {

// Prints the refusal and passes its status through, so a step can refuse in one return.
int Refused(int status, const std::string& message) {
  std::fprintf(stderr, "flipline: %s\n", message.c_str());
  return status;
}

// One game in the console, step by step, as the terminal's game goes.
class ConsoleGame {
 public:
  ConsoleGame(PlayOptions opts, ConsoleKeeping keeping) : opts_(std::move(opts)), keeping_(std::move(keeping)) {}
  int Play();
  // For a crash: the console given back and the game's line printed, once.
  void CrashWayOut();

 private:
  std::optional<int> StartTheGame();
  std::optional<int> OpenTheOutputs();
  std::optional<int> TakeTheConsole();
  int PlayToTheEnd();
  void StackTheLayers();
  bool Finish(Outcome outcome, int sig);

  PlayOptions opts_;
  ConsoleKeeping keeping_;
  std::optional<ReplayingIo> replay_;
  std::unique_ptr<Game> game_;
  // layers_ is built from opts_, so opts_ must stay declared above it: members are made in
  // declaration order.
  GameLayers layers_{opts_};
  std::optional<WinConsole> console_;
  GlyphWidths widths_;
  std::optional<ConsoleIo> io_;
  bool finished_ = false;
};

ConsoleGame* g_game = nullptr;

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  if (g_game != nullptr) g_game->CrashWayOut();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  if (g_game != nullptr) g_game->CrashWayOut();
  std::abort();
}

std::string DescribeConsole(const GlyphWidths& widths) {
  std::string s = "# console widths=";
  bool first = true;
  for (const GlyphFamily& f : GlyphFamilies()) {
    if (!first) s += ',';
    first = false;
    AppendUtf8(s, f.probe);
    int w = widths.Of(f.probe);
    s += ":" + (w == 0 ? std::string("?") : std::to_string(w));
  }
  return s;
}

int ConsoleGame::Play() {
  if (auto status = StartTheGame()) return *status;
  if (auto status = OpenTheOutputs()) return *status;
  if (auto status = TakeTheConsole()) return *status;
  // The handlers go in only once the console is taken, so a crash before then finds no game to
  // finish.
  g_game = this;
  SetUnhandledExceptionFilter(OnCrash);
  std::set_terminate(OnTerminate);
  int status = PlayToTheEnd();
  g_game = nullptr;
  return status;
}

std::optional<int> ConsoleGame::StartTheGame() {
  if (opts_.replay) replay_.emplace(std::move(*opts_.replay));
  game_ = NewGame(opts_.seed, nullptr, GameContent());
  game_->texts = &TextsIn(opts_.language);
  // A set value that cannot apply refuses the run with kStatusUsage before any output is opened or
  // the console taken.
  if (std::string error; !ApplySets(*game_, opts_.sets, error)) return Refused(kStatusUsage, error);
  return std::nullopt;
}

std::optional<int> ConsoleGame::OpenTheOutputs() {
  std::string error;
  if (!layers_.Open(keeping_.scores_file, error)) return Refused(kStatusUsage, error);
  return std::nullopt;
}

std::optional<int> ConsoleGame::TakeTheConsole() {
  try {
    console_.emplace();
  } catch (const std::runtime_error& e) {
    std::string messages;
    // The outputs opened in the step before are closed here, and their messages printed ahead of
    // the refusal, since this path never reaches Finish.
    layers_.Close(messages);
    std::fputs(messages.c_str(), stderr);
    return Refused(kStatusUsage, e.what());
  }
  widths_ = console_->ProbeWidths();
  if (layers_.trace()) layers_.trace()->Write(DescribeConsole(widths_) + "\n");
  return std::nullopt;
}

int ConsoleGame::PlayToTheEnd() {
  try {
    StackTheLayers();
    RunGame(*game_);
    return Finish(Outcome::kWon, 0) ? kStatusOk : kStatusOutputFailed;
  } catch (const RunStopped& stop) {
    // A stop thrown before StackTheLayers built the io counts as signal 0.
    int sig = io_ ? io_->stop_signal() : 0;
    bool whole = Finish(OutcomeOfStop(sig, stop.status), sig);
    // A stop with status kStatusOk whose outputs did not close whole becomes kStatusOutputFailed;
    // any other stop keeps its own status, such as 130 for Ctrl-C.
    return stop.status == kStatusOk && !whole ? kStatusOutputFailed : stop.status;
  } catch (const std::exception& e) {
    // The console is given back before the message is printed, so the message lands on the
    // restored screen.
    Finish(Outcome::kError, 0);
    std::fprintf(stderr, "flipline: %s\n", e.what());
    return kStatusFailed;
  }
}

void ConsoleGame::StackTheLayers() {
  io_.emplace(*console_, game_->scr, widths_, LiveOptionsOf(opts_, replay_ ? &*replay_ : nullptr));
  layers_.Stack(*io_, *game_);
}

bool ConsoleGame::Finish(Outcome outcome, int sig) {
  // A second call reports true and does nothing, so a crash after the game finished adds no second
  // line.
  if (finished_) return true;
  finished_ = true;
  GameResult r = layers_.Record(*game_, outcome, sig);
  // The console goes back before the recording ends and the outputs close, so the summary line is
  // shown whatever those steps then do.
  console_->GiveBack(SummaryLine(r) + "\r\n");
  long ticks = io_ ? io_->ticks() : 0;
  layers_.EndRecording(outcome, ticks);
  std::string messages;
  bool whole = layers_.Close(messages);
  // The game is kept only when a keep function was given and the layers accept the outcome and
  // tick count; messages from keeping are added before all are printed.
  if (keeping_.keep && layers_.Kept(outcome, ticks)) keeping_.keep(r, messages);
  std::fputs(messages.c_str(), stderr);
  return whole;
}

void ConsoleGame::CrashWayOut() {
  if (finished_) return;
  // The game crashed: its line is printed and it is not kept, as a game
  // ended by an error is not.
  Finish(Outcome::kError, 0);
}

}  // namespace

int PlayInConsole(PlayOptions opts, ConsoleKeeping keeping) {
  return ConsoleGame(std::move(opts), std::move(keeping)).Play();
}

}  // namespace flipline

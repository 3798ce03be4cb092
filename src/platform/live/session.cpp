#include "platform/live/session.h"

#include <exception>
#include <string>
#include <utility>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/game_setup.h"
#include "state/state.h"

namespace flipline {

LiveSession::LiveSession(PlayOptions opts, Device& device) : opts_(std::move(opts)), device_(device) {}

LiveSession::~LiveSession() = default;

int LiveSession::Play() {
  // Before anything is touched: a terminal that cannot place its cursor
  // would show the game as a stream of garbage.
  if (std::string cannot = device_.CannotPlay(); !cannot.empty()) return Refused(kStatusUsage, cannot);
  if (auto status = StartTheGame()) return *status;
  if (auto status = OpenTheOutputs()) return *status;
  if (auto status = TakeTheDevice()) return *status;
  device_.Watch(this);
  int status = PlayToTheEnd();
  device_.Watch(nullptr);
  return status;
}

std::optional<int> LiveSession::StartTheGame() {
  // The script read once, by the caller, handed on.
  if (opts_.replay) replay_.emplace(std::move(*opts_.replay));
  // The game and its sets before any file or the device is touched: a set
  // that cannot be applied ends the run here.
  game_ = NewGame(opts_.seed, nullptr, GameContent());
  game_->texts = &TextsIn(opts_.language);
  if (std::string error; !ApplySets(*game_, opts_.sets, error)) return Refused(kStatusUsage, error);
  return std::nullopt;
}

std::optional<int> LiveSession::OpenTheOutputs() {
  std::string error;
  if (!layers_.Open(device_.ScoresFile(opts_.scores_dir), error)) return Refused(kStatusUsage, error);
  return std::nullopt;
}

std::optional<int> LiveSession::TakeTheDevice() {
  if (std::optional<NotTaken> not_taken = device_.Take()) {
    if (not_taken->close_outputs) {
      std::string messages;
      layers_.Close(messages);
      device_.Say(messages);
    }
    if (!not_taken->message.empty()) Refused(not_taken->status, not_taken->message);
    device_.EndedBy(0);
    return not_taken->status;
  }
  if (layers_.trace()) {
    if (std::string line = device_.Description(); !line.empty()) layers_.trace()->Write(line + "\n");
  }
  return std::nullopt;
}

int LiveSession::PlayToTheEnd() {
  const LiveIoOptions options = LiveOptionsOf(opts_, replay_ ? &*replay_ : nullptr);
  // An output that could not be written whole makes a game that ended well
  // end with kStatusOutputFailed; a signal still ends the process by that
  // signal where the device does that.
  try {
    // Inside the try: the adapter may already find the device gone.
    io_ = &device_.MakeIo(game_->scr, options);
    layers_.Stack(*io_, *game_);
    // The game's clock, its recording and its first tick start at the
    // start page's key.
    io_->ShowStartPage();
    RunGame(*game_);
    return Finish(Outcome::kWon, 0) ? kStatusOk : kStatusOutputFailed;
  } catch (const RunStopped& stop) {
    int sig = io_ ? io_->stop_signal() : 0;
    bool whole = Finish(OutcomeOfStop(sig, stop.status), sig);
    // Ended by the signal that stopped the run, as a shell expects of an
    // interrupted program.
    device_.EndedBy(sig);
    return stop.status == kStatusOk && !whole ? kStatusOutputFailed : stop.status;
  } catch (const std::exception& e) {
    Finish(Outcome::kError, 0);
    device_.Say(std::string("flipline: ") + e.what() + "\n");
    return kStatusFailed;
  }
}

// Every way out: the device given back with a line on the game shown after
// it, the recording ended and the outputs closed, the game kept, then what
// could not be written or kept. True when every output was written whole.
bool LiveSession::Finish(Outcome outcome, int sig) {
  if (finished_) return true;
  finished_ = true;
  GameResult r = layers_.Result(*game_, outcome, sig);
  device_.GiveBack(*game_, SummaryLine(r));
  long ticks = io_ ? io_->ticks() : 0;
  layers_.EndRecording(outcome, ticks);
  std::string messages;
  bool whole = layers_.Close(messages);
  if (layers_.Kept(outcome, ticks)) device_.Keep(opts_.scores_dir, r, messages);
  device_.Say(messages);
  return whole;
}

void LiveSession::CrashWayOut() {
  // The game crashed: its line is shown and it is not kept, as a game ended
  // by an error is not.
  Finish(Outcome::kError, 0);
}

int PlayLive(PlayOptions opts, Device& device) { return LiveSession(std::move(opts), device).Play(); }

}  // namespace flipline

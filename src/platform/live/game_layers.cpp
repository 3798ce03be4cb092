/*
 * Builds what a live game puts around its device: Open opens the record and trace outputs and
 * writes the recording's head, Stack layers tracing, recording and tally over the device's Io and
 * points the game at the top one, and Result, Kept, EndRecording and Close settle the game's end.
 * Open must come before Stack, because the layers write to the outputs Open made. Result reads the
 * tally, so deaths and played time are zero when Stack never ran.
 */
#include "platform/live/game_layers.h"

#include <ctime>

#include "state/state.h"

namespace flipline {

std::vector<std::string> RecordedArgs(const PlayOptions& opts) {
  // The language is always the first pair; any language other than kEn is recorded as "zh".
  std::vector<std::string> args = {"--lang", opts.language == Language::kEn ? "en" : "zh"};
  // Speed 100 is left out, so only a changed pace is recorded: speed 150 adds "--speed", "150".
  if (opts.speed != 100) {
    args.push_back("--speed");
    args.push_back(std::to_string(opts.speed));
  }
  for (const std::string& set : opts.sets) {
    args.push_back("--set");
    args.push_back(set);
  }
  return args;
}

LiveIoOptions LiveOptionsOf(const PlayOptions& opts, Io* replay) {
  LiveIoOptions o;
  o.replay = replay;
  o.key_ends_replay = opts.demo;
  o.last_tick = opts.last_tick;
  o.freeze_at = opts.freeze_at;
  o.no_sleep = opts.no_sleep;
  o.speed = opts.speed;
  // The player plays from the keyboard: not a replay, the demo, a run to a
  // tick or a frozen tick, nor a game measured without its pauses.
  o.start_page = replay == nullptr && opts.last_tick == 0 && opts.freeze_at == 0 && !opts.no_sleep;
  o.language = opts.language;
  o.form = opts.option_form;
  return o;
}

bool GameLayers::Open(const std::string& scores_file, std::string& error) {
  OutputRequest request{opts_.record_file, opts_.trace_file, opts_.replay_file, scores_file};
  if (!OpenOutputs(request, outputs_, error)) return false;
  if (outputs_.record) {
    // Building the recorder writes the recording's head, so a failure is checked at once and
    // reported while the shell still has the terminal.
    recorder_.emplace(*outputs_.record, opts_.seed, RecordedArgs(opts_));
    if (outputs_.record->failed()) {
      error = outputs_.record->Problem();
      return false;
    }
  }
  return true;
}

void GameLayers::Stack(Io& device, Game& g) {
  Io* top = &device;
  // Each layer wraps the current top, giving device, then trace, then recording, then tally; the
  // layers that are not asked for are skipped.
  if (outputs_.trace) top = &tracing_.emplace(*top, *outputs_.trace, opts_.trace_names, TracingIo::Output::kFile);
  if (recorder_) top = &recording_.emplace(*top, *recorder_);
  tally_.emplace(*top, g);
  g.io = &*tally_;
}

GameResult GameLayers::Result(const Game& g, Outcome outcome, int sig) {
  GameResult r = ResultOf(g);
  // The date is the current time in seconds, taken when the result is made.
  r.date = static_cast<std::int64_t>(std::time(nullptr));
  r.seed = opts_.seed;
  r.outcome = outcome;
  // A signal number is kept only for an outcome of kSignal.
  r.signal = outcome == Outcome::kSignal ? sig : 0;
  r.deaths = tally_ ? tally_->Deaths(g) : 0;
  r.played_ms = tally_ ? tally_->played_ms() : 0;
  r.speed = opts_.speed;
  return r;
}

bool GameLayers::Kept(Outcome outcome, long ticks) const {
  // A game is kept only when a scores directory is set and every condition named in the header
  // holds.
  return !opts_.scores_dir.empty() && !opts_.replay && !opts_.no_sleep && opts_.sets.empty() && ticks > 0 &&
         outcome != Outcome::kError;
}

void GameLayers::EndRecording(Outcome outcome, long ticks) {
  // A won game gets no end line; without a recorder nothing is written.
  if (recorder_ && outcome != Outcome::kWon) recorder_->End(ticks);
}

bool GameLayers::Close(std::string& messages) {
  bool whole = true;
  // The record output is closed before the trace; both are closed even when the first fails, and
  // each failure adds its own line.
  for (OutputFile* f : {outputs_.record.get(), outputs_.trace.get()}) {
    if (f == nullptr) continue;
    if (!f->Close()) {
      messages += "flipline: " + f->Problem() + "\n";
      whole = false;
    }
  }
  return whole;
}

}  // namespace flipline

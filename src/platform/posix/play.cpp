#include "platform/posix/play.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>

#include "flow/game_content.h"
#include "flow/flow.h"
#include "platform/exit_status.h"
#include "platform/headless/runner.h"
#include "platform/posix/iconv_converter.h"
#include "platform/scores/record.h"
#include "platform/posix/score_store.h"
#include "platform/scores/tally.h"
#include "platform/script/key_recorder.h"
#include "platform/script/replaying_io.h"
#include "platform/script/trace.h"
#include "platform/terminal/outputs.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/traits.h"
#include "platform/posix/tty.h"
#include "state/state.h"

namespace flipline {

namespace {

// How long the terminal may take to answer the start-up questions.
constexpr int kProbeTimeoutMs = 700;

// The record of best games' file in dir, or empty.
std::string ScoresFile(const std::string& dir) { return dir.empty() ? std::string() : ScoreStore(dir).path(); }

}  // namespace

int PlayInTerminal(PlayOptions opts) {
  const TextEncoder::Charset charset = LocaleCharset();

  // Before a single escape code: a terminal that cannot place its cursor
  // would show the game as a stream of garbage.
  std::string cannot = TerminalCannotPlay(
      std::getenv("TERM"), TerminfoDirs(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")));
  if (!cannot.empty()) {
    std::fprintf(stderr, "flipline: %s\n", cannot.c_str());
    return kStatusUsage;
  }

  const std::uint32_t seed = opts.seed;
  // The script read once, by the caller, handed on.
  std::optional<ReplayingIo> replay;
  if (opts.replay) replay.emplace(std::move(*opts.replay));
  // The game and its sets before any file or the terminal is touched: a set
  // that cannot be applied ends the run here.
  auto game = NewGame(seed, nullptr, GameContent());
  game->texts = &TextsIn(opts.language);
  if (std::string error; !ApplySets(*game, opts.sets, error)) {
    std::fprintf(stderr, "flipline: %s\n", error.c_str());
    return kStatusUsage;
  }

  Outputs outputs;
  {
    std::string error;
    OutputRequest request{opts.record_file, opts.trace_file, opts.replay_file, ScoresFile(opts.scores_dir)};
    if (!OpenOutputs(request, outputs, error)) {
      std::fprintf(stderr, "flipline: %s\n", error.c_str());
      return kStatusUsage;
    }
  }
  // The recording's head is written before the terminal is touched: a file
  // that takes nothing is found out while the shell still has the terminal.
  std::optional<KeyRecorder> recorder;
  if (outputs.record) {
    recorder.emplace(*outputs.record, seed);
    if (outputs.record->failed()) {
      std::fprintf(stderr, "flipline: %s\n", outputs.record->Problem().c_str());
      return kStatusUsage;
    }
  }
  // Closes the outputs and says, after the terminal is back, what could not
  // be written. True when everything was.
  auto close_outputs = [&](std::string& messages) {
    bool whole = true;
    for (OutputFile* f : {outputs.record.get(), outputs.trace.get()}) {
      if (f == nullptr) continue;
      if (!f->Close()) {
        messages += "flipline: " + f->Problem() + "\n";
        whole = false;
      }
    }
    return whole;
  };

  std::optional<IconvConverter> converter;
  if (charset == TextEncoder::Charset::kGbk) converter.emplace("GBK");
  TextEncoder encoder(charset, converter ? &*converter : nullptr);
  std::optional<Tty> tty_holder;
  try {
    tty_holder.emplace();
  } catch (const TtyError& e) {
    std::fprintf(stderr, "flipline: %s\n", e.what());
    return kStatusTerminalGone;
  }
  Tty& tty = *tty_holder;
  TerminalIoOptions io_opts;
  io_opts.gbk_input = charset == TextEncoder::Charset::kGbk;
  TerminalTraits traits = ProbeTerminal(tty, encoder, kProbeTimeoutMs, io_opts.early_keys, io_opts.gbk_input);
  tty.SetSequences(ResumeSequence(traits), GiveBackSequence(traits));
  if (!tty.Write(TakeSequence(traits))) {
    // The terminal went while it was being asked. A hang-up that came with
    // it ends the process by its signal, as it does later on.
    tty.Leave(tty.give_back());
    std::string messages;
    close_outputs(messages);
    WriteMessage(messages);
    if (int sig = tty.TakeEvents().stop_signal; sig != 0) RaiseWithDefaultAction(sig);
    return kStatusTerminalGone;
  }
  if (outputs.trace) outputs.trace->Write(DescribeTraits(traits) + "\n");

  io_opts.replay = replay ? &*replay : nullptr;
  io_opts.key_ends_replay = opts.demo;
  io_opts.last_tick = opts.last_tick;
  io_opts.freeze_at = opts.freeze_at;
  io_opts.no_sleep = opts.no_sleep;
  // The game plays on the terminal through the layers that trace it, record
  // it and tally it, each over the one below.
  std::optional<TerminalIo> io;
  std::optional<TracingIo> tracing;
  std::optional<RecordingIo> recording;
  std::optional<TallyingIo> tally;
  // Every way out: the shell's screen back with a line on the game printed
  // after it, the recording ended and the outputs closed, the game kept,
  // then what could not be written or kept. A replay only watches a game
  // played before, a game without its pauses is only measured, and a game
  // that never ticked was not played. True when every output was written
  // whole.
  auto finish = [&](Outcome outcome, int sig) {
    GameRecord r = RecordOf(*game);
    r.date = static_cast<std::int64_t>(std::time(nullptr));
    r.seed = seed;
    r.outcome = outcome;
    r.signal = outcome == Outcome::kSignal ? sig : 0;
    r.deaths = tally ? tally->Deaths(*game) : 0;
    r.played_ms = tally ? tally->played_ms() : 0;
    tty.Leave(tty.give_back() + SummaryLine(r) + "\r\n");
    // A game won needs no end line: the replay ends at the victory.
    if (recorder && outcome != Outcome::kWon) recorder->End(io ? io->ticks() : 0);
    std::string messages;
    bool whole = close_outputs(messages);
    if (!opts.scores_dir.empty() && !replay && !opts.no_sleep && io && io->ticks() > 0 &&
        outcome != Outcome::kError) {
      ScoreStore store(opts.scores_dir);
      store.Add(r, messages);
    }
    WriteMessage(messages);
    return whole;
  };
  // An output that could not be written whole makes a game that ended well
  // end with kStatusOutputFailed; a signal still ends the process by that
  // signal.
  try {
    // Inside the try: the adapter may already find the terminal gone.
    io.emplace(tty, game->scr, traits, encoder, std::move(io_opts));
    Io* top = &*io;
    if (outputs.trace) {
      top = &tracing.emplace(*top, *outputs.trace, opts.trace_names, TracingIo::Output::kFile);
    }
    if (recorder) top = &recording.emplace(*top, *recorder);
    tally.emplace(*top, *game);
    game->io = &*tally;
    RunGame(*game);
    return finish(Outcome::kWon, 0) ? kStatusOk : kStatusOutputFailed;
  } catch (const RunStopped& stop) {
    int sig = io ? io->stop_signal() : 0;
    bool whole = finish(OutcomeOfStop(sig, stop.status), sig);
    // Ended by the signal that stopped the run, as a shell expects of an
    // interrupted program.
    if (sig != 0) RaiseWithDefaultAction(sig);
    return stop.status == kStatusOk && !whole ? kStatusOutputFailed : stop.status;
  } catch (const std::exception& e) {
    finish(Outcome::kError, 0);
    WriteMessage(std::string("flipline: ") + e.what() + "\n");
    return kStatusFailed;
  }
}

}  // namespace flipline

#include "platform/terminal/play.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>

#include "flow/content.h"
#include "flow/flow.h"
#include "platform/headless/runner.h"
#include "platform/scores/record.h"
#include "platform/scores/store.h"
#include "platform/scores/tally.h"
#include "platform/script/key_recorder.h"
#include "platform/script/scripted_keys.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/traits.h"
#include "platform/terminal/tty.h"
#include "state/state.h"

namespace flipline {

namespace {

// How long the terminal may take to answer the start-up questions.
constexpr int kProbeTimeoutMs = 700;

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path) {
  if (path.empty()) return nullptr;
  File f(std::fopen(path.c_str(), "w"));
  if (!f) std::fprintf(stderr, "flipline: cannot write %s\n", path.c_str());
  return f;
}

}  // namespace

int PlayInTerminal(const PlayOptions& opts) {
  std::setlocale(LC_ALL, "");
  TextEncoder::Charset charset = CharsetOfCodeset(nl_langinfo(CODESET));

  std::optional<ScriptedKeys> replay;
  std::uint32_t seed = opts.seed;
  if (!opts.replay_file.empty()) {
    KeyScript script;
    std::string error;
    if (!LoadKeyScript(opts.replay_file, script, error)) {
      std::fprintf(stderr, "flipline: %s\n", error.c_str());
      return 2;
    }
    if (!opts.seed_given) {
      if (!script.seed) {
        std::fprintf(stderr, "flipline: %s names no seed ('# seed N'); give --seed\n",
                     opts.replay_file.c_str());
        return 2;
      }
      seed = *script.seed;
    }
    replay.emplace(std::move(script));
  } else if (opts.demo) {
    replay.emplace(*opts.demo);
  }
  File record = OpenForWriting(opts.record_file);
  File trace = OpenForWriting(opts.trace_file);
  if ((!opts.record_file.empty() && !record) || (!opts.trace_file.empty() && !trace)) return 2;

  TextEncoder encoder(charset);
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
    if (int sig = tty.TakeEvents().stop_signal; sig != 0) {
      record.reset();
      trace.reset();
      RaiseWithDefaultAction(sig);
    }
    return kStatusTerminalGone;
  }
  if (trace) {
    std::fprintf(trace.get(), "%s\n", DescribeTraits(traits).c_str());
    std::fflush(trace.get());
  }

  std::optional<KeyRecorder> recorder;
  if (record) recorder.emplace(record.get(), seed);
  auto game = NewGame(seed, nullptr, GameContent());
  game->texts = &TextsIn(opts.language);
  std::string set_error;
  ApplySets(*game, opts.sets, set_error);  // checked on the command line already
  io_opts.replay = replay ? &*replay : nullptr;
  io_opts.key_ends_replay = opts.demo.has_value();
  io_opts.recorder = recorder ? &*recorder : nullptr;
  io_opts.trace = trace.get();
  io_opts.trace_names = opts.trace_names;
  io_opts.last_tick = opts.last_tick;
  io_opts.freeze_at = opts.freeze_at;
  io_opts.no_sleep = opts.no_sleep;
  std::optional<TerminalIo> io;
  std::optional<TallyingIo> tally;
  // Every way out: the shell's screen back with a line on the game printed
  // after it, then the game kept. A replay only watches a game played
  // before, a game without its pauses is only measured, and a game that
  // never ticked was not played.
  auto finish = [&](Outcome outcome, int sig) {
    GameRecord r = RecordOf(*game);
    r.date = static_cast<std::int64_t>(std::time(nullptr));
    r.seed = seed;
    r.outcome = outcome;
    r.signal = outcome == Outcome::kSignal ? sig : 0;
    r.deaths = tally ? tally->Deaths(*game) : 0;
    r.played_ms = tally ? tally->played_ms() : 0;
    tty.Leave(tty.give_back() + SummaryLine(r) + "\r\n");
    if (opts.scores_dir.empty() || replay || opts.no_sleep || !io || io->ticks() == 0 ||
        outcome == Outcome::kError) {
      return;
    }
    ScoreStore store(opts.scores_dir);
    std::string report;
    store.Add(r, report);
    std::fputs(report.c_str(), stderr);
  };
  try {
    // Inside the try: the adapter may already find the terminal gone.
    io.emplace(tty, game->scr, traits, encoder, std::move(io_opts));
    tally.emplace(*io, *game);
    game->io = &*tally;
    RunGame(*game);
    finish(Outcome::kWon, 0);
    return 0;
  } catch (const RunStopped& stop) {
    long ticks = io ? io->ticks() : 0;
    int sig = io ? io->stop_signal() : 0;
    finish(OutcomeOfStop(sig, stop.status), sig);
    if (recorder) recorder->End(ticks);
    if (sig != 0) {
      record.reset();
      trace.reset();
      // Ended by the signal that stopped the run, as a shell expects of an
      // interrupted program.
      RaiseWithDefaultAction(sig);
    }
    return stop.status;
  } catch (const std::exception& e) {
    finish(Outcome::kError, 0);
    std::fprintf(stderr, "flipline: %s\n", e.what());
    return 1;
  }
}

}  // namespace flipline

#include "platform/posix/play.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/headless/runner.h"
#include "platform/live/game_layers.h"
#include "platform/posix/iconv_converter.h"
#include "platform/posix/score_store.h"
#include "platform/posix/tty.h"
#include "platform/scores/record.h"
#include "platform/script/replaying_io.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/title.h"
#include "platform/terminal/traits.h"
#include "state/state.h"

namespace flipline {

namespace {

// How long the terminal may take to answer the start-up questions.
constexpr int kProbeTimeoutMs = 700;

// The record of best games' file in dir, or empty.
std::string ScoresFile(const std::string& dir) { return dir.empty() ? std::string() : ScoreStore(dir).path(); }

// Says what went wrong before the terminal was touched; returns status.
int Refused(int status, const std::string& message) {
  std::fprintf(stderr, "flipline: %s\n", message.c_str());
  return status;
}

// One game in the terminal, step by step: what is checked and opened while
// the shell still has the terminal, the terminal taken and asked, the game
// played through its layers, and every way out.
class TerminalGame {
 public:
  explicit TerminalGame(PlayOptions opts);
  int Play();

 private:
  // The steps before the game plays: each gives the status to end with
  // when the game cannot go on, nothing when it can.
  std::optional<int> RefuseATerminalThatCannotPlay() const;
  std::optional<int> StartTheGame();
  std::optional<int> OpenTheOutputs();
  std::optional<int> TakeTheTerminal();
  int PlayToTheEnd();

  bool Finish(Outcome outcome, int sig);

  PlayOptions opts_;
  const TextEncoder::Charset charset_;
  std::unique_ptr<IconvConverter> converter_;
  TextEncoder encoder_;
  std::optional<ReplayingIo> replay_;
  std::unique_ptr<Game> game_;
  GameLayers layers_{opts_};
  std::optional<Tty> tty_;
  TerminalTraits traits_;
  TerminalIoOptions io_opts_;
  std::optional<TerminalIo> io_;
};

TerminalGame::TerminalGame(PlayOptions opts)
    : opts_(std::move(opts)),
      charset_(LocaleCharset()),
      converter_(charset_ == TextEncoder::Charset::kGbk ? std::make_unique<IconvConverter>("GBK") : nullptr),
      encoder_(charset_, converter_.get()) {}

int TerminalGame::Play() {
  if (auto status = RefuseATerminalThatCannotPlay()) return *status;
  if (auto status = StartTheGame()) return *status;
  if (auto status = OpenTheOutputs()) return *status;
  if (auto status = TakeTheTerminal()) return *status;
  return PlayToTheEnd();
}

std::optional<int> TerminalGame::RefuseATerminalThatCannotPlay() const {
  // Before a single escape code: a terminal that cannot place its cursor
  // would show the game as a stream of garbage.
  std::string cannot = TerminalCannotPlay(
      std::getenv("TERM"), TerminfoDirs(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")));
  if (!cannot.empty()) return Refused(kStatusUsage, cannot);
  return std::nullopt;
}

std::optional<int> TerminalGame::StartTheGame() {
  // The script read once, by the caller, handed on.
  if (opts_.replay) replay_.emplace(std::move(*opts_.replay));
  // The game and its sets before any file or the terminal is touched: a set
  // that cannot be applied ends the run here.
  game_ = NewGame(opts_.seed, nullptr, GameContent());
  game_->texts = &TextsIn(opts_.language);
  if (std::string error; !ApplySets(*game_, opts_.sets, error)) return Refused(kStatusUsage, error);
  return std::nullopt;
}

std::optional<int> TerminalGame::OpenTheOutputs() {
  std::string error;
  if (!layers_.Open(ScoresFile(opts_.scores_dir), error)) return Refused(kStatusUsage, error);
  return std::nullopt;
}

std::optional<int> TerminalGame::TakeTheTerminal() {
  try {
    tty_.emplace();
  } catch (const TtyError& e) {
    return Refused(kStatusTerminalGone, e.what());
  }
  io_opts_.gbk_input = charset_ == TextEncoder::Charset::kGbk;
  traits_ = ProbeTerminal(*tty_, encoder_, kProbeTimeoutMs, io_opts_.early_keys, io_opts_.gbk_input);
  const char* term = std::getenv("TERM");
  traits_.title = term != nullptr && TakesTitle(term);
  tty_->SetSequences(ResumeSequence(traits_), GiveBackSequence(traits_));
  if (!tty_->Write(TakeSequence(traits_))) {
    // The terminal went while it was being asked. A hang-up that came with
    // it ends the process by its signal, as it does later on.
    tty_->Leave(tty_->give_back());
    std::string messages;
    layers_.Close(messages);
    WriteMessage(messages);
    if (int sig = tty_->TakeEvents().stop_signal; sig != 0) RaiseWithDefaultAction(sig);
    return kStatusTerminalGone;
  }
  if (layers_.trace()) layers_.trace()->Write(DescribeTraits(traits_) + "\n");
  return std::nullopt;
}

int TerminalGame::PlayToTheEnd() {
  static_cast<LiveIoOptions&>(io_opts_) = LiveOptionsOf(opts_, replay_ ? &*replay_ : nullptr);
  // An output that could not be written whole makes a game that ended well
  // end with kStatusOutputFailed; a signal still ends the process by that
  // signal.
  try {
    // Inside the try: the adapter may already find the terminal gone.
    io_.emplace(*tty_, game_->scr, traits_, encoder_, std::move(io_opts_));
    layers_.Stack(*io_, *game_);
    RunGame(*game_);
    return Finish(Outcome::kWon, 0) ? kStatusOk : kStatusOutputFailed;
  } catch (const RunStopped& stop) {
    int sig = io_ ? io_->stop_signal() : 0;
    bool whole = Finish(OutcomeOfStop(sig, stop.status), sig);
    // Ended by the signal that stopped the run, as a shell expects of an
    // interrupted program.
    if (sig != 0) RaiseWithDefaultAction(sig);
    return stop.status == kStatusOk && !whole ? kStatusOutputFailed : stop.status;
  } catch (const std::exception& e) {
    Finish(Outcome::kError, 0);
    WriteMessage(std::string("flipline: ") + e.what() + "\n");
    return kStatusFailed;
  }
}

// Every way out: the shell's screen back with a line on the game printed
// after it, the recording ended and the outputs closed, the game kept, then
// what could not be written or kept. True when every output was written
// whole.
bool TerminalGame::Finish(Outcome outcome, int sig) {
  GameResult r = layers_.Record(*game_, outcome, sig);
  tty_->Leave(tty_->give_back() + SummaryLine(r) + "\r\n");
  long ticks = io_ ? io_->ticks() : 0;
  std::string messages;
  layers_.EndRecording(outcome, ticks);
  bool whole = layers_.Close(messages);
  if (layers_.Kept(outcome, ticks)) {
    ScoreStore store(opts_.scores_dir);
    store.Add(r, messages);
  }
  WriteMessage(messages);
  return whole;
}

}  // namespace

int PlayInTerminal(PlayOptions opts) { return TerminalGame(std::move(opts)).Play(); }

}  // namespace flipline

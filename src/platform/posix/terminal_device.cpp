/*
 * Adapts the POSIX tty to the live game's device. The constructor picks the locale's charset and a
 * GBK converter, and Take opens the tty, probes it and sets its sequences. MakeIo hands the tty,
 * traits and options to one TerminalIo, GiveBack restores the terminal with the summary, and Keep
 * adds the result to the folder's score store. MakeIo and GiveBack dereference tty_, so they need
 * a Take that succeeded.
 */
#include "platform/posix/terminal_device.h"

#include <cstdlib>
#include <utility>

#include "platform/exit_status.h"
#include "platform/live/session.h"
#include "platform/posix/score_store.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/title.h"
#include "state/state.h"

namespace flipline {

namespace {

// How long the terminal may take to answer the start-up questions.
constexpr int kProbeTimeoutMs = 700;

}  // namespace

// converter_ is declared before encoder_, so it exists when encoder_ gets its pointer; for a
// charset other than GBK that pointer is null.
TerminalDevice::TerminalDevice()
    : charset_(LocaleCharset()),
      converter_(charset_ == TextEncoder::Charset::kGbk ? std::make_unique<IconvConverter>("GBK") : nullptr),
      encoder_(charset_, converter_.get()) {}

std::string TerminalDevice::CannotPlay() {
  return TerminalCannotPlay(std::getenv("TERM"),
                            TerminfoDirs(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS")));
}

std::string TerminalDevice::ScoresFile(const std::string& dir) {
  // An empty dir means no scores file, and no store is built.
  return dir.empty() ? std::string() : ScoreStore(dir).path();
}

std::optional<NotTaken> TerminalDevice::Take() {
  try {
    tty_.emplace();
  } catch (const TtyError& e) {
    return NotTaken{.status = kStatusTerminalGone, .message = e.what(), .close_outputs = false};
  }
  io_opts_.gbk_input = charset_ == TextEncoder::Charset::kGbk;
  traits_ = ProbeTerminal(*tty_, encoder_, kProbeTimeoutMs, io_opts_.early_keys, io_opts_.gbk_input);
  const char* term = std::getenv("TERM");
  // A null TERM means no title.
  traits_.title = term != nullptr && TakesTitle(term);
  // Set before the take sequence is written, so a failed write below leaves through the probed
  // give-back, which SetSequences also arms for a crash.
  tty_->SetSequences(ResumeSequence(traits_), GiveBackSequence(traits_));
  if (!tty_->Write(TakeSequence(traits_))) {
    // The terminal went while it was being asked. A hang-up that came with
    // it ends the process by its signal, as it does later on.
    tty_->Leave(tty_->give_back());
    gone_while_asked_ = true;
    return NotTaken{.status = kStatusTerminalGone, .message = "", .close_outputs = true};
  }
  return std::nullopt;
}

std::string TerminalDevice::Description() { return DescribeTraits(traits_); }

LiveIo& TerminalDevice::MakeIo(const Screen& screen, const LiveIoOptions& options) {
  // Only the LiveIoOptions base is overwritten, keeping the probe's early_keys and gbk_input.
  // io_opts_ is then moved into the TerminalIo.
  static_cast<LiveIoOptions&>(io_opts_) = options;
  return io_.emplace(*tty_, screen, traits_, encoder_, std::move(io_opts_));
}

void TerminalDevice::GiveBack(const Game& g, const std::string& summary) {
  (void)g;
  tty_->Leave(tty_->give_back() + summary + "\r\n");
}

void TerminalDevice::Keep(const std::string& dir, const GameResult& game, std::string& messages) {
  ScoreStore store(dir);
  store.Add(game, messages);
}

void TerminalDevice::Say(const std::string& messages) { WriteMessage(messages); }

void TerminalDevice::EndedBy(int sig) {
  // After a failed take, the ending signal is whatever the tty recorded, such as a hang-up, not
  // sig.
  if (gone_while_asked_) sig = tty_->TakeEvents().stop_signal;
  if (sig != 0) RaiseWithDefaultAction(sig);
}

int PlayInTerminal(PlayOptions opts) {
  TerminalDevice terminal;
  return PlayLive(std::move(opts), terminal);
}

}  // namespace flipline

#include "platform/terminal/terminal_io.h"

#include <algorithm>

#include "platform/exit_status.h"
#include "platform/terminal/escapes.h"
#include "platform/terminal/title.h"
#include "screen/screen.h"

namespace flipline {

namespace {

// How long a lone Escape may wait for the rest of a sequence.
constexpr int kEscapeWaitMs = 25;
// Longest wait without a look at the signal flags.
constexpr int kLongestWaitMs = 100;

}  // namespace

TerminalIo::TerminalIo(TerminalPort& port, const Screen& screen, const TerminalTraits& traits, TextEncoder& encoder,
                       TerminalIoOptions options)
    // The kitty protocol as the game asks for it reports the releases of
    // the arrows, not those of the keys that type text.
    : LiveIo(options, traits.kitty_keyboard, screen, /*exact_letters=*/false),
      port_(port),
      presenter_(encoder, traits.widths, traits.sync_output),
      decoder_(options.gbk_input),
      takes_title_(traits.title) {
  for (const KeyEvent& e : options.early_keys) Handle(e);
  CheckSize();
}

std::string TerminalIo::SizeMessage(TermSize size, int cols) {
  std::string have = std::to_string(size.cols) + " x " + std::to_string(size.rows);
  std::string need = std::to_string(kScreenCols) + " x " + std::to_string(kScreenRows);
  const std::string forms[] = {
      "The terminal is " + have + "; flipline needs at least " + need + ".",
      "Terminal " + have + ", needs " + need,
      have + " < " + need,
  };
  for (const std::string& m : forms) {
    if (static_cast<int>(m.size()) <= cols) return m;
  }
  return forms[2].substr(0, static_cast<std::size_t>(std::max(cols, 0)));
}

void TerminalIo::CheckSize() {
  size_ = port_.Size();
  // A terminal that does not tell its size is taken to be large enough.
  too_small_ = size_.rows > 0 && size_.cols > 0 && (size_.rows < kScreenRows || size_.cols < kScreenCols);
  presenter_.Invalidate();
  redraw_due_ = true;
  if (too_small_) {
    std::string msg = std::string(kClearScreen) + SizeMessage(size_, size_.cols);
    if (!port_.Write(msg)) WriteFailed();
  }
}

void TerminalIo::WriteFailed() {
  // The terminal is gone, or a stop signal cut the write short: then the run
  // ends by that signal.
  Stop(port_.TakeEvents().stop_signal);
}

void TerminalIo::DoSuspend() {
  port_.Suspend();
  // The give-back popped the game's title and the resume pushed the
  // shell's: the next frame sets the game's again.
  title_shown_.clear();
  keyboard().LetGoOfAll(LetGo::kSuspended);
  CheckSize();
}

void TerminalIo::CheckEvents() {
  PortEvents e = port_.TakeEvents();
  if (e.stop_signal != 0) Stop(e.stop_signal);
  if (e.suspend) DoSuspend();
  if (e.continued) {
    port_.Retake();
    CheckSize();
  }
  if (e.resized) CheckSize();
}

void TerminalIo::Handle(const KeyEvent& e) {
  if (e.type == KeyEvent::kSuspend) {
    DoSuspend();
    return;
  }
  // Anything else is a key, an interrupt, or a late answer to the start-up
  // questions.
  LiveIo::Handle(e);
}

void TerminalIo::Pump(int timeout_ms) {
  long long now = port_.NowMs();
  int wait = std::min(timeout_ms, kLongestWaitMs);
  if (decoder_.Pending()) {
    wait = static_cast<int>(std::clamp<long long>(last_bytes_ms_ + kEscapeWaitMs - now, 0, wait));
  }
  std::string bytes;
  TerminalPort::ReadStatus status = port_.Read(std::max(wait, 0), bytes);
  // Whatever else came in the same burst.
  for (int i = 0; i < 16 && status == TerminalPort::ReadStatus::kData; ++i) {
    if (port_.Read(0, bytes) != TerminalPort::ReadStatus::kData) break;
  }
  std::vector<KeyEvent> events;
  if (!bytes.empty()) {
    last_bytes_ms_ = port_.NowMs();
    decoder_.Feed(bytes, events);
  } else if (decoder_.Pending() && port_.NowMs() - last_bytes_ms_ >= kEscapeWaitMs) {
    decoder_.Flush(events);
  }
  for (const KeyEvent& e : events) Handle(e);
  CheckEvents();
  if (status == TerminalPort::ReadStatus::kEnd) Stop(0);
}

void TerminalIo::Present() {
  CheckEvents();
  while (too_small_) Pump(kLongestWaitMs);
  std::string frame = presenter_.Frame(Shown());
  redraw_due_ = false;
  // A new title goes in the same write, ahead of the frame, which stays
  // byte for byte what the presenter made.
  if (title_ != title_shown_) {
    frame.insert(0, SetTitleSequence(title_));
    title_shown_ = title_;
  }
  if (!frame.empty() && !port_.Write(frame)) WriteFailed();
}

void TerminalIo::OnTick(const Game& g) {
  if (takes_title_) title_ = TitleOf(g);
}

}  // namespace flipline

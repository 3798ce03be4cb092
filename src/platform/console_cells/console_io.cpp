#include "platform/console_cells/console_io.h"

#include <algorithm>

#include "platform/exit_status.h"
#include "platform/terminal/terminal_io.h"
#include "platform/terminal/title.h"

namespace flipline {

namespace {

// Longest wait without a look at the stops that come from outside the input.
constexpr int kLongestWaitMs = 100;

}  // namespace

ConsoleIo::ConsoleIo(ConsolePort& port, const Screen& screen, const GlyphWidths& widths, ConsoleIoOptions options)
    : LiveIo(options, true, screen), port_(port), widths_(widths) {
  CheckSize();
}

void ConsoleIo::CheckStop() {
  if (int sig = port_.TakeStop(); sig != 0) Stop(sig);
}

void ConsoleIo::CheckSize() {
  TermSize size = port_.Size();
  // A console that does not tell its size is taken to be large enough.
  too_small_ = size.rows > 0 && size.cols > 0 && (size.rows < kScreenRows || size.cols < kScreenCols);
  valid_ = false;
  if (!too_small_) return;
  // The message on a blank buffer, in the window's top left; the next frame
  // is drawn whole.
  ConsoleFrame message{};
  std::string text = TerminalIo::SizeMessage(size, std::min(size.cols, kScreenCols));
  for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(kScreenCols); ++i) {
    message[i].ch = static_cast<unsigned char>(text[i]);
  }
  if (!port_.Draw(message, ChangedSpans(message, message, true))) Stop(0);
}

void ConsoleIo::Pump(int timeout_ms) {
  CheckStop();
  std::vector<ConsoleInput> inputs;
  bool alive = port_.Read(std::clamp(timeout_ms, 0, kLongestWaitMs), inputs);
  std::vector<KeyEvent> events;
  for (const ConsoleInput& in : inputs) {
    events.clear();
    switch (in.type) {
      case ConsoleInput::kKey: keys_.Take(in.key, events); break;
      case ConsoleInput::kFocusLost: keys_.FocusLost(events); break;
      case ConsoleInput::kResized: CheckSize(); break;
    }
    for (const KeyEvent& e : events) Handle(e);
  }
  CheckStop();
  if (!alive) Stop(0);
}

void ConsoleIo::Present() {
  CheckStop();
  while (too_small_) Pump(kLongestWaitMs);
  ConsoleFrame frame = ConsoleFrameOf(Shown(), widths_);
  if (title_ != title_shown_) {
    port_.SetTitle(title_);
    title_shown_ = title_;
  }
  std::vector<CellSpan> spans = ChangedSpans(shown_, frame, !valid_);
  if (!spans.empty() && !port_.Draw(frame, spans)) Stop(0);
  shown_ = frame;
  valid_ = true;
}

void ConsoleIo::OnTick(const Game& g) { title_ = TitleOf(g); }

}  // namespace flipline

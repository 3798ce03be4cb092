#include "platform/web/web_io.h"

#include "platform/exit_status.h"
#include "state/io.h"

namespace flipline {

bool WebInputKind(std::string_view word, WebInput::Kind& kind) {
  static constexpr struct {
    std::string_view word;
    WebInput::Kind kind;
  } kKinds[] = {
      {"press", WebInput::kPress}, {"repeat", WebInput::kRepeat}, {"release", WebInput::kRelease},
      {"blur", WebInput::kBlur},   {"hidden", WebInput::kHidden}, {"stop", WebInput::kStop},
  };
  for (const auto& k : kKinds) {
    if (k.word == word) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

int KeyOfDomName(std::string_view name) {
  static constexpr struct {
    std::string_view name;
    int key;
  } kNamed[] = {
      {"ArrowLeft", kKeyLeft}, {"ArrowUp", kKeyUp},    {"ArrowRight", kKeyRight},
      {"ArrowDown", kKeyDown}, {"Escape", kKeyEscape}, {"Enter", '\r'},
      {"Tab", '\t'},           {"Backspace", '\b'},    {"F1", kKeyF1},
  };
  for (const auto& k : kNamed) {
    if (k.name == name) return k.key;
  }
  // One printable ASCII character. As in a terminal, a character beyond
  // ASCII is no key of the game's, and no key a recording could name.
  if (name.size() == 1 && name[0] >= ' ' && name[0] < 0x7f) return name[0];
  return 0;
}

WebIo::WebIo(WebPort& port, const Screen& screen, TextEncoder& encoder, const GlyphWidths& widths,
             const LiveIoOptions& options)
    : LiveIo(options, true, screen), port_(port), presenter_(encoder, widths, false) {}

void WebIo::Present() {
  std::string frame = presenter_.Frame(Shown());
  if (!frame.empty()) port_.Write(frame);
}

void WebIo::Take(const WebInput& in) {
  switch (in.kind) {
    case WebInput::kPress:
    case WebInput::kRepeat:
    case WebInput::kRelease: {
      int key = KeyOfDomName(in.key);
      if (key == 0) return;
      Handle({in.kind == WebInput::kPress    ? KeyEvent::kPress
              : in.kind == WebInput::kRepeat ? KeyEvent::kRepeat
                                             : KeyEvent::kRelease,
              key});
      return;
    }
    case WebInput::kBlur:
      // No key up will come for what is held: the keyboard lets go of it.
      keyboard().LetGoOfAll(LetGo::kFocusLost);
      return;
    case WebInput::kHidden:
      if (replaying() || waiting_for_key_ || frozen()) return;
      Handle({KeyEvent::kPress, ' '});
      Handle({KeyEvent::kRelease, ' '});
      return;
    case WebInput::kStop:
      // At the end of the tick in progress, so that the recording's last
      // tick is the screen's; at once where the game waits for a key, as
      // no tick ends then.
      if (waiting_for_key_) Stop(kSignalInterrupt);
      stop_asked_ = true;
      return;
  }
}

void WebIo::Pump(int timeout_ms) {
  std::vector<WebInput> inputs;
  port_.Read(timeout_ms, inputs);
  for (const WebInput& in : inputs) Take(in);
}

int WebIo::ReadKey() {
  // A stop asked for meanwhile ends the game here if it would wait.
  if (stop_asked_ && !keyboard().HasPress()) Stop(kSignalInterrupt);
  Wait(true);
  int key = LiveIo::ReadKey();
  Wait(false);
  return key;
}

void WebIo::WaitingForKey(bool waiting) {
  Wait(waiting);
  // A stop asked for before a page opened ends the game at its wait.
  if (waiting && stop_asked_) Stop(kSignalInterrupt);
}

void WebIo::Wait(bool waiting) {
  // A page may open while the game waits for a key: the page waits until
  // both waits are over.
  waits_ += waiting ? 1 : -1;
  waiting_for_key_ = waits_ > 0;
  port_.Waiting(waiting_for_key_);
}

void WebIo::OnTick(const Game& g) {
  (void)g;
  port_.Ticked(ticks());
  if (stop_asked_) Stop(kSignalInterrupt);
}

}  // namespace flipline

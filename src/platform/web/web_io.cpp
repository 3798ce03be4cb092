#include "platform/web/web_io.h"

#include "platform/exit_status.h"
#include "state/io.h"

namespace flipline {

namespace {

constexpr int kArrowCodes[4] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};

// The one code point of a UTF-8 text of exactly one character, or -1.
long OneCodePoint(std::string_view s) {
  if (s.empty()) return -1;
  auto b = static_cast<unsigned char>(s[0]);
  std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || s.size() != n) return -1;
  long cp = n == 1 ? b : b & (0x7f >> n);
  for (std::size_t i = 1; i < n; ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c >> 6) != 0x2) return -1;
    cp = (cp << 6) | (c & 0x3f);
  }
  return cp;
}

}  // namespace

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
      {"ArrowLeft", kKeyLeft}, {"ArrowUp", kKeyUp},   {"ArrowRight", kKeyRight}, {"ArrowDown", kKeyDown},
      {"Escape", kKeyEscape},  {"Enter", '\r'},       {"Tab", '\t'},             {"Backspace", '\b'},
  };
  for (const auto& k : kNamed) {
    if (k.name == name) return k.key;
  }
  // One character that is not a control one; the game reads ASCII keys,
  // and a key beyond it is still a key press (it goes on from a pause).
  long cp = OneCodePoint(name);
  if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0) || cp >= kSpecialKey) return 0;
  return static_cast<int>(cp);
}

WebIo::WebIo(WebPort& port, const Screen& screen, TextEncoder& encoder, const GlyphWidths& widths,
             const LiveIoOptions& options)
    : LiveIo(options, true),
      port_(port),
      screen_(screen),
      presenter_(encoder, widths, false),
      replaying_(options.replay != nullptr) {}

void WebIo::Present() {
  std::string frame = presenter_.Frame(screen_);
  if (!frame.empty()) port_.Write(frame);
}

void WebIo::Take(const WebInput& in) {
  switch (in.kind) {
    case WebInput::kPress:
    case WebInput::kRepeat:
    case WebInput::kRelease: {
      int key = KeyOfDomName(in.key);
      if (key == 0) return;
      for (int i = 0; i < 4; ++i) {
        if (key == kArrowCodes[i]) arrows_down_[i] = in.kind != WebInput::kRelease;
      }
      Handle({in.kind == WebInput::kPress    ? KeyEvent::kPress
              : in.kind == WebInput::kRepeat ? KeyEvent::kRepeat
                                             : KeyEvent::kRelease,
              key});
      return;
    }
    case WebInput::kBlur:
      for (int i = 0; i < 4; ++i) {
        if (!arrows_down_[i]) continue;
        arrows_down_[i] = false;
        Handle({KeyEvent::kRelease, kArrowCodes[i]});
      }
      return;
    case WebInput::kHidden:
      if (replaying_ || waiting_for_key_ || frozen()) return;
      Handle({KeyEvent::kPress, ' '});
      Handle({KeyEvent::kRelease, ' '});
      return;
    case WebInput::kStop:
      Stop(kSignalInterrupt);
  }
}

void WebIo::Pump(int timeout_ms) {
  std::vector<WebInput> inputs;
  port_.Read(timeout_ms, inputs);
  for (const WebInput& in : inputs) Take(in);
}

int WebIo::ReadKey() {
  waiting_for_key_ = true;
  int key = LiveIo::ReadKey();
  waiting_for_key_ = false;
  return key;
}

void WebIo::OnTick(const Game& g) {
  (void)g;
  port_.Ticked(ticks());
}

}  // namespace flipline

#include "platform/terminal/key_decoder.h"

#include "platform/io.h"

namespace flipline {

namespace {

constexpr char kEsc = 0x1B;

int ArrowFromFinal(char c) {
  switch (c) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    default: return 0;
  }
}

// Longest escape sequence we wait for; anything longer is junk and dropped.
constexpr std::size_t kMostSequence = 64;

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyEvent>& out) {
  buf_.append(bytes);
  while (!buf_.empty()) {
    std::size_t used = DecodeOne(out);
    if (used == 0) break;
    buf_.erase(0, used);
  }
}

void KeyDecoder::Flush(std::vector<KeyEvent>& out) {
  if (buf_.empty()) return;
  if (buf_ == std::string(1, kEsc)) {
    out.push_back({KeyEvent::kPress, kKeyEscape});
  } else if (buf_.size() == 2 && buf_[0] == kEsc && buf_[1] != '[' && buf_[1] != 'O') {
    out.push_back({KeyEvent::kPress, kKeyEscape});
  }
  // An unfinished sequence that never completed is dropped whole.
  buf_.clear();
}

std::size_t KeyDecoder::DecodeOne(std::vector<KeyEvent>& out) {
  const std::string& b = buf_;
  unsigned char c = static_cast<unsigned char>(b[0]);
  if (c != static_cast<unsigned char>(kEsc)) {
    if (c < 0x80) {
      if (c == '\r' || c == '\n') return 1;
      out.push_back({KeyEvent::kPress, c});
      return 1;
    }
    // A UTF-8 character: not a key the game knows; skip it whole.
    std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (b.size() < len) return 0;
    return len;
  }
  if (b.size() < 2) return 0;
  if (b[1] == 'O') {  // SS3: arrows in application cursor mode
    if (b.size() < 3) return 0;
    if (int key = ArrowFromFinal(b[2])) out.push_back({KeyEvent::kPress, key});
    return 3;
  }
  if (b[1] != '[') {
    // Alt plus a key, or Escape typed before another key: Escape, then the
    // key on its own.
    out.push_back({KeyEvent::kPress, kKeyEscape});
    return 1;
  }
  // CSI: parameter and intermediate bytes, then one final byte.
  std::size_t i = 2;
  while (i < b.size() && static_cast<unsigned char>(b[i]) >= 0x20 &&
         static_cast<unsigned char>(b[i]) <= 0x3F) {
    ++i;
  }
  if (i >= b.size()) {
    if (b.size() > kMostSequence) return b.size();
    return 0;
  }
  unsigned char final = static_cast<unsigned char>(b[i]);
  if (final < 0x40 || final > 0x7E) return i;  // broken sequence: drop what came so far
  std::string_view params(b.data() + 2, i - 2);
  int key = ArrowFromFinal(static_cast<char>(final));
  if (key != 0 && (params.empty() || params.starts_with("1;"))) {
    KeyEvent::Type type = KeyEvent::kPress;
    // "1;<mods>:<event>": event 2 is a repeat, 3 a release (kitty keyboard protocol).
    if (auto colon = params.find(':'); colon != std::string_view::npos) {
      std::string_view ev = params.substr(colon + 1);
      if (ev == "2") type = KeyEvent::kRepeat;
      if (ev == "3") type = KeyEvent::kRelease;
    }
    out.push_back({type, key});
  }
  return i + 1;
}

}  // namespace flipline

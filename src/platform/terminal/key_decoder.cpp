#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/live/key_event.h"
#include "state/io.h"

namespace flipline {

namespace {

constexpr unsigned char kEsc = 0x1B;

// Longest run of parameter bytes kept; a longer sequence is skipped whole
// rather than cut, so none of its bytes can turn into letters.
constexpr std::size_t kMostParams = 48;

// Kitty protocol key codes of the keypad arrows.
constexpr int kKeypadLeft = 57417;
constexpr int kKeypadRight = 57418;
constexpr int kKeypadUp = 57419;
constexpr int kKeypadDown = 57420;

// Modifier bits of the kitty and xterm forms (the number sent is bits + 1).
constexpr int kModShift = 1;
constexpr int kModCtrl = 4;
constexpr int kModAltSuperHyperMeta = 2 | 8 | 16 | 32;

int ArrowFromFinal(unsigned char c) {
  switch (c) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    default: return 0;
  }
}

// The parameters of a sequence: fields split by ';', sub-fields by ':'.
// A missing number reads as -1.
struct Params {
  char prefix = 0;        // a private marker: '?', '>', '<' or '='
  char intermediate = 0;  // the last intermediate byte, if any
  int count = 0;          // fields seen
  std::array<std::array<int, 3>, 4> field{};

  int At(int f, int sub = 0) const { return f < count ? field[f][sub] : -1; }
};

Params ParseParams(std::string_view s) {
  Params p;
  for (auto& f : p.field) f.fill(-1);
  if (!s.empty() && s[0] >= '<' && s[0] <= '?') {
    p.prefix = s[0];
    s.remove_prefix(1);
  }
  while (!s.empty() && s.back() >= 0x20 && s.back() <= 0x2F) {
    p.intermediate = s.back();
    s.remove_suffix(1);
  }
  int f = 0, sub = 0;
  p.count = 1;
  for (char c : s) {
    if (c == ';') {
      ++f;
      sub = 0;
      if (f < static_cast<int>(p.field.size())) p.count = f + 1;
    } else if (c == ':') {
      ++sub;
    } else if (c >= '0' && c <= '9') {
      if (f >= static_cast<int>(p.field.size()) || sub >= 3) continue;
      int& v = p.field[f][sub];
      if (v < 0) v = 0;
      if (v < 10000000) v = v * 10 + (c - '0');
    }
  }
  return p;
}

KeyEvent::Type EventType(int code) {
  switch (code) {
    case 2: return KeyEvent::kRepeat;
    case 3: return KeyEvent::kRelease;
    default: return KeyEvent::kPress;
  }
}

// The sequence families, each given the parameters and the final byte of a
// whole sequence.

// SS3 A..D: the arrows in the terminal's application cursor mode; SS3 P:
// F1.
void Ss3Key(const Params& p, unsigned char final, std::vector<KeyEvent>& out) {
  if (p.prefix != 0) return;
  if (int key = final == 'P' ? kKeyF1 : ArrowFromFinal(final); key != 0) out.push_back({KeyEvent::kPress, key});
}

// F1 as the CSI forms have it: CSI P and CSI 1 ; mods [: event] P (xterm
// with modifiers, the kitty protocol), CSI 11 ~ (rxvt). False for another
// sequence.
bool CsiF1(const Params& p, unsigned char final, std::vector<KeyEvent>& out) {
  if (p.prefix != 0 || p.intermediate != 0) return false;
  bool f1 = (final == 'P' && (p.At(0) == -1 || p.At(0) == 1)) || (final == '~' && p.At(0) == 11);
  if (f1) out.push_back({EventType(p.At(1, 1)), kKeyF1});
  return f1;
}

// CSI A, or CSI 1 ; mods [: event] A with modifiers (xterm) and the event
// type of the kitty protocol: 1 press, 2 repeat, 3 release. An arrow with
// Shift or Ctrl held is still that arrow. False for no arrow.
bool CsiArrow(const Params& p, unsigned char final, std::vector<KeyEvent>& out) {
  int key = ArrowFromFinal(final);
  if (key == 0 || p.prefix != 0 || p.intermediate != 0) return false;
  out.push_back({EventType(p.At(1, 1)), key});
  return true;
}

// The arrow of a keypad arrow's kitty code, or 0.
int KeypadArrow(int code) {
  switch (code) {
    case kKeypadLeft: return kKeyLeft;
    case kKeypadRight: return kKeyRight;
    case kKeypadUp: return kKeyUp;
    case kKeypadDown: return kKeyDown;
    default: return 0;
  }
}

// A kitty key with Ctrl: only Ctrl-C (or Ctrl-\) and Ctrl-Z pressed alone
// mean something, the interrupt and the suspend; any other Ctrl combination
// is no key of the game.
void KittyCtrlKey(int code, int mods, KeyEvent::Type type, std::vector<KeyEvent>& out) {
  if (type != KeyEvent::kPress || (mods & kModAltSuperHyperMeta) != 0) return;
  if (code == 'c' || code == '\\') out.push_back({KeyEvent::kInterrupt});
  if (code == 'z') out.push_back({KeyEvent::kSuspend});
}

// The key of a kitty code with no modifier but Shift, or 0.
int KittyPlainKey(int code, int mods) {
  switch (code) {
    case 27: return kKeyEscape;
    case 13: return '\r';
    case 9: return '\t';
    case 127: return '\b';
    default:
      if (code < 0x20 || code >= 0x7F) return 0;
      if ((mods & kModShift) && code >= 'a' && code <= 'z') return code - 'a' + 'A';
      return code;
  }
}

// CSI code [: alternates] ; mods [: event] [; text] u: a key of the kitty
// protocol.
void KittyKey(const Params& p, std::vector<KeyEvent>& out) {
  int code = p.At(0);
  int mods = std::max(p.At(1), 1) - 1;
  KeyEvent::Type type = EventType(p.At(1, 1));
  if (int key = KeypadArrow(code); key != 0) {
    out.push_back({type, key});
  } else if (mods & kModCtrl) {
    KittyCtrlKey(code, mods, type, out);
  } else if ((mods & kModAltSuperHyperMeta) == 0) {
    if (int plain = KittyPlainKey(code, mods); plain != 0) out.push_back({type, plain});
  }
}

// The terminal's answers to the start-up questions.
void Answer(const Params& p, unsigned char final, std::vector<KeyEvent>& out) {
  if (final == 'u' && p.prefix == '?' && p.intermediate == 0) {
    out.push_back({KeyEvent::kKeyboardFlags, 0, std::max(p.At(0), 0)});
  } else if (final == 'c' && p.prefix == '?') {
    out.push_back({KeyEvent::kDeviceAttributes});
  } else if (final == 'R' && (p.prefix == 0 || p.prefix == '?') && p.count >= 2) {
    out.push_back({KeyEvent::kCursorReport, 0, p.At(0), p.At(1)});
  } else if (final == 'y' && p.prefix == '?' && p.intermediate == '$') {
    out.push_back({KeyEvent::kModeReport, 0, p.At(0), p.At(1)});
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyEvent>& out) {
  for (char c : bytes) Byte(static_cast<unsigned char>(c), out);
}

void KeyDecoder::Flush(std::vector<KeyEvent>& out) {
  if (state_ == State::kEscape) out.push_back({KeyEvent::kPress, kKeyEscape});
  state_ = State::kGround;
}

void KeyDecoder::StartSkippingCharacter(unsigned char lead) {
  if (gbk_) {
    // GBK: a lead byte 0x81..0xFE and one trail byte; GB18030 has four-byte
    // forms whose second byte is a digit.
    if (lead >= 0x81 && lead <= 0xFE) {
      state_ = State::kGb18030;
      gb18030_step_ = 1;
    } else {
      state_ = State::kGround;
    }
    return;
  }
  int trail = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 0;
  trail_left_ = trail;
  state_ = trail > 0 ? State::kSkipTrail : State::kGround;
}

void KeyDecoder::Ground(unsigned char c, std::vector<KeyEvent>& out) {
  if (c == kEsc) {
    state_ = State::kEscape;
  } else if (c >= 0x20 && c < 0x7F) {
    out.push_back({KeyEvent::kPress, c});
  } else if (c == '\r' || c == '\n') {
    out.push_back({KeyEvent::kPress, '\r'});
  } else if (c == '\t') {
    out.push_back({KeyEvent::kPress, '\t'});
  } else if (c == 0x7F || c == 0x08) {
    out.push_back({KeyEvent::kPress, '\b'});
  } else if (c == 0x03 || c == 0x1C) {
    // Only seen where the terminal driver does not turn them into signals.
    out.push_back({KeyEvent::kInterrupt});
  } else if (c == 0x1A) {
    out.push_back({KeyEvent::kSuspend});
  } else if (c >= 0x80) {
    StartSkippingCharacter(c);
  }
  // Other control bytes are no key the game knows.
}

void KeyDecoder::Byte(unsigned char c, std::vector<KeyEvent>& out) {
  switch (state_) {
    case State::kGround: Ground(c, out); return;
    case State::kEscape: AfterEscape(c, out); return;
    case State::kCsi:
    case State::kSs3: InSequence(c, out); return;
    case State::kLinuxKey:
      // F1 of the Linux console is CSI [ A; F2 to F5 go on to E.
      state_ = State::kGround;
      if (c == 'A') out.push_back({KeyEvent::kPress, kKeyF1});
      if (c < 'A' || c > 'E') Ground(c, out);
      return;
    case State::kSkipTrail: InUtf8Trail(c, out); return;
    case State::kGb18030: InGb18030(c, out); return;
  }
}

void KeyDecoder::AfterEscape(unsigned char c, std::vector<KeyEvent>& out) {
  if (c == '[' || c == 'O') {
    state_ = c == '[' ? State::kCsi : State::kSs3;
    params_.clear();
    overlong_ = false;
  } else if (c == kEsc) {
    // Escape typed twice: the first one stands alone.
    out.push_back({KeyEvent::kPress, kKeyEscape});
  } else if (c >= 0x80) {
    StartSkippingCharacter(c);  // Alt with a non-ASCII key: no key of ours
  } else {
    state_ = State::kGround;  // Alt with a key: not that key, skipped whole
  }
}

void KeyDecoder::InSequence(unsigned char c, std::vector<KeyEvent>& out) {
  if (c >= 0x20 && c <= 0x3F) {
    if (params_.size() < kMostParams) {
      params_ += static_cast<char>(c);
    } else {
      overlong_ = true;
    }
  } else if (c == '[' && state_ == State::kCsi && params_.empty()) {
    state_ = State::kLinuxKey;
  } else if (c >= 0x40 && c <= 0x7E) {
    bool ss3 = state_ == State::kSs3;
    state_ = State::kGround;
    if (!overlong_) Dispatch(ss3, c, out);
  } else {
    // A byte that cannot be part of the sequence: what came so far is
    // dropped and the byte starts afresh.
    state_ = State::kGround;
    Ground(c, out);
  }
}

void KeyDecoder::InUtf8Trail(unsigned char c, std::vector<KeyEvent>& out) {
  if ((c & 0xC0) == 0x80) {
    if (--trail_left_ == 0) state_ = State::kGround;
  } else {
    state_ = State::kGround;
    Ground(c, out);
  }
}

void KeyDecoder::InGb18030(unsigned char c, std::vector<KeyEvent>& out) {
  if (gb18030_step_ == 1 && c >= 0x30 && c <= 0x39) {
    gb18030_step_ = 2;  // four-byte form
  } else if (gb18030_step_ == 2 && c >= 0x81 && c <= 0xFE) {
    gb18030_step_ = 3;
  } else if (gb18030_step_ == 3 && c >= 0x30 && c <= 0x39) {
    state_ = State::kGround;
  } else if (gb18030_step_ == 1 && c >= 0x40 && c <= 0xFE && c != 0x7F) {
    state_ = State::kGround;  // the trail byte of a two-byte character
  } else {
    state_ = State::kGround;
    Ground(c, out);
  }
}

void KeyDecoder::Dispatch(bool ss3, unsigned char final, std::vector<KeyEvent>& out) {
  Params p = ParseParams(params_);
  if (ss3) {
    Ss3Key(p, final, out);
    return;
  }
  if (CsiArrow(p, final, out) || CsiF1(p, final, out)) return;
  if (final == 'u' && p.intermediate == 0 && p.prefix == 0) {
    KittyKey(p, out);
    return;
  }
  Answer(p, final, out);
  // Anything else (function keys, Home, mouse, ...) is skipped whole.
}

}  // namespace flipline

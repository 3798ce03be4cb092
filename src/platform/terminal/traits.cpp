#include "platform/terminal/traits.h"

#include "platform/terminal/escapes.h"
#include "screen/screen.h"

namespace flipline {

namespace {

// The glyphs whose bytes the encoder can give: in GBK a glyph the code page
// lacks turns into '?', which measures nothing.
std::vector<char32_t> Probes(TextEncoder& encoder) {
  std::vector<char32_t> probes;
  for (const GlyphFamily& f : GlyphFamilies()) {
    std::string bytes;
    encoder.Append(bytes, f.probe);
    if (bytes != "?") probes.push_back(f.probe);
  }
  return probes;
}

}  // namespace

std::string ProbeQuery(TextEncoder& encoder) {
  // The cursor's mode is asked before it is hidden.
  std::string q(kEnterAlternateScreen);
  q += kAskKeyboardFlags;
  q += kAskSynchronizedOutput;
  q += kAskCursorMode;
  q += kHideCursor;
  for (char32_t probe : Probes(encoder)) {
    q += kCursorHome;
    encoder.Append(q, probe);
    q += kAskCursorPosition;
  }
  q += kAskDeviceAttributes;
  return q;
}

ProbeReader::ProbeReader(TextEncoder& encoder) : probes_(Probes(encoder)) {}

bool ProbeReader::Take(const KeyEvent& e) {
  switch (e.type) {
    case KeyEvent::kKeyboardFlags:
      if (!traits_.answered) traits_.kitty_keyboard = true;
      return true;
    case KeyEvent::kModeReport:
      // 1 set, 2 reset, 3 and 4 permanently so; 0 not recognised.
      if (e.a == kSynchronizedOutputMode) traits_.sync_output = e.b == 1 || e.b == 2;
      if (e.a == kCursorMode) traits_.cursor_hidden = e.b == 2 || e.b == 4;
      return true;
    case KeyEvent::kCursorReport:
      if (next_report_ < probes_.size()) {
        // The probe was written in column 1; the cursor stops after it.
        int columns = e.b - 1;
        if (e.a == 1 && (columns == 1 || columns == 2)) traits_.widths.Set(probes_[next_report_], columns);
        ++next_report_;
      }
      return true;
    case KeyEvent::kDeviceAttributes: traits_.answered = true; return true;
    default: return false;
  }
}

TerminalTraits ProbeTerminal(TerminalPort& port, TextEncoder& encoder, int timeout_ms,
                             std::vector<KeyEvent>& early_keys, bool gbk_input) {
  ProbeReader reader(encoder);
  if (!port.Write(ProbeQuery(encoder))) return reader.traits();
  KeyDecoder decoder(gbk_input);
  long long deadline = port.NowMs() + timeout_ms;
  std::vector<KeyEvent> events;
  while (!reader.Done()) {
    long long left = deadline - port.NowMs();
    if (left <= 0) break;
    std::string bytes;
    if (port.Read(static_cast<int>(left), bytes) == TerminalPort::ReadStatus::kEnd) break;
    events.clear();
    decoder.Feed(bytes, events);
    for (const KeyEvent& e : events) {
      if (!reader.Take(e)) early_keys.push_back(e);
    }
    // Keys are kept no further back than the keyboard's queue would keep them.
    if (early_keys.size() > 2 * kMostEarlyKeys) {
      early_keys.erase(early_keys.begin(), early_keys.end() - kMostEarlyKeys);
    }
  }
  if (early_keys.size() > kMostEarlyKeys) {
    early_keys.erase(early_keys.begin(), early_keys.end() - kMostEarlyKeys);
  }
  return reader.traits();
}

std::string TakeSequence(const TerminalTraits& t) {
  std::string s(kHideCursor);
  if (t.kitty_keyboard) s += kPushKeyboardFlags;
  if (t.title) s += kPushTitle;
  return s;
}

std::string ResumeSequence(const TerminalTraits& t) { return std::string(kEnterAlternateScreen) + TakeSequence(t); }

std::string GiveBackSequence(const TerminalTraits& t) {
  std::string s;
  // A frame cut short by a signal or a crash leaves its synchronized update
  // open: the terminal would hold back everything after it.
  if (t.sync_output) s += kEndSynchronizedUpdate;
  if (t.kitty_keyboard) s += kPopKeyboardFlags;
  if (t.title) s += kPopTitle;
  s += ShellScreenBack();
  if (!t.cursor_hidden) s += kShowCursor;
  return s;
}

std::string DescribeTraits(const TerminalTraits& t) {
  std::string s = "# terminal answered=";
  s += t.answered ? '1' : '0';
  s += " kitty_keyboard=";
  s += t.kitty_keyboard ? '1' : '0';
  s += " sync_output=";
  s += t.sync_output ? '1' : '0';
  s += " widths=";
  bool first = true;
  for (const GlyphFamily& f : GlyphFamilies()) {
    std::string glyph;
    AppendUtf8(glyph, f.probe);
    int w = t.widths.Of(f.probe);
    if (!first) s += ',';
    first = false;
    s += glyph + ":" + (w == 0 ? "?" : std::to_string(w));
  }
  return s;
}

}  // namespace flipline

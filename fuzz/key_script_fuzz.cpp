// The key-script parser on arbitrary bytes. Besides never crashing, it must:
// - agree with itself line by line: the whole text is accepted exactly when
//   every line is accepted alone (a byte-order mark is taken before the first
//   line only), the error names the first bad line, and the
//   events are those of the lines, by tick, in the order of the file within a
//   tick (so on one tick the later hold wins);
// - write back what it accepted: the script written in the script's own form
//   and read again gives the same events, the same end and the same seed;
// - leave nothing behind from an earlier script read into the same struct;
// - drive ScriptedKeys as the script says: the arrows of the last hold at or
//   before a tick, the presses in order, each waiting from its own tick on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/key_script.h"
#include "platform/script/scripted_keys.h"
#include "state/io.h"

namespace {

using namespace flipline;

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "key_script_fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::abort();
}

bool SameHolds(const std::vector<HoldEvent>& a, const std::vector<HoldEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].tick != b[i].tick || a[i].keys != b[i].keys) return false;
  }
  return true;
}

bool SameTypes(const std::vector<TypeEvent>& a, const std::vector<TypeEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].tick != b[i].tick || a[i].key != b[i].key) return false;
  }
  return true;
}

bool SameScript(const KeyScript& a, const KeyScript& b) {
  return SameHolds(a.holds, b.holds) && SameTypes(a.types, b.types) && a.end == b.end && a.seed == b.seed;
}

// The lines of a text as the script reads them: split at '\n', the last line
// may lack it.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  }
  return lines;
}

// The script written back in its own form.
std::string Write(const KeyScript& s) {
  std::string text;
  if (s.seed) text += FormatSeed(*s.seed) + "\n";
  for (const HoldEvent& h : s.holds) text += FormatHold(h.tick, h.keys) + "\n";
  for (const TypeEvent& t : s.types) text += FormatType(t.tick, t.key) + "\n";
  if (s.end) text += FormatEnd(*s.end) + "\n";
  return text;
}

// A struct that still holds an earlier script: parsing must replace all of it.
KeyScript Stale() {
  KeyScript s;
  s.holds = {{3, kBitUp}, {1, kBitDown}};
  s.types = {{7, 'q'}};
  s.end = 99;
  s.seed = 12345u;
  return s;
}

void CheckAccepted(const KeyScript& s) {
  for (std::size_t i = 0; i < s.holds.size(); ++i) {
    const HoldEvent& h = s.holds[i];
    if (h.tick < 0) Fail("hold with a negative tick");
    if (h.keys > 15u) Fail("hold with keys outside LRUD");
    if (i > 0 && s.holds[i - 1].tick > h.tick) Fail("holds not sorted by tick");
  }
  for (std::size_t i = 0; i < s.types.size(); ++i) {
    const TypeEvent& t = s.types[i];
    if (t.tick < 0) Fail("press with a negative tick");
    if (i > 0 && s.types[i - 1].tick > t.tick) Fail("presses not sorted by tick");
    std::string name = KeyName(t.key);
    if (name.empty()) Fail("a press that a script cannot name", std::to_string(t.key));
    // The name reads back as the same key.
    KeyScript one;
    std::string error;
    if (!ParseKeyScript("0 type " + name, one, error) || one.types.size() != 1 || one.types[0].key != t.key) {
      Fail("a key name that does not read back", name);
    }
  }
  if (s.end && *s.end < 0) Fail("end with a negative tick");
}

// The script read one line at a time: what the whole text must amount to.
struct LineByLine {
  bool ok = true;
  std::string error;                         // the first bad line's error, numbered as in the whole text
  std::map<long, unsigned> last_hold;        // tick -> keys of the file's last hold there
  std::map<long, std::vector<int>> presses;  // tick -> presses in the order of the file
  std::vector<HoldEvent> holds;              // by tick, in the order of the file within a tick
  std::vector<TypeEvent> types;
  std::optional<long> end;
  // The first seed comment's, read or refused: a later one is a comment.
  std::optional<std::uint32_t> seed;
  bool seed_named = false;
  bool seed_refused = false;
};

LineByLine ReadLines(std::string_view text) {
  LineByLine r;
  std::map<long, std::vector<unsigned>> holds;
  long number = 0;
  // A byte-order mark counts only before the first line; each line is read
  // after an empty one, where a mark of its own is no mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (std::string_view line : Lines(text)) {
    ++number;
    KeyScript one;
    std::string error;
    if (!ParseKeyScript("\n" + std::string(line), one, error)) {
      const std::string prefix = "line 2: ";
      if (error.compare(0, prefix.size(), prefix) != 0) Fail("a line's error does not name line 2", error);
      r.ok = false;
      r.error = "line " + std::to_string(number) + ": " + error.substr(prefix.size());
      return r;
    }
    if (one.holds.size() + one.types.size() + (one.end ? 1 : 0) > 1) Fail("one line gave several events");
    if (!r.seed_named && (one.seed || !one.seed_error.empty())) {
      r.seed_named = true;
      r.seed = one.seed;
      r.seed_refused = !one.seed_error.empty();
    }
    for (const HoldEvent& h : one.holds) {
      holds[h.tick].push_back(h.keys);
      r.last_hold[h.tick] = h.keys;
    }
    for (const TypeEvent& t : one.types) r.presses[t.tick].push_back(t.key);
    if (one.end) r.end = r.end ? std::min(*r.end, *one.end) : *one.end;
  }
  for (const auto& [tick, list] : holds) {
    for (unsigned keys : list) r.holds.push_back({tick, keys});
  }
  for (const auto& [tick, list] : r.presses) {
    for (int key : list) r.types.push_back({tick, key});
  }
  return r;
}

// ScriptedKeys against the lines: at each tick that matters, the arrows of
// the file's last hold on the latest tick at or before it, and the presses
// waiting from their tick on, in order.
void CheckScriptedKeys(const KeyScript& s, const LineByLine& lines) {
  std::vector<long> ticks = {0};
  for (const auto& [tick, keys] : lines.last_hold) {
    if (tick > 0) ticks.push_back(tick - 1);
    ticks.push_back(tick);
  }
  std::vector<long> sorted;
  for (long t : ticks) {
    if (sorted.empty() || sorted.back() < t) sorted.push_back(t);
  }
  ScriptedKeys keys(s);
  static constexpr Arrow kArrows[] = {Arrow::kLeft, Arrow::kUp, Arrow::kRight, Arrow::kDown};
  static constexpr unsigned kBits[] = {kBitLeft, kBitUp, kBitRight, kBitDown};
  for (long t : sorted) {
    unsigned want = 0;
    auto it = lines.last_hold.upper_bound(t);
    if (it != lines.last_hold.begin()) want = std::prev(it)->second;
    for (int a = 0; a < 4; ++a) {
      bool down = keys.KeyDown(kArrows[a], t);
      if (down != ((want & kBits[a]) != 0)) {
        Fail("ScriptedKeys gives the wrong arrows", "tick " + std::to_string(t));
      }
    }
  }
  // Presses: each waits from its tick on, and they come in order.
  for (const TypeEvent& want : lines.types) {
    if (want.tick > 0 && keys.KeyWaiting(want.tick - 1)) Fail("a press waits before its tick");
    if (!keys.KeyWaiting(want.tick)) Fail("a press does not wait at its tick");
    std::optional<int> got = keys.NextPress();
    if (!got || *got != want.key) Fail("presses out of order");
  }
  if (keys.KeyWaiting(lines.types.empty() ? 0 : lines.types.back().tick) || keys.NextPress()) {
    Fail("a press beyond the script's");
  }
  if (lines.end) {
    if (!keys.EndsAfter(*lines.end)) Fail("the run does not end at the end line");
    if (*lines.end > 0 && keys.EndsAfter(*lines.end - 1)) Fail("the run ends before the end line");
  } else if (keys.EndsAfter(0x7fffffffffffffffL)) {
    Fail("the run ends without an end line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  KeyScript script = Stale();
  std::string error;
  bool ok = ParseKeyScript(text, script, error);
  LineByLine lines = ReadLines(text);
  if (ok != lines.ok) {
    Fail(ok ? "accepted a text with a bad line" : "refused a text whose lines are all good", error);
  }
  if (!ok) {
    if (error != lines.error) Fail("the error does not name the first bad line", error + " / " + lines.error);
    return 0;
  }

  CheckAccepted(script);
  if (!SameHolds(script.holds, lines.holds)) Fail("holds differ from the lines' holds");
  if (!SameTypes(script.types, lines.types)) Fail("presses differ from the lines' presses");
  if (script.end != lines.end) Fail("end differs from the earliest end line");
  if (script.seed != lines.seed) Fail("seed differs from the first seed comment");
  if (script.seed_error.empty() == lines.seed_refused) Fail("a refused seed is not the first seed comment's");

  // Fresh struct or stale one: the same script.
  KeyScript fresh;
  if (!ParseKeyScript(text, fresh, error) || !SameScript(fresh, script)) {
    Fail("an earlier script leaks into the next");
  }

  // Written back and read again: the same script.
  std::string written = Write(script);
  KeyScript again = Stale();
  if (!ParseKeyScript(written, again, error)) Fail("refused what it wrote", error);
  if (!SameScript(again, script)) Fail("written back, the script reads differently", written);
  if (Write(again) != written) Fail("writing is not stable", written);

  CheckScriptedKeys(script, lines);
  return 0;
}

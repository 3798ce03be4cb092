/*
 * Turns key script text into tick-sorted hold and type events, an optional end tick, a seed and
 * args, and writes the same line forms back for the recorder. ParseKeyScript cuts the text into
 * lines and the lines into words. It hands comment lines to the seed and args readers and event
 * lines to the tick, keys and key parsers, then sorts both event lists by tick. KeyName and
 * ParseKey read one table and one printable range, so the names the formatter writes are the ones
 * the parser takes. LoadKeyScript adds only the reading of the file and the path in front of an
 * error.
 */
#include "platform/script/key_script.h"

#include <algorithm>
#include <charconv>

#include "platform/file_reading.h"
#include "platform/text/quote.h"
#include "state/io.h"

namespace flipline {

namespace {

struct NamedKey {
  std::string_view name;
  int key;
};

// Keys that are not printable characters; the values are what ReadKey gives.
constexpr NamedKey kNamedKeys[] = {
    {"space", ' '},         {"up", kKeyUp},  {"down", kKeyDown}, {"left", kKeyLeft},  {"right", kKeyRight},
    {"escape", kKeyEscape}, {"enter", '\r'}, {"tab", '\t'},      {"backspace", '\b'},
};

// Splits on spaces and tabs only, a run of them being one break: "3  hold\tLR" gives three words,
// and a line of blanks gives none, so no word is ever empty.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// True only when from_chars takes every character and the value fits T: "12x" and, for a uint32_t,
// "4294967296" both fail, and so does an empty word, which has no digits.
template <typename T>
bool ParseWhole(std::string_view w, T& v) {
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
  return ec == std::errc() && end == w.data() + w.size();
}

// from_chars takes a leading '-' for long but never '+', so "+3" fails as malformed and "-3" fails
// on the sign check.
bool ParseTick(std::string_view w, long& tick) { return ParseWhole(w, tick) && tick >= 0; }

// Letters may come in any order and may repeat ("LL" is just left); "-" must stand alone, so "L-"
// fails.
bool ParseKeys(std::string_view w, unsigned& keys) {
  keys = 0;
  if (w == "-") return true;
  for (char c : w) {
    switch (c) {
      case 'L': keys |= kBitLeft; break;
      case 'U': keys |= kBitUp; break;
      case 'R': keys |= kBitRight; break;
      case 'D': keys |= kBitDown; break;
      default: return false;
    }
  }
  return true;
}

// Names are tried before single characters. ' ' is reachable only as "space", since Words never
// yields a word holding a blank.
bool ParseKey(std::string_view w, int& key) {
  for (const NamedKey& k : kNamedKeys) {
    if (w == k.name) {
      key = k.key;
      return true;
    }
  }
  if (w.size() == 1 && w[0] > ' ' && w[0] < 0x7F) {
    key = w[0];
    return true;
  }
  return false;
}

// A word that is written as a whole number, whether or not it fits a type.
bool LooksLikeANumber(std::string_view w) {
  // Only an optional sign followed by digits: "-5" and "+7" count, "-" alone and "4x" do not. So
  // "# seed -1" becomes a refused seed rather than an ignored comment.
  if (!w.empty() && (w.front() == '-' || w.front() == '+')) w.remove_prefix(1);
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "# seed 42": the seed comment that a recording starts with. A number that
// is no seed is kept as an error rather than passed over: the script was
// meant to name a seed, and playing another one would show another game.
// True when the line was a seed comment (read or refused).
bool ReadSeedComment(std::string_view line, long line_no, KeyScript& out) {
  auto words = Words(line);
  // Exactly three words, with "#" standing alone: "#seed 42" and "# seed of the boss" are plain
  // comments.
  if (words.size() != 3 || words[0] != "#" || words[1] != "seed" || !LooksLikeANumber(words[2])) return false;
  std::uint32_t v = 0;
  // A number too big for 32 bits, or a negative one, leaves seed empty and sets seed_error
  // instead.
  if (ParseWhole(words[2], v)) {
    out.seed = v;
  } else {
    out.seed_error = "line " + std::to_string(line_no) + ": the seed " + Quoted(words[2]) +
                     " is out of range: a seed is a whole number from 0 to 4294967295";
  }
  // True in both cases, so the caller stops looking and no later seed line can replace a refused
  // one.
  return true;
}

// "# args: --set Win=5": the options a script is to be played with.
bool ReadArgsComment(std::string_view line, std::vector<std::string>& args) {
  auto words = Words(line);
  // "# args:" with nothing after it still counts as the args line, with an empty list.
  if (words.size() < 2 || words[0] != "#" || words[1] != "args:") return false;
  args.assign(words.begin() + 2, words.end());
  return true;
}

}  // namespace

bool ParseKeyScript(std::string_view text, KeyScript& out, std::string& error) {
  // Cleared first, so nothing from an earlier parse stays; on a failure, out keeps the events of
  // the lines before the bad one.
  out = {};
  // A byte-order mark that an editor put before the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  long line_no = 0;
  bool have_args = false;
  bool have_seed = false;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // With no newline left the rest is taken whole, so a last line without one is still read.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    // Blank and comment lines are counted too, so a line number in an error matches what an editor
    // shows.
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto words = Words(line);
    if (words.empty()) continue;
    // Any first word that starts with '#' makes a comment line ("#note" too); only the exact seed
    // and args forms are read from it.
    if (words[0].front() == '#') {
      if (!have_seed) have_seed = ReadSeedComment(line, line_no, out);
      if (!have_args && ReadArgsComment(line, out.args)) {
        have_args = true;
        // Kept so that StartOfScript can name this line when one of its options is refused.
        out.args_line = line_no;
      }
      continue;
    }
    auto fail = [&](std::string_view why) {
      error = "line " + std::to_string(line_no) + ": " + std::string(why) + ": " + Quoted(line);
      return false;
    };
    long tick = 0;
    // The tick is checked before the event word, so "x hold L" fails as a bad tick.
    if (!ParseTick(words[0], tick)) return fail("bad tick");
    if (words.size() == 2 && words[1] == "end") {
      // Of several end lines the smallest tick wins, whatever their order: "50 end" and "30 end"
      // give 30.
      out.end = out.end ? std::min(*out.end, tick) : tick;
      continue;
    }
    // "5 hold" and "5 type a b" fail here.
    if (words.size() != 3) {
      return fail("expected '<tick> hold <keys>', '<tick> type <key>' or '<tick> end'");
    }
    if (words[1] == "hold") {
      unsigned keys = 0;
      if (!ParseKeys(words[2], keys)) return fail("keys are letters of LRUD, or -");
      out.holds.push_back({tick, keys});
    } else if (words[1] == "type") {
      int key = 0;
      if (!ParseKey(words[2], key)) {
        return fail("key is 'space', one printable character or a key name (up, enter, ...)");
      }
      out.types.push_back({tick, key});
    } else {
      return fail("unknown event");
    }
  }
  // Lines need not be in tick order. A stable sort keeps file order among equal ticks, so on one
  // tick the later hold is applied last and wins, and presses are read in file order.
  std::stable_sort(out.holds.begin(), out.holds.end(),
                   [](const HoldEvent& a, const HoldEvent& b) { return a.tick < b.tick; });
  std::stable_sort(out.types.begin(), out.types.end(),
                   [](const TypeEvent& a, const TypeEvent& b) { return a.tick < b.tick; });
  return true;
}

bool LoadKeyScript(const std::string& path, KeyScript& out, std::string& error) {
  std::string text, why;
  if (ReadTextFile(path, kMostKeyScriptBytes, "recording", text, why) != FileRead::kRead) {
    error = "cannot read the key script " + Quoted(path) + ": " + why;
    return false;
  }
  if (!ParseKeyScript(text, out, error)) {
    error = Quoted(path) + ": " + error;
    return false;
  }
  return true;
}

// Letters come in the order L R U D rather than by bit value. ParseKeys takes any order, so keys 5
// (left 1 + right 4) gives "LR" and reads back as 5.
std::string FormatHold(long tick, unsigned keys) {
  std::string s = std::to_string(tick) + " hold ";
  if (keys == 0) return s + "-";
  if (keys & kBitLeft) s += 'L';
  if (keys & kBitRight) s += 'R';
  if (keys & kBitUp) s += 'U';
  if (keys & kBitDown) s += 'D';
  return s;
}

// Needs a key with a name: with an empty name the line has only two words and the parser refuses
// it, which is why KeyRecorder::Type checks KeyName first.
std::string FormatType(long tick, int key) { return std::to_string(tick) + " type " + KeyName(key); }

std::string FormatEnd(long tick) { return std::to_string(tick) + " end"; }

std::string FormatSeed(std::uint32_t seed) { return "# seed " + std::to_string(seed); }

// The table is checked before the printable range, so ' ' is named "space" and '\r' "enter";
// anything outside both gives empty.
std::string KeyName(int key) {
  for (const NamedKey& k : kNamedKeys) {
    if (key == k.key) return std::string(k.name);
  }
  if (key > ' ' && key < 0x7F) return std::string(1, static_cast<char>(key));
  return {};
}

}  // namespace flipline

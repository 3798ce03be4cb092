/*
 * Parses the text of a key script into hold and type events and writes single events back in the
 * same line form. ParseKeyScript cuts the text into lines and each line into words, skips blank
 * lines and lines whose first word starts with '#', and requires every other line to be exactly a
 * tick, the word hold or type, and its argument. The first bad line ends the parse, with an error
 * naming its number and text. Both event lists are then stable-sorted by tick, so events on one
 * tick keep the order of the file.
 */
#include "platform/headless/key_script.h"

#include <algorithm>
#include <charconv>

namespace flipline {

namespace {

// Splits only on runs of spaces and tabs, so leading and trailing blanks give no empty words: "
// 5\thold LR " yields "5", "hold", "LR".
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

bool ParseTick(std::string_view w, long& tick) {
  auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), tick);
  // from_chars must take the whole word, so "12x" fails; a value too large for long fails through
  // ec, and "-3" parses but is refused by the sign check.
  return ec == std::errc() && end == w.data() + w.size() && tick >= 0;
}

bool ParseKeys(std::string_view w, unsigned& keys) {
  keys = 0;
  // "-" means no arrow; letters may come in any order and repeat, so "RL" and "LLR" give the same
  // bits as "LR".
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

bool ParseKey(std::string_view w, int& key) {
  if (w == "space") {
    key = ' ';
    return true;
  }
  // Any one character from '!' to '~', digits included; a space must be spelled "space" because
  // Words would drop it.
  if (w.size() == 1 && w[0] > ' ' && w[0] < 0x7F) {
    key = w[0];
    return true;
  }
  return false;
}

}  // namespace

bool ParseKeyScript(std::string_view text, KeyScript& out, std::string& error) {
  out = {};
  long line_no = 0;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline takes the rest of the text, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    ++line_no;
    // Lines ending in CRLF lose the '\r', so it is neither a word nor part of the error text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto words = Words(line);
    // front() needs no check because Words never yields an empty word; only a leading '#' marks a
    // comment, so "5 # x" is three words and fails as an unknown event.
    if (words.empty() || words[0].front() == '#') continue;
    auto fail = [&](std::string_view why) {
      error = "line " + std::to_string(line_no) + ": " + std::string(why) + ": " + std::string(line);
      return false;
    };
    long tick = 0;
    if (words.size() != 3) return fail("expected '<tick> hold <keys>' or '<tick> type <key>'");
    if (!ParseTick(words[0], tick)) return fail("bad tick");
    if (words[1] == "hold") {
      unsigned keys = 0;
      if (!ParseKeys(words[2], keys)) return fail("keys are letters of LRUD, or -");
      out.holds.push_back({tick, keys});
    } else if (words[1] == "type") {
      int key = 0;
      if (!ParseKey(words[2], key)) return fail("key is 'space' or one printable character");
      out.types.push_back({tick, key});
    } else {
      return fail("unknown event");
    }
  }
  // Stable sorting keeps the file order among events of one tick, which lets the later hold line
  // on that tick win.
  std::stable_sort(out.holds.begin(), out.holds.end(),
                   [](const HoldEvent& a, const HoldEvent& b) { return a.tick < b.tick; });
  std::stable_sort(out.types.begin(), out.types.end(),
                   [](const TypeEvent& a, const TypeEvent& b) { return a.tick < b.tick; });
  return true;
}

std::string FormatHold(long tick, unsigned keys) {
  std::string s = std::to_string(tick) + " hold ";
  // No keys is written as "-", the one form ParseKeys accepts for an empty set.
  if (keys == 0) return s + "-";
  // Letters come out in the order L R U D; the parser accepts any order, so the line still reads
  // back to the same bits.
  if (keys & kBitLeft) s += 'L';
  if (keys & kBitRight) s += 'R';
  if (keys & kBitUp) s += 'U';
  if (keys & kBitDown) s += 'D';
  return s;
}

std::string FormatType(long tick, int key) {
  std::string s = std::to_string(tick) + " type ";
  if (key == ' ') return s + "space";
  // key is written as one character: FormatType(3, 'a') gives "3 type a".
  return s + static_cast<char>(key);
}

}  // namespace flipline

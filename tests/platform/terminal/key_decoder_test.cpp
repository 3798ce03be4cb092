/*
 * Tests for KeyDecoder, which turns raw terminal bytes into KeyEvents: key presses, repeats and
 * releases, plus replies the terminal sends back. One shared table of cases is decoded three ways.
 * It is decoded whole, split into two reads at every point, and fed one byte at a time, so a
 * sequence cut between Feed calls must be held and finished later. Flush ends whatever is still
 * held. Separate tests show that a lone Escape stays pending until more bytes come, and that in
 * GBK mode multi-byte characters are skipped whole.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/io.h"

namespace flipline {

// Defined in flipline, beside KeyEvent, so gtest finds it by argument-dependent lookup and prints
// a failing event field by field rather than as raw bytes.
void PrintTo(const KeyEvent& e, std::ostream* os) {
  *os << "{type " << int(e.type) << " key " << e.key << " a " << e.a << " b " << e.b << "}";
}

namespace {

KeyEvent Press(int key) { return {KeyEvent::kPress, key}; }
KeyEvent Repeat(int key) { return {KeyEvent::kRepeat, key}; }
KeyEvent Release(int key) { return {KeyEvent::kRelease, key}; }
// A reply has key 0; a and b carry the numbers it reports. For example, the cursor report
// "\x1b[1;3R" gives a=1 and b=3, and the flags answer "\x1b[?3u" gives a=3.
KeyEvent Reply(KeyEvent::Type t, int a = 0, int b = 0) { return {t, 0, a, b}; }

// Each call builds a fresh decoder, so no case sees bytes held from another. The gbk flag goes
// straight to the constructor.
std::vector<KeyEvent> Decode(const std::string& bytes, bool flush = true, bool gbk = false) {
  KeyDecoder d(gbk);
  std::vector<KeyEvent> out;
  d.Feed(bytes, out);
  // Without this flush, a trailing Escape would give no event, since the decoder cannot yet tell a
  // lone Escape from the start of a sequence.
  if (flush) d.Flush(out);
  return out;
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> events;
};

// A function-local static, built on first use and shared by both table-driven tests.
const std::vector<Case>& Cases() {
  static const std::vector<Case> kCases = {
      {"letters, digits, space", "yn 5", {Press('y'), Press('n'), Press(' '), Press('5')}},
      {"enter, tab, backspace", "\r\n\t\x7f\x08", {Press('\r'), Press('\r'), Press('\t'), Press('\b'), Press('\b')}},
      {"arrows, CSI form",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {Press(kKeyUp), Press(kKeyDown), Press(kKeyRight), Press(kKeyLeft)}},
      {"arrows, SS3 form",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {Press(kKeyUp), Press(kKeyDown), Press(kKeyRight), Press(kKeyLeft)}},
      {"arrow with Shift or Ctrl is still the arrow", "\x1b[1;2A\x1b[1;5D", {Press(kKeyUp), Press(kKeyLeft)}},
      {"kitty press, repeat, release",
       "\x1b[1;1:1A\x1b[1;1:2A\x1b[1;1:3A",
       {Press(kKeyUp), Repeat(kKeyUp), Release(kKeyUp)}},
      {"kitty release with a modifier held", "\x1b[1;5:3C", {Release(kKeyRight)}},
      {"kitty keypad arrows", "\x1b[57419u\x1b[57420;1:3u", {Press(kKeyUp), Release(kKeyDown)}},
      {"kitty text keys",
       "\x1b[121u\x1b[110;1:2u\x1b[97;2u\x1b[32u",
       {Press('y'), Repeat('n'), Press('A'), Press(' ')}},
      {"kitty Escape, Enter, Tab, Backspace",
       "\x1b[27u\x1b[13u\x1b[9u\x1b[127u",
       {Press(kKeyEscape), Press('\r'), Press('\t'), Press('\b')}},
      {"kitty Ctrl-C and Ctrl-Z are the interrupt and the suspend",
       "\x1b[99;5u\x1b[122;5u",
       {Reply(KeyEvent::kInterrupt), Reply(KeyEvent::kSuspend)}},
      {"kitty release of Ctrl-C is nothing", "\x1b[99;5:3u", {}},
      {"kitty Ctrl or Alt with another key is no key", "\x1b[97;5u\x1b[121;3u", {}},
      {"the interrupt and suspend bytes", "\x03\x1a", {Reply(KeyEvent::kInterrupt), Reply(KeyEvent::kSuspend)}},
      {"flags answer", "\x1b[?3u", {Reply(KeyEvent::kKeyboardFlags, 3)}},
      {"device attributes", "\x1b[?62;22c", {Reply(KeyEvent::kDeviceAttributes)}},
      {"cursor position report", "\x1b[1;3R", {Reply(KeyEvent::kCursorReport, 1, 3)}},
      {"mode report", "\x1b[?2026;2$y", {Reply(KeyEvent::kModeReport, 2026, 2)}},
      {"function keys and Home are skipped whole", "\x1b[15~\x1b[1;5H\x1bOQ\x1b[H\x1b[200~q", {Press('q')}},
      {"F1 in the forms of xterm, kitty, rxvt and the Linux console",
       "\x1bOP\x1b[P\x1b[1;2P\x1b[11~\x1b[[A\x1b[1;1:3P",
       {Press(kKeyF1), Press(kKeyF1), Press(kKeyF1), Press(kKeyF1), Press(kKeyF1), Release(kKeyF1)}},
      {"the Linux console's F2 is no key, nor its letter", "\x1b[[Bz", {Press('z')}},
      {"mouse report skipped whole", "\x1b[<0;12;7Mz", {Press('z')}},
      {"Alt with a letter is neither Escape nor the letter", "\x1bxy", {Press('y')}},
      {"lone Escape at the end", "a\x1b", {Press('a'), Press(kKeyEscape)}},
      {"Escape twice", "\x1b\x1b[A", {Press(kKeyEscape), Press(kKeyUp)}},
      {"a sequence broken by Escape starts afresh", "\x1b[1;\x1b[B", {Press(kKeyDown)}},
      {"a sequence broken by a control byte drops what came", "\x1b[12\rk", {Press('\r'), Press('k')}},
      {"an overlong sequence is skipped whole, digits and all", "\x1b[" + std::string(200, '1') + "Ax", {Press('x')}},
      {"UTF-8 characters are no keys", "é血😀y", {Press('y')}},
      {"an unfinished sequence is dropped at the flush", "\x1b[1;", {}},
  };
  return kCases;
}

TEST(KeyDecoder, DecodesEachForm) {
  for (const Case& c : Cases()) EXPECT_EQ(Decode(c.bytes), c.events) << c.name;
}

// Bytes come in whatever pieces the terminal sends them: every split into
// two reads, and one byte at a time, gives the events of the whole.
TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeTheSame) {
  for (const Case& c : Cases()) {
    // The cut runs from 0 through size inclusive, so a read with an empty first part and one with
    // an empty second part are both tried.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      // A new decoder for each cut keeps a partial sequence from one split out of the next.
      KeyDecoder d;
      std::vector<KeyEvent> out;
      d.Feed(c.bytes.substr(0, cut), out);
      d.Feed(c.bytes.substr(cut), out);
      d.Flush(out);
      EXPECT_EQ(out, c.events) << c.name << " cut at " << cut;
    }
    KeyDecoder d;
    std::vector<KeyEvent> out;
    // Every byte arrives in its own Feed, the worst case for holding partial sequences.
    for (char b : c.bytes) d.Feed(std::string(1, b), out);
    d.Flush(out);
    EXPECT_EQ(out, c.events) << c.name << " byte by byte";
  }
}

TEST(KeyDecoder, AnEscapeWaitsForWhatFollowsUntilTheFlush) {
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  // The Escape is held, not yet a key: Pending stays true after "[" and turns false only when "A"
  // completes the arrow.
  EXPECT_TRUE(d.Pending());
  d.Feed("[", out);
  EXPECT_TRUE(d.Pending());
  d.Feed("A", out);
  EXPECT_FALSE(d.Pending());
  EXPECT_EQ(out, std::vector<KeyEvent>{Press(kKeyUp)});
}

// Decode is given true for gbk. The plain letters between the characters must still come through,
// which shows the decoder finds its place again after each skipped character.
TEST(KeyDecoder, SkipsGbkCharactersWhole) {
  // 血 is D1 AA in GBK, a four-byte GB18030 form follows; the trail bytes
  // AA and 0x41-like bytes must not come out as keys.
  EXPECT_EQ(Decode("\xD1\xAA"
                   "a"
                   "\x81\x30\x81\x30"
                   "b"
                   "\xB0\x41"
                   "c",
                   true, true),
            (std::vector<KeyEvent>{Press('a'), Press('b'), Press('c')}));
}

}  // namespace
}  // namespace flipline

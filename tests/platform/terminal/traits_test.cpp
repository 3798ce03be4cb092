#include "platform/terminal/traits.h"

#include <gtest/gtest.h>

#include "fake_port.h"
#include "vt_model.h"

namespace flipline {
namespace {

using testing::FakePort;
using testing::VtModel;

constexpr const char* kDa = "\x1b[?62;22c";

struct Answer {
  const char* name;
  std::string replies;  // before the device attributes
  bool kitty, sync, hidden;
};

TEST(ProbeReader, ReadsWhatTheTerminalAnswered) {
  const Answer cases[] = {
      {"nothing but the attributes", "", false, false, false},
      {"kitty flags", "\x1b[?0u", true, false, false},
      {"kitty flags already pushed by someone", "\x1b[?5u", true, false, false},
      {"sync set", "\x1b[?2026;1$y", false, true, false},
      {"sync reset", "\x1b[?2026;2$y", false, true, false},
      {"sync not recognised", "\x1b[?2026;0$y", false, false, false},
      {"sync permanently off", "\x1b[?2026;4$y", false, false, false},
      {"cursor was hidden", "\x1b[?25;2$y", false, false, true},
      {"cursor was shown", "\x1b[?25;1$y", false, false, false},
  };
  for (const Answer& a : cases) {
    TextEncoder enc;
    ProbeReader reader(enc);
    KeyDecoder d;
    std::vector<KeyEvent> events;
    d.Feed(a.replies + kDa + "\x1b[?1u", events);  // a flags answer after them no longer counts
    for (const KeyEvent& e : events) EXPECT_TRUE(reader.Take(e)) << a.name;
    EXPECT_TRUE(reader.Done()) << a.name;
    EXPECT_EQ(reader.traits().kitty_keyboard, a.kitty) << a.name;
    EXPECT_EQ(reader.traits().sync_output, a.sync) << a.name;
    EXPECT_EQ(reader.traits().cursor_hidden, a.hidden) << a.name;
  }
}

// The query prints each probe glyph at the top left and asks where the cursor
// went; a model terminal answers, and the widths come out as it draws them.
TEST(ProbeTerminal, MeasuresEachGlyphFamilyAsTheTerminalDrawsIt) {
  for (int ambiguous : {1, 2}) {
    TextEncoder enc;
    auto width = [&](char32_t ch) { return ch >= 0x3000 ? 2 : ambiguous; };
    VtModel vt(40, 80, width);
    std::string query = ProbeQuery(enc);
    // The model knows no mode queries and no attributes: strip those and
    // let it answer the position reports.
    std::string probes = query.substr(query.find("\x1b[H"));
    probes = probes.substr(0, probes.rfind("\x1b[c"));
    vt.Feed(probes);
    ASSERT_TRUE(vt.problems().empty()) << vt.problems().front();
    FakePort port;
    // The answers come in three reads: split in the middle of one answer,
    // and with a key typed between two of them.
    std::string replies = std::string("\x1b[?0u") + vt.replies() + kDa;
    std::size_t between = replies.find('\x1b', replies.size() / 2);
    port.Input(5, replies.substr(0, between) + "y");
    port.Input(7, replies.substr(between, 3));
    port.Input(9, replies.substr(between + 3));
    std::vector<KeyEvent> early;
    TerminalTraits t = ProbeTerminal(port, enc, 700, early, false);
    EXPECT_TRUE(t.answered);
    EXPECT_TRUE(t.kitty_keyboard);
    for (const GlyphFamily& f : GlyphFamilies()) {
      EXPECT_EQ(t.widths.Of(f.probe), width(f.probe)) << ambiguous << " " << static_cast<std::uint32_t>(f.probe);
    }
    EXPECT_EQ(t.widths.Of(U'╯'), ambiguous) << "a glyph of a measured family";
    EXPECT_EQ(t.widths.Of(U'♪' + 0x1000), 0) << "a glyph of no family";
    EXPECT_EQ(early, (std::vector<KeyEvent>{{KeyEvent::kPress, 'y'}}));
    EXPECT_EQ(port.now, 9) << "no waiting once the attributes came";
  }
}

TEST(ProbeTerminal, GivesUpAfterTheTimeOutWithNothingKnown) {
  FakePort port;
  TextEncoder enc;
  std::vector<KeyEvent> early;
  TerminalTraits t = ProbeTerminal(port, enc, 700, early, false);
  EXPECT_FALSE(t.answered);
  EXPECT_FALSE(t.kitty_keyboard);
  EXPECT_FALSE(t.widths.Any());
  EXPECT_EQ(port.now, 700);
}

TEST(ProbeQuery, AsksTheCursorModeBeforeHidingItAndTheAttributesLast) {
  TextEncoder enc;
  std::string q = ProbeQuery(enc);
  EXPECT_TRUE(q.starts_with("\x1b[?1049h")) << "the probe glyphs would land on the shell's screen";
  EXPECT_LT(q.find("\x1b[?25$p"), q.find("\x1b[?25l"));
  EXPECT_LT(q.find("\x1b[?u"), q.find("\x1b[c"));
  EXPECT_TRUE(q.ends_with("\x1b[c"));
  // A code page that lacks the arrows and the box drawing.
  struct Lacking : GlyphConverter {
    std::string Convert(char32_t ch) override {
      return (ch >= 0x2190 && ch <= 0x21FF) || (ch >= 0x2500 && ch <= 0x257F) ? "" : "#";
    }
  } lacking;
  TextEncoder gbk(TextEncoder::Charset::kGbk, &lacking);
  std::string g = ProbeQuery(gbk);
  EXPECT_EQ(g.find('?', g.find("\x1b[H")), std::string::npos) << "no glyph the code page lacks";
  std::size_t asked = 0;
  for (std::size_t at = g.find("\x1b[6n"); at != std::string::npos; at = g.find("\x1b[6n", at + 1)) ++asked;
  EXPECT_EQ(asked, GlyphFamilies().size() - 2) << "every other family measured";
}

TEST(Sequences, TakeAndGiveBackMatch) {
  TerminalTraits kitty;
  kitty.kitty_keyboard = true;
  TerminalTraits plain;
  TerminalTraits hidden;
  hidden.cursor_hidden = true;
  TerminalTraits sync;
  sync.sync_output = true;
  EXPECT_EQ(TakeSequence(kitty), "\x1b[?25l\x1b[>3u");
  EXPECT_EQ(TakeSequence(plain), "\x1b[?25l");
  EXPECT_EQ(ResumeSequence(kitty), "\x1b[?1049h\x1b[?25l\x1b[>3u");
  EXPECT_EQ(GiveBackSequence(kitty), "\x1b[<u\x1b[0m\x1b[37;1H\r\n\x1b[?1049l\x1b[0m\x1b[?25h");
  EXPECT_EQ(GiveBackSequence(plain), "\x1b[0m\x1b[37;1H\r\n\x1b[?1049l\x1b[0m\x1b[?25h");
  EXPECT_EQ(GiveBackSequence(hidden), "\x1b[0m\x1b[37;1H\r\n\x1b[?1049l\x1b[0m");
  // A synchronized update a cut frame left open is ended first.
  EXPECT_EQ(GiveBackSequence(sync), "\x1b[?2026l\x1b[0m\x1b[37;1H\r\n\x1b[?1049l\x1b[0m\x1b[?25h");
  // The terminal's title pushed on the way in, after a suspend too, and
  // popped on the way out.
  TerminalTraits titled = kitty;
  titled.title = true;
  EXPECT_EQ(TakeSequence(titled), "\x1b[?25l\x1b[>3u\x1b[22;0t");
  EXPECT_EQ(ResumeSequence(titled), "\x1b[?1049h\x1b[?25l\x1b[>3u\x1b[22;0t");
  EXPECT_EQ(GiveBackSequence(titled), "\x1b[<u\x1b[23;0t\x1b[0m\x1b[37;1H\r\n\x1b[?1049l\x1b[0m\x1b[?25h");
}

// What the shell had on its screen comes back cell for cell, its cursor
// where it was and no colour in force, after a game that painted the whole
// screen yellow (the victory's colours): straight through, and through a
// suspend whose shell printed lines of its own meanwhile.
TEST(Sequences, TheShellsScreenComesBackAsItWas) {
  TextEncoder enc;
  TerminalTraits t;
  t.answered = true;
  std::string yellow_frame = "\x1b[30;43m\x1b[H\x1b[2J\x1b[16;12HYOU WIN !\x1b[37;60H#";
  const std::string shell = "$ ls\r\nnotes.txt  src\r\n$ flipline\r\n";
  for (bool suspended : {false, true}) {
    SCOPED_TRACE(suspended ? "suspended and resumed" : "straight through");
    VtModel vt(45, 80, [](char32_t) { return 1; });
    vt.Feed(shell);
    vt.Feed(ProbeQuery(enc));
    vt.Feed(TakeSequence(t) + yellow_frame);
    std::string lines_after = "flipline: won in wave 7 of 7\r\n";
    if (suspended) {
      vt.Feed(GiveBackSequence(t));
      EXPECT_FALSE(vt.alternate());
      vt.Feed("[1]+  Stopped\r\n$ fg\r\n");
      vt.Feed(ResumeSequence(t) + yellow_frame);
      EXPECT_TRUE(vt.alternate());
      EXPECT_FALSE(vt.cursor_visible());
      lines_after = "[1]+  Stopped\r\n$ fg\r\n" + lines_after;
    }
    vt.Feed(GiveBackSequence(t) + "flipline: won in wave 7 of 7\r\n");
    ASSERT_TRUE(vt.problems().empty()) << vt.problems().front();
    EXPECT_FALSE(vt.alternate());
    EXPECT_TRUE(vt.cursor_visible());
    EXPECT_EQ(vt.fg(), -1);
    EXPECT_EQ(vt.bg(), -1);
    // The model's screen as text, row by row, and the cells' colours.
    std::string want = shell + lines_after;
    std::string got;
    for (int r = 0; r < 45; ++r) {
      std::string row;
      for (int c = 0; c < 80; ++c) {
        row += static_cast<char>(vt.At(r, c).ch);
        ASSERT_EQ(vt.At(r, c).bg, -1) << "a coloured cell left at " << r << "," << c;
      }
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty()) got += row + "\r\n";
    }
    EXPECT_EQ(got, want);
    int lines = 0;
    for (std::size_t at = want.find('\n'); at != std::string::npos; at = want.find('\n', at + 1)) ++lines;
    EXPECT_EQ(vt.row(), lines) << "the cursor is not below the shell's last line";
    EXPECT_EQ(vt.col(), 0);
  }
}

// Keys typed while the terminal is being asked are kept for the game, but
// no more of them than the keyboard would keep: a flood at start-up costs no
// memory beyond that.
TEST(ProbeTerminal, KeepsOnlyTheLastKeysTypedWhileItAsks) {
  FakePort port;
  TextEncoder enc;
  port.Input(10, std::string(200000, 'a'));
  port.Input(15, std::string(kMostEarlyKeys, 'b'));
  port.Input(20, kDa);
  std::vector<KeyEvent> early;
  TerminalTraits t = ProbeTerminal(port, enc, 700, early, false);
  EXPECT_TRUE(t.answered);
  ASSERT_EQ(early.size(), kMostEarlyKeys);
  int others = 0;
  for (const KeyEvent& e : early) others += e.key != 'b';
  EXPECT_EQ(others, 0) << "the last keys typed are the ones kept";
}

}  // namespace
}  // namespace flipline

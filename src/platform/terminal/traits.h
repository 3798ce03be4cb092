// What this terminal can do, found out at start-up by asking it, and the
// byte sequences that take it over for the game and give it back.
#pragma once
#include <string>
#include <vector>

#include "platform/live/glyphs.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_port.h"

namespace flipline {

struct TerminalTraits {
  bool answered = false;        // the device attributes came back
  bool kitty_keyboard = false;  // the keyboard flags query came back before them
  bool sync_output = false;     // synchronized output (DEC mode 2026) is known
  bool cursor_hidden = false;   // the cursor was hidden before we started
  // The terminal takes a title and keeps a stack of them: told by TERM
  // (TakesTitle), not asked.
  bool title = false;
  GlyphWidths widths;  // the glyph families whose width was measured
};

// The questions, in one write after entering the alternate screen (once,
// before the questions: their probe glyphs go there too): the
// kitty keyboard flags, the modes 2026 and 25, one probe glyph per family
// at the top left each followed by a cursor position report, and last the
// primary device attributes, which every terminal answers and answers after
// everything asked before.
std::string ProbeQuery(TextEncoder& encoder);

// As many as the keyboard's queue of presses keeps.
constexpr std::size_t kMostEarlyKeys = 1024;

// Reads the answers to ProbeQuery as the decoder hands them over.
class ProbeReader {
 public:
  explicit ProbeReader(TextEncoder& encoder);
  // Takes an event; false when it is no answer (a key typed meanwhile).
  bool Take(const KeyEvent& e);
  bool Done() const { return traits_.answered; }
  const TerminalTraits& traits() const { return traits_; }

 private:
  std::vector<char32_t> probes_;  // in the order of their reports
  std::size_t next_report_ = 0;
  TerminalTraits traits_;
};

// Asks the terminal and waits for its answers up to timeout_ms. Keys typed
// meanwhile go to early_keys, the last kMostEarlyKeys of them.
TerminalTraits ProbeTerminal(TerminalPort& port, TextEncoder& encoder, int timeout_ms,
                             std::vector<KeyEvent>& early_keys, bool gbk_input);

// Hides the cursor and, where the terminal has them, pushes the kitty
// keyboard flags 1 (disambiguate) and 2 (report press, repeat and release)
// and the terminal's title. Written on the alternate screen the questions
// entered.
std::string TakeSequence(const TerminalTraits& t);
// After a suspend: the alternate screen entered again, then TakeSequence.
std::string ResumeSequence(const TerminalTraits& t);
// Undoes them both: the keyboard flags and the title popped, every colour
// and attribute reset, the cursor below the playfield (where a terminal
// without an alternate screen keeps it), the shell's screen and cursor
// back, the cursor shown. Every way out writes it (Tty: the end, a suspend,
// a crash), so none leaves the game's title behind.
std::string GiveBackSequence(const TerminalTraits& t);

// One line of what was found, for the trace file: "# terminal ...".
std::string DescribeTraits(const TerminalTraits& t);

}  // namespace flipline

// Every escape sequence the terminal adapter writes, by name: those that take
// the terminal over and give it back, the start-up questions, and the cursor
// moves and colours of a frame. A sequence that depends on the size of the
// playfield is built from kScreenRows.
#pragma once
#include <string>
#include <string_view>

namespace flipline {

// CAN: ends any escape sequence that a frame cut short or a crash left open.
constexpr std::string_view kCancel = "\x18";

// The game plays on the alternate screen, so that the shell's screen comes
// back as it was.
constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
// Every colour and attribute back to the terminal's own.
constexpr std::string_view kResetAttributes = "\x1b[0m";
// Synchronized output (DEC mode 2026): the terminal shows a frame whole.
constexpr std::string_view kBeginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view kEndSynchronizedUpdate = "\x1b[?2026l";
// The kitty keyboard flags 1 (disambiguate) and 2 (report press, repeat and
// release) pushed, and popped again.
constexpr std::string_view kPushKeyboardFlags = "\x1b[>3u";
constexpr std::string_view kPopKeyboardFlags = "\x1b[<u";
// The terminal's title saved on xterm's title stack, and the saved one
// restored: the game's title is the terminal's only while the game has it.
constexpr std::string_view kPushTitle = "\x1b[22;0t";
constexpr std::string_view kPopTitle = "\x1b[23;0t";

// The start-up questions.
constexpr std::string_view kAskKeyboardFlags = "\x1b[?u";
constexpr int kSynchronizedOutputMode = 2026;
constexpr std::string_view kAskSynchronizedOutput = "\x1b[?2026$p";
constexpr int kCursorMode = 25;
constexpr std::string_view kAskCursorMode = "\x1b[?25$p";
constexpr std::string_view kAskCursorPosition = "\x1b[6n";
// The primary device attributes, which every terminal answers.
constexpr std::string_view kAskDeviceAttributes = "\x1b[c";

// The cursor to the top left cell.
constexpr std::string_view kCursorHome = "\x1b[H";
// Colours reset, the cursor at the top left and the screen erased: where a
// full redraw starts, and the message of a terminal too small.
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";

// The cursor moves of a frame, shortest form: rows and columns count from
// 0, a move of one cell leaves its count out.
std::string CursorUp(int rows);
std::string CursorDown(int rows);
std::string CursorForward(int cols);
std::string CursorBack(int cols);
std::string CursorToRow(int row);
std::string CursorToColumn(int col);
std::string CursorTo(int row, int col);

// Colours by their ANSI codes (30..37 and 90..97 foreground, 40..47 and
// 100..107 background): both, every other attribute reset first; one of
// them; both, the rest kept.
std::string ResetAndSetColors(int fg, int bg);
std::string SetColor(int code);
std::string SetColors(int fg, int bg);

// What gives the shell its screen back: colours reset before the line feed,
// which may scroll in a line of the colour in force; the cursor under the
// playfield's last row (where a terminal without an alternate screen keeps
// it); the shell's screen; colours reset again, as the shell's cursor comes
// back with the attributes saved along with it.
std::string ShellScreenBack();

}  // namespace flipline

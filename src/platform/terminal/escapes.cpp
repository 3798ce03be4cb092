/*
 * Builds the escape sequences that take numbers, turning the game's 0-based rows and columns into
 * the terminal's 1-based ones and leaving out a count of 1.
 */
#include "platform/terminal/escapes.h"

#include <cstdio>

#include "screen/screen.h"

namespace flipline {

namespace {

// CSI n final, with n left out where it is 1.
std::string Csi(int n, char final) {
  // 24 bytes hold ESC, '[', an int of up to 11 characters, the final and the NUL.
  char buf[24];
  // CursorUp(1) gives "\x1b[A", CursorUp(3) gives "\x1b[3A".
  if (n == 1) {
    std::snprintf(buf, sizeof buf, "\x1b[%c", final);
  } else {
    std::snprintf(buf, sizeof buf, "\x1b[%d%c", n, final);
  }
  return buf;
}

}  // namespace

std::string CursorUp(int rows) { return Csi(rows, 'A'); }
std::string CursorDown(int rows) { return Csi(rows, 'B'); }
std::string CursorForward(int cols) { return Csi(cols, 'C'); }
std::string CursorBack(int cols) { return Csi(cols, 'D'); }
// Row 0 becomes 1 and is then left out: CursorToRow(0) is "\x1b[d".
std::string CursorToRow(int row) { return Csi(row + 1, 'd'); }
std::string CursorToColumn(int col) { return Csi(col + 1, 'G'); }

std::string CursorTo(int row, int col) {
  char buf[32];
  // CursorTo(4, 0) gives "\x1b[5H", CursorTo(4, 2) gives "\x1b[5;3H".
  if (col == 0 && row == 0) return std::string(kCursorHome);
  if (col == 0) {
    std::snprintf(buf, sizeof buf, "\x1b[%dH", row + 1);
  } else {
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  }
  return buf;
}

// The leading 0 resets every attribute before the two colours are set.
std::string ResetAndSetColors(int fg, int bg) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "\x1b[0;%d;%dm", fg, bg);
  return buf;
}

std::string SetColor(int code) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "\x1b[%dm", code);
  return buf;
}

std::string SetColors(int fg, int bg) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "\x1b[%d;%dm", fg, bg);
  return buf;
}

std::string ShellScreenBack() {
  // The row and the column both written: the same bytes in every terminal.
  char under[32];
  // Row kScreenRows, counted from 1, is the playfield's last row, and the CR LF then puts the
  // cursor on the line under it.
  std::snprintf(under, sizeof under, "\x1b[%d;1H\r\n", kScreenRows);
  return std::string(kResetAttributes) + under + std::string(kLeaveAlternateScreen) + std::string(kResetAttributes);
}

}  // namespace flipline

#include "platform/terminal/presenter.h"

#include <cstdio>

namespace flipline {

namespace {

// Console colour bits are blue 1, green 2, red 4; ANSI numbers red 1, green 2, blue 4.
int AnsiColor(int bits) { return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0); }

void MoveTo(std::string& out, int row, int col) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  out += buf;
}

}  // namespace

std::string AttrSgr(std::uint8_t attr) {
  int fg = attr & 15;
  int bg = attr >> 4;
  char buf[24];
  std::snprintf(buf, sizeof buf, "\x1b[0;%d;%dm", (fg & 8 ? 90 : 30) + AnsiColor(fg),
                (bg & 8 ? 100 : 40) + AnsiColor(bg));
  return buf;
}

std::string Presenter::Frame(const Screen& screen) {
  std::string out;
  int cur_row = -1, cur_col = -1;  // where the terminal's cursor is, -1: unknown
  int cur_attr = -1;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = screen.At(r, c);
      std::size_t idx = r * kScreenCols + c;
      bool wide = cell.part == Cell::kLeft;
      bool changed = !valid_ || cell != last_[idx] || (wide && screen.At(r, c + 1) != last_[idx + 1]);
      if (cell.part == Cell::kRight || !changed) continue;
      if (cur_row != r || cur_col != c) MoveTo(out, r, c);
      if (cur_attr != cell.attr) {
        out += AttrSgr(cell.attr);
        cur_attr = cell.attr;
      }
      AppendUtf8(out, cell.ch);
      cur_row = r;
      // Terminals disagree on how wide some glyphs are; after a wide one the
      // next cell is addressed afresh rather than trusted.
      cur_col = wide ? -1 : c + 1;
    }
  }
  for (int i = 0; i < kScreenRows * kScreenCols; ++i) last_[i] = screen.At(i / kScreenCols, i % kScreenCols);
  valid_ = true;
  return out;
}

}  // namespace flipline

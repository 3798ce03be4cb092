#include "bench/curses_bytes.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace flipline {

namespace {

// Console colour bits are blue 1, green 2, red 4; curses numbers red 1, green 2, blue 4.
short CursesColor(int bits) {
  // Red and blue swap places while green and the bright bit 8 stay; for example bits 9 (bright
  // blue) give 4 | 8 = 12.
  return static_cast<short>(((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0) | (bits & 8));
}

}  // namespace

CursesBytes::CursesBytes(const char* term, bool wide_box) : wide_box_(wide_box) {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) throw std::runtime_error("curses_bytes: no scratch file");
  out_ = out;
  in_ = in;
  fd_ = fileno(out);
  // newterm reads the size from these variables, so every instance gets the same rows and columns
  // as the Screen.
  setenv("LINES", std::to_string(kScreenRows).c_str(), 1);
  setenv("COLUMNS", std::to_string(kScreenCols).c_str(), 1);
  SCREEN* s = newterm(term, out, in);
  if (s == nullptr) throw std::runtime_error(std::string("curses_bytes: no terminal type ") + term);
  screen_ = s;
  set_term(s);
  // A terminal description that overrides the size would make the byte counts describe a different
  // screen.
  if (LINES != kScreenRows || COLS != kScreenCols) throw std::runtime_error("curses_bytes: wrong size");
  start_color();
  noecho();
  // A game's settings: no cursor, and no cursor parked after each refresh.
  curs_set(0);
  leaveok(stdscr, TRUE);
  std::fflush(out);
  // Flushed first so the stdio buffer is in the file; everything before this offset is start-up
  // output that Bytes leaves out.
  start_ = lseek(fd_, 0, SEEK_END);
}

CursesBytes::~CursesBytes() {
  // endwin acts on the current screen, and another instance may have made its own screen current
  // since.
  set_term(static_cast<SCREEN*>(screen_));
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  std::fclose(static_cast<std::FILE*>(out_));
  std::fclose(static_cast<std::FILE*>(in_));
}

short CursesBytes::Pair(std::uint8_t attr) {
  auto it = pairs_.find(attr);
  if (it != pairs_.end()) return it->second;
  // Pairs are numbered from 1 in the order colours first appear, because curses keeps pair 0
  // fixed.
  short pair = static_cast<short>(pairs_.size() + 1);
  // The low nibble is the foreground and the high nibble the background; attr 0x1E gives
  // foreground CursesColor(14) = 11 and background CursesColor(1) = 4.
  init_pair(pair, CursesColor(attr & 0x0F), CursesColor(attr >> 4));
  pairs_[attr] = pair;
  return pair;
}

char32_t CursesBytes::StandIn(char32_t ch) {
  auto it = stand_ins_.find(ch);
  if (it != stand_ins_.end()) return it->second;
  char32_t s = U'\uAC00' + static_cast<char32_t>(stand_ins_.size());
  stand_ins_[ch] = s;
  // The glyph's own UTF-8 length: 2 bytes below U+0800, otherwise 3.
  original_length_[s] = ch < 0x800 ? 2 : 3;
  return s;
}

void CursesBytes::Frame(const Screen& screen) {
  set_term(static_cast<SCREEN*>(screen_));
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      Cell cell = screen.At(r, c);
      Cell* last = &last_[r * kScreenCols + c];
      bool wide = cell.part == Cell::kLeft && c + 1 < kScreenCols;
      // The first frame sends every cell; after that a two-cell glyph counts as changed if either
      // of its halves differs.
      bool changed = first_ || cell != last[0] || (wide && screen.At(r, c + 1) != last[1]);
      // last_ is updated even for unchanged cells, so the next frame compares against this one.
      last[0] = cell;
      if (wide) last[1] = screen.At(r, c + 1);
      if (!changed) {
        if (wide) ++c;
        continue;
      }
      if (!wide) {
        cell.part = Cell::kSingle;
        // A right half on its own, or a left half in the last column, is drawn as a blank.
        if (screen.At(r, c).part != Cell::kSingle) cell.ch = U' ';  // a lone half: blank
      }
      short pair = Pair(cell.attr);
      wchar_t text[2] = {static_cast<wchar_t>(cell.ch), 0};
      cchar_t cc;
      // Only glyphs the C library measures as one column need handling; two-column glyphs already
      // cover both cells in ncurses.
      if (wide && wcwidth(text[0]) == 1) {
        if (wide_box_) {
          text[0] = static_cast<wchar_t>(StandIn(cell.ch));
        } else {
          // Drawn one column wide: a blank fills the glyph's second cell.
          wchar_t blank[2] = {L' ', 0};
          setcchar(&cc, blank, A_NORMAL, pair, nullptr);
          // Filling column c + 1 keeps ncurses' picture of the row the same width as the Screen's.
          mvadd_wch(r, c + 1, &cc);
        }
      }
      setcchar(&cc, text, A_NORMAL, pair, nullptr);
      mvadd_wch(r, c, &cc);
      // Skips the right half, which the glyph already covers.
      if (wide) ++c;
    }
  }
  first_ = false;
  wnoutrefresh(stdscr);
  // doupdate decides what to send by comparing the new picture with what it sent before.
  doupdate();
}

long long CursesBytes::Bytes() {
  std::FILE* out = static_cast<std::FILE*>(out_);
  std::fflush(out);
  long long end = lseek(fd_, 0, SEEK_END);
  long long bytes = end - start_;
  if (stand_ins_.empty()) return bytes;
  // Each stand-in counts as the glyph it stands in for.
  std::string all(static_cast<std::size_t>(end - start_), '\0');
  // pread leaves the file offset unchanged, so later output from ncurses is still appended at the
  // end.
  if (pread(fd_, all.data(), all.size(), start_) != static_cast<ssize_t>(all.size())) {
    throw std::runtime_error("curses_bytes: cannot read back");
  }
  std::string_view rest(all);
  while (!rest.empty()) {
    char32_t ch = NextCodePoint(rest);
    auto it = original_length_.find(ch);
    if (it != original_length_.end()) bytes += it->second - 3;
  }
  return bytes;
}

}  // namespace flipline

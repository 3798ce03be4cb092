// An estimate of the fewest bytes any program could send to bring a
// terminal from one frame to the next, to hold the presenter against.
//
// Each frame is cut into runs of changed cells, row by row. Each run costs
// the cheapest way there from where the cursor is: an absolute move; or line
// feeds down (or a cursor-down code), cursor up, or a row address, and then,
// on the row, a column address, cursor forward or back, backspaces, a carriage
// return (and forward), or writing again the unchanged one-column cells in
// between when they are in the colours already in force. Then the run's
// glyphs, with a colour code only where the colour changes (the colours in
// force are remembered across frames, and the shortest code is counted: the
// foreground alone, the background alone, or both); a glyph the terminal
// draws one column wide in two cells of the screen takes one blank after it;
// a stretch of blanks in the colours in force costs one erase-characters code
// (and a cursor-forward code past it when the run goes on) where that is
// shorter than the blanks.
//
// With blanks_by_background, a blank is taken for what it shows: its
// background alone. A blank that differs only in its foreground is no change,
// and a blank is written in whatever foreground is in force.
//
// It is written apart from the presenter on purpose: it shares none of its
// code, so that a fault in one does not hide in the other.
#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace flipline {

class LeastBytes {
 public:
  // wide_glyph_columns(ch): how many columns the terminal advances for a
  // glyph that takes two cells of the Screen (1 or 2).
  template <typename WidthOf>
  LeastBytes(WidthOf wide_glyph_columns, bool blanks_by_background) : by_background_(blanks_by_background) {
    for (char32_t ch = 0x80; ch < 0x10000; ++ch) narrow_[ch] = wide_glyph_columns(ch) == 1;
  }

  // The bytes that take the terminal from the last frame to this one.
  long long Frame(const Screen& screen) {
    long long bytes = 0;
    bool full = !valid_;
    if (full) {
      bytes += 11;  // reset, home, clear: ESC[0m ESC[H ESC[2J
      row_ = 0;
      col_ = 0;
      attr_ = -1;
    }
    for (int r = 0; r < kScreenRows; ++r) {
      Units(screen, r, units_);
      std::size_t i = 0;
      while (i < units_.size()) {
        if (!full && !units_[i].changed) {
          ++i;
          continue;
        }
        std::size_t end = i;
        while (end < units_.size() && (full || units_[end].changed)) ++end;
        bytes += Run(r, i, end);
        i = end;
      }
    }
    last_ = Cells(screen);
    valid_ = true;
    return bytes;
  }

 private:
  struct Unit {
    int col;
    int width;  // columns on the screen: 1, or 2 for a glyph of two cells
    int bytes;  // the glyph's bytes, and the blank after it if the terminal draws it narrow
    int attr;
    bool blank;  // a one-cell blank: may be erased instead of written
    bool ascii;  // a one-cell glyph: may be written again to move over it
    bool changed;
  };

  static std::array<Cell, kScreenRows * kScreenCols> Cells(const Screen& s) {
    std::array<Cell, kScreenRows * kScreenCols> cells;
    for (int i = 0; i < kScreenRows * kScreenCols; ++i) cells[i] = s.At(i / kScreenCols, i % kScreenCols);
    return cells;
  }

  static int Utf8Length(char32_t ch) { return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4; }
  static int Digits(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }
  // ESC [ n X, with n left out where it is 1.
  static int Csi(int n) { return n == 1 ? 3 : 3 + Digits(n); }

  void Units(const Screen& s, int r, std::vector<Unit>& out) const {
    out.clear();
    for (int c = 0; c < kScreenCols;) {
      const Cell& cell = s.At(r, c);
      int idx = r * kScreenCols + c;
      if (cell.part == Cell::kLeft && c + 1 < kScreenCols) {
        bool narrow = cell.ch < 0x10000 && narrow_[cell.ch];
        bool changed = cell != last_[idx] || s.At(r, c + 1) != last_[idx + 1];
        out.push_back({c, 2, Utf8Length(cell.ch) + (narrow ? 1 : 0), cell.attr, false, false, changed});
        c += 2;
      } else {
        // A lone right half (never made by the Screen) is drawn as a blank.
        char32_t ch = cell.part == Cell::kSingle ? cell.ch : U' ';
        bool changed = cell != last_[idx];
        if (by_background_ && ch == U' ' && last_[idx].part == Cell::kSingle && last_[idx].ch == U' ' &&
            (cell.attr & 0xF0) == (last_[idx].attr & 0xF0)) {
          changed = false;
        }
        out.push_back({c, 1, Utf8Length(ch), cell.attr, ch == U' ', true, changed});
        c += 1;
      }
    }
  }

  // Whether a one-cell unit shows the same in the colours in force.
  bool InForce(const Unit& u) const {
    if (u.attr == attr_) return true;
    return by_background_ && u.blank && attr_ >= 0 && (u.attr & 0xF0) == (attr_ & 0xF0);
  }

  // The colours a unit is written in: its own, or for a blank taken by its
  // background, the foreground in force with the blank's background.
  int WrittenIn(const Unit& u) const {
    if (!by_background_ || !u.blank || attr_ < 0) return u.attr;
    return (attr_ & 0x0F) | (u.attr & 0xF0);
  }

  // The shortest colour code from the colours in force to attr.
  int ColourCost(int attr) const {
    if (attr == attr_) return 0;
    int fg = 5;                      // ESC[3Xm or ESC[9Xm
    int bg = (attr & 0x80) ? 6 : 5;  // ESC[4Xm or ESC[10Xm
    int both = fg + bg - 2;          // ESC[3X;4Xm
    if (attr_ < 0) return both;
    if ((attr_ & 0xF0) == (attr & 0xF0)) return fg;
    if ((attr_ & 0x0F) == (attr & 0x0F)) return bg;
    return both;
  }

  // The cheapest cursor move to (r, c), the run starting there.
  int MoveCost(int r, int c, std::size_t first) const {
    if (r == row_ && c == col_) return 0;
    int best = (r == 0 && c == 0) ? 3 : c == 0 ? 3 + Digits(r + 1) : 4 + Digits(r + 1) + Digits(c + 1);
    if (row_ < 0) return best;
    // Getting to the row.
    int vertical = 0;
    if (r > row_) {
      vertical = std::min(r - row_, Csi(r - row_));  // line feeds or ESC[nB
    } else if (r < row_) {
      vertical = Csi(row_ - r);  // ESC[nA
    }
    if (r != row_) vertical = std::min(vertical, 3 + Digits(r + 1));  // ESC[nd
    // Then to the column.
    int horizontal = std::min(3 + Digits(c + 1), c == 0 ? 1 : 1 + Csi(c));  // ESC[nG; CR, ESC[nC
    if (col_ >= 0 && c == col_) horizontal = 0;
    if (col_ >= 0 && c > col_) {
      horizontal = std::min(horizontal, Csi(c - col_));
      if (r == row_) {
        // Writing the cells in between again.
        bool same = true;
        int n = 0;
        for (std::size_t k = 0; k < first; ++k) {
          const Unit& u = units_[k];
          if (u.col < col_) continue;
          if (!u.ascii || !InForce(u)) {
            same = false;
            break;
          }
          n += u.bytes;
        }
        if (same) horizontal = std::min(horizontal, n);
      }
    }
    if (col_ >= 0 && c < col_) horizontal = std::min({horizontal, Csi(col_ - c), col_ - c});
    return std::min(best, vertical + horizontal);
  }

  long long Run(int r, std::size_t first, std::size_t end) {
    long long bytes = MoveCost(r, units_[first].col, first);
    row_ = r;
    col_ = units_[first].col;
    for (std::size_t i = first; i < end;) {
      const Unit& u = units_[i];
      // A stretch of blanks in one colour (or on one background).
      std::size_t j = i;
      auto same = [&](const Unit& v) { return by_background_ ? (v.attr & 0xF0) == (u.attr & 0xF0) : v.attr == u.attr; };
      while (j < end && units_[j].blank && same(units_[j])) ++j;
      int n = static_cast<int>(j - i);
      if (n > 0) {
        int attr = WrittenIn(u);
        int colour = ColourCost(attr);
        int erase = Csi(n) + (j < end ? Csi(n) : 0);
        bytes += colour + std::min(n, erase);
        attr_ = attr;
        if (erase < n && j == end) {
          i = j;  // the cursor stays where the erasing began
          continue;
        }
        col_ += n;
        i = j;
        continue;
      }
      bytes += ColourCost(u.attr) + u.bytes;
      attr_ = u.attr;
      col_ += u.width;
      ++i;
    }
    // After the last column the cursor waits to wrap: its column is not known.
    if (col_ >= kScreenCols) col_ = -1;
    return bytes;
  }

  bool by_background_;
  std::array<bool, 0x10000> narrow_{};
  std::array<Cell, kScreenRows * kScreenCols> last_{};
  std::vector<Unit> units_;
  bool valid_ = false;
  int row_ = -1;
  int col_ = -1;
  int attr_ = -1;
};

}  // namespace flipline

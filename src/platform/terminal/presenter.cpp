#include "platform/terminal/presenter.h"

#include "platform/terminal/escapes.h"

namespace flipline {

namespace {

// Console colour bits are blue 1, green 2, red 4; ANSI numbers red 1, green 2, blue 4.
int AnsiColor(int bits) { return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0); }
int FgCode(int attr) { return ((attr & 8) ? 90 : 30) + AnsiColor(attr & 7); }
int BgCode(int attr) { return ((attr & 0x80) ? 100 : 40) + AnsiColor((attr >> 4) & 7); }

bool IsBlank(const Cell& c) { return c.part == Cell::kSingle && c.ch == U' '; }
// A blank shows nothing of its foreground colour: two blanks on the same
// background look the same, and a blank may be written in any foreground.
int Background(int attr) { return attr & 0xF0; }
bool LooksTheSame(const Cell& a, const Cell& b) {
  return IsBlank(a) && IsBlank(b) && Background(a.attr) == Background(b.attr);
}

void Keep(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

std::string AttrSgr(std::uint8_t attr) { return ResetAndSetColors(FgCode(attr), BgCode(attr)); }

Presenter::Presenter(TextEncoder& encoder, const GlyphWidths& widths, bool sync_output)
    : encoder_(encoder), widths_(widths), sync_(sync_output) {}

void Presenter::MoveTo(std::string& out, const Screen& screen, int row, int col) {
  if (row == row_ && col == col_) return;
  std::string best = CursorTo(row, col);
  if (row_ < 0) {
    out += best;
    row_ = row;
    col_ = col;
    return;
  }
  // To the row, keeping the column: line feeds (they never scroll here: the
  // playfield's rows all exist), cursor down or up, or the row's address.
  std::string vertical;
  if (row > row_) {
    vertical = row - row_ <= 3 ? std::string(row - row_, '\n') : CursorDown(row - row_);
  } else if (row < row_) {
    vertical = CursorUp(row_ - row);
  }
  if (row != row_) Keep(vertical, CursorToRow(row));
  // Then to the column on that row.
  std::string horizontal = CursorToColumn(col);
  if (col == 0) Keep(horizontal, "\r");
  if (col > 0) Keep(horizontal, "\r" + CursorForward(col));
  if (col_ >= 0 && col == col_) horizontal.clear();
  if (col_ >= 0 && col > col_) {
    Keep(horizontal, CursorForward(col - col_));
    if (row == row_) {
      // Writing the cells in between again is shorter when they are plain
      // ASCII in the colour already in force (blanks: on its background):
      // they are on the terminal unchanged, or the move would not skip them.
      std::string same;
      for (int c = col_; c < col; ++c) {
        const Cell& cell = screen.At(row, c);
        bool in_force = cell.attr == attr_ || (IsBlank(cell) && Background(cell.attr) == Background(attr_));
        if (cell.part != Cell::kSingle || cell.ch >= 0x80 || !in_force) {
          same.clear();
          break;
        }
        same += static_cast<char>(cell.ch);
      }
      if (!same.empty()) Keep(horizontal, same);
    }
  }
  if (col_ >= 0 && col < col_) {
    Keep(horizontal, CursorBack(col_ - col));
    Keep(horizontal, std::string(col_ - col, '\b'));
  }
  // A carriage return goes first ("\r\n"): the same bytes either way.
  if (!horizontal.empty() && horizontal[0] == '\r') {
    Keep(best, "\r" + vertical + horizontal.substr(1));
  } else {
    Keep(best, vertical + horizontal);
  }
  out += best;
  row_ = row;
  col_ = col;
}

void Presenter::SetAttr(std::string& out, std::uint8_t attr) {
  if (attr_ == attr) return;
  if (attr_ < 0) {
    out += ResetAndSetColors(FgCode(attr), BgCode(attr));
  } else if ((attr_ & 0xF0) == (attr & 0xF0)) {
    out += SetColor(FgCode(attr));
  } else if ((attr_ & 0x0F) == (attr & 0x0F)) {
    out += SetColor(BgCode(attr));
  } else {
    out += SetColors(FgCode(attr), BgCode(attr));
  }
  attr_ = attr;
}

void Presenter::Glyph(std::string& out, const Cell& cell, int col) {
  if (cell.part == Cell::kSingle) {
    encoder_.Append(out, cell.ch);
    col_ = col + 1;
  } else {
    switch (widths_.Of(cell.ch)) {
      case 2: encoder_.Append(out, cell.ch); break;
      case 1:
        // Drawn one column wide here: a blank fills the glyph's second cell,
        // so nothing after it shifts.
        encoder_.Append(out, cell.ch);
        out += ' ';
        break;
      default:
        // Width unknown: the blank goes into the second cell first and the
        // glyph after it, which covers the blank if it is drawn two wide.
        // The cursor's column is unknown after it.
        out += ' ';
        // Back to the glyph's first cell. After the last column the cursor
        // waits to wrap, and terminals differ in where a backspace takes it
        // then, so that one goes by column number.
        out += col + 1 == kScreenCols - 1 ? CursorToColumn(col) : "\b\b";
        encoder_.Append(out, cell.ch);
        col_ = -1;
        return;
    }
    col_ = col + 2;
  }
  if (col_ >= kScreenCols) col_ = -1;
}

std::string Presenter::Frame(const Screen& screen) {
  std::string out;
  bool full = !valid_;
  if (full) {
    out += kClearScreen;
    row_ = col_ = 0;
    attr_ = -1;
  }
  // What the terminal will show: the Screen, but for blanks left as they
  // were or written in another foreground.
  std::array<Cell, kScreenRows * kScreenCols> shown;
  for (int i = 0; i < kScreenRows * kScreenCols; ++i) shown[i] = screen.At(i / kScreenCols, i % kScreenCols);
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = screen.At(r, c);
      if (cell.part == Cell::kRight) continue;
      std::size_t idx = static_cast<std::size_t>(r) * kScreenCols + c;
      bool wide = cell.part == Cell::kLeft;
      bool changed = full || cell != last_[idx] || (wide && screen.At(r, c + 1) != last_[idx + 1]);
      if (!changed) continue;
      if (!full && LooksTheSame(cell, last_[idx])) {
        shown[idx] = last_[idx];
        continue;
      }
      if (wide && widths_.Of(cell.ch) == 0) {
        // The blank for the second cell is written first (see Glyph), from
        // the second cell; the glyph then goes back two columns.
        MoveTo(out, screen, r, c + 1);
      } else {
        MoveTo(out, screen, r, c);
      }
      if (IsBlank(cell) && attr_ >= 0) {
        // Only the background to change, if that.
        auto attr = static_cast<std::uint8_t>((attr_ & 0x0F) | Background(cell.attr));
        SetAttr(out, attr);
        shown[idx].attr = attr;
      } else {
        SetAttr(out, cell.attr);
      }
      Glyph(out, cell, c);
    }
  }
  last_ = shown;
  valid_ = true;
  if (out.empty() || !sync_) return out;
  return std::string(kBeginSynchronizedUpdate) + out + std::string(kEndSynchronizedUpdate);
}

}  // namespace flipline

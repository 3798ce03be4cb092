#include "screen/screen.h"

namespace flipline {

Screen::Screen() = default;

bool Screen::MoveCursor(int row, int col) {
  if (row < 0 || col < 0 || row >= kScreenRows || col >= kScreenCols) return false;
  row_ = row;
  col_ = col;
  if (observer_) observer_->OnMove(row, col);
  return true;
}

// Before a cell is overwritten: the other half of a wide glyph it belongs to
// turns blank, keeping that half's attribute.
inline void Screen::ReleaseCell(int row, int col) {
  Cell& c = cells_[row * kScreenCols + col];
  if (c.part == Cell::kLeft && col + 1 < kScreenCols) {
    Cell& r = cells_[row * kScreenCols + col + 1];
    r = Cell{U' ', r.attr, Cell::kSingle};
  } else if (c.part == Cell::kRight && col > 0) {
    Cell& l = cells_[row * kScreenCols + col - 1];
    l = Cell{U' ', l.attr, Cell::kSingle};
  }
}

void Screen::Write(std::string_view utf8) {
  if (observer_) observer_->OnWrite(utf8);
  // The two encodings the game writes nearly all the time, an ASCII
  // character (blanks, ground, digits) and a three-byte glyph, are decoded in
  // place. Only a wide glyph that would start in the last column leaves the
  // loop's own writing, for PutWide.
  while (!utf8.empty()) {
    const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
    char32_t ch = b[0];
    if (ch < 0x80) {
      utf8.remove_prefix(1);
    } else if ((ch >> 4) == 14 && utf8.size() >= 3 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80) {
      ch = (ch & 0x0F) << 12 | (b[1] & 0x3Fu) << 6 | (b[2] & 0x3Fu);
      utf8.remove_prefix(3);
    } else {
      ch = NextCodePoint(utf8);
    }
    if (ch < 0x20 || ch == 0x7F) ch = U' ';  // the game writes no control characters
    if (row_ >= kScreenRows) continue;
    Cell* at = &cells_[row_ * kScreenCols + col_];
    if (GlyphWidth(ch) == 1) {
      ReleaseCell(row_, col_);
      at[0] = Cell{ch, attr_, Cell::kSingle};
      col_ += 1;
    } else if (col_ < kScreenCols - 1) {
      ReleaseCell(row_, col_);
      ReleaseCell(row_, col_ + 1);
      at[0] = Cell{ch, attr_, Cell::kLeft};
      at[1] = Cell{ch, attr_, Cell::kRight};
      col_ += 2;
    } else {
      PutWide(ch);
      continue;
    }
    if (col_ >= kScreenCols) {
      col_ = 0;
      ++row_;
    }
  }
}

void Screen::BlankCell(int row, int col) { cells_[row * kScreenCols + col] = Cell{U' ', attr_, Cell::kSingle}; }

void Screen::WriteRepeated(std::string_view utf8, int times) {
  // One printable ASCII character and no observer told of each write: the
  // cells are filled here, as Write would fill them one by one.
  const bool one_cell = utf8.size() == 1 && utf8[0] >= 0x20 && utf8[0] < 0x7F;
  if (!one_cell || observer_) {
    for (int i = 0; i < times; ++i) Write(utf8);
    return;
  }
  const char32_t ch = static_cast<unsigned char>(utf8[0]);
  for (int i = 0; i < times && row_ < kScreenRows; ++i) {
    ReleaseCell(row_, col_);
    cells_[row_ * kScreenCols + col_] = Cell{ch, attr_, Cell::kSingle};
    if (++col_ >= kScreenCols) {
      col_ = 0;
      ++row_;
    }
  }
}

// A wide glyph that would start in the last column: that cell turns blank
// and the glyph goes whole to the next line.
void Screen::PutWide(char32_t ch) {
  if (row_ >= kScreenRows) return;
  if (col_ == kScreenCols - 1) {
    ReleaseCell(row_, col_);
    BlankCell(row_, col_);
    col_ = 0;
    if (++row_ >= kScreenRows) return;
  }
  ReleaseCell(row_, col_);
  ReleaseCell(row_, col_ + 1);
  cells_[row_ * kScreenCols + col_] = Cell{ch, attr_, Cell::kLeft};
  cells_[row_ * kScreenCols + col_ + 1] = Cell{ch, attr_, Cell::kRight};
  col_ += 2;
  if (col_ >= kScreenCols) {
    col_ = 0;
    ++row_;
  }
}

void Screen::Clear() {
  cells_.fill(Cell{U' ', attr_, Cell::kSingle});
  row_ = 0;
  col_ = 0;
  if (observer_) observer_->OnClear();
}

void Screen::Recolor(std::uint8_t attr) {
  for (Cell& c : cells_) c.attr = attr;
  attr_ = attr;
  if (observer_) observer_->OnRecolor();
}

std::string Screen::RowText(int row) const {
  std::string out;
  for (int c = 0; c < kScreenCols; ++c) {
    const Cell& cell = At(row, c);
    if (cell.part == Cell::kRight) continue;
    AppendUtf8(out, cell.ch);
  }
  return out;
}

std::string Screen::RowColors(int row) const {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int c = 0; c < kScreenCols; ++c) {
    std::uint8_t a = At(row, c).attr;
    out += kHex[a >> 4];
    out += kHex[a & 15];
  }
  return out;
}

char32_t NextCodePoint(std::string_view& s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c0 = b(0);
  std::size_t len = c0 < 0x80 ? 1 : (c0 >> 5) == 6 ? 2 : (c0 >> 4) == 14 ? 3 : (c0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || len > s.size()) {
    s.remove_prefix(1);
    return c0 < 0x80 ? c0 : 0xFFFD;
  }
  char32_t ch = len == 1 ? c0 : len == 2 ? (c0 & 0x1F) : len == 3 ? (c0 & 0x0F) : (c0 & 0x07);
  for (std::size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) {
      s.remove_prefix(1);
      return 0xFFFD;
    }
    ch = (ch << 6) | (b(i) & 0x3F);
  }
  s.remove_prefix(len);
  return ch;
}

int TextWidth(std::string_view utf8) {
  int width = 0;
  while (!utf8.empty()) width += GlyphWidth(NextCodePoint(utf8));
  return width;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace flipline

// A 60 x 37 grid that behaves like the console the game was made for.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace flipline {

constexpr int kScreenRows = 37;
constexpr int kScreenCols = 60;

struct Cell {
  enum Part : std::uint8_t { kSingle, kLeft, kRight };
  char32_t ch = U' ';  // for kRight: the same glyph as its left half
  std::uint8_t attr = 0x07;
  Part part = kSingle;

  bool operator==(const Cell&) const = default;
};

// Told of every change to a Screen as the game makes it, for measuring what
// forwarding each write straight to a terminal would cost.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnMove(int row, int col) = 0;  // only the moves the screen accepts
  virtual void OnAttr(std::uint8_t attr) = 0;
  virtual void OnWrite(std::string_view utf8) = 0;
  virtual void OnClear() = 0;
  virtual void OnRecolor() = 0;
};

class Screen {
 public:
  Screen();

  // Refuses a target outside the buffer: the cursor stays where it is.
  bool MoveCursor(int row, int col);
  void SetAttr(std::uint8_t attr) {
    attr_ = attr;
    if (observer_) observer_->OnAttr(attr);
  }

  // Writes UTF-8 text at the cursor: ASCII takes one cell, every other glyph
  // two. The cursor wraps to the next line; a wide glyph that would start in
  // the last column goes whole to the next line; output past the last cell is
  // dropped.
  void Write(std::string_view utf8);
  // Write(utf8), `times` times over (nothing for 0 or less): the blanks and
  // the ground that erase a thing are one character repeated.
  void WriteRepeated(std::string_view utf8, int times);

  // "cls": every cell blank in the current attribute, cursor home.
  void Clear();
  // "color XY": every cell takes the attribute, characters stay, and it
  // becomes the current attribute.
  void Recolor(std::uint8_t attr);

  const Cell& At(int row, int col) const { return cells_[row * kScreenCols + col]; }
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  std::uint8_t Attr() const { return attr_; }

  // At most one observer; nullptr for none.
  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

  // One row as the console shows it, UTF-8, each wide glyph once, not trimmed.
  std::string RowText(int row) const;
  // One row of attributes as two hex digits per cell.
  std::string RowColors(int row) const;

 private:
  void PutWide(char32_t ch);
  void BlankCell(int row, int col);
  void ReleaseCell(int row, int col);

  std::array<Cell, kScreenRows * kScreenCols> cells_;
  int row_ = 0;
  int col_ = 0;  // row_ == kScreenRows: the cursor ran past the last cell
  std::uint8_t attr_ = 0x07;
  ScreenObserver* observer_ = nullptr;
};

// Decodes one code point from the front of s, advancing s; malformed input
// yields U+FFFD and consumes one byte.
char32_t NextCodePoint(std::string_view& s);
void AppendUtf8(std::string& out, char32_t ch);

// Console columns a glyph takes: one for ASCII, two for every other glyph.
constexpr int GlyphWidth(char32_t ch) { return ch < 0x80 ? 1 : 2; }
// Console columns a text takes on a line where it does not wrap.
int TextWidth(std::string_view utf8);

}  // namespace flipline

// A 60 x 37 grid that behaves like the console the game was made for.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace flipline {

constexpr int kScreenRows = 37;
constexpr int kScreenCols = 60;

// What the console shows for "pause": 19 columns wide.
inline constexpr std::string_view kPausePrompt = "请按任意键继续. . .";

struct Cell {
  enum Part : std::uint8_t { kSingle, kLeft, kRight };
  char32_t ch = U' ';     // for kRight: the same glyph as its left half
  std::uint8_t attr = 0x07;
  Part part = kSingle;

  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // Refuses a target outside the buffer: the cursor stays where it is.
  bool MoveCursor(int row, int col);
  void SetAttr(std::uint8_t attr) { attr_ = attr; }

  // Writes UTF-8 text at the cursor: ASCII takes one cell, every other glyph
  // two. The cursor wraps to the next line; a wide glyph that would start in
  // the last column goes whole to the next line; output past the last cell is
  // dropped.
  void Write(std::string_view utf8);

  // "cls": every cell blank in the current attribute, cursor home.
  void Clear();
  // "color XY": every cell takes the attribute, characters stay, and it
  // becomes the current attribute.
  void Recolor(std::uint8_t attr);

  const Cell& At(int row, int col) const { return cells_[row * kScreenCols + col]; }
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }
  std::uint8_t Attr() const { return attr_; }

  // One row as the console shows it, UTF-8, each wide glyph once, not trimmed.
  std::string RowText(int row) const;
  // One row of attributes as two hex digits per cell.
  std::string RowColors(int row) const;

 private:
  void Put(char32_t ch, int width);
  void BlankCell(int row, int col);
  void ReleaseCell(int row, int col);

  std::array<Cell, kScreenRows * kScreenCols> cells_;
  int row_ = 0;
  int col_ = 0;  // row_ == kScreenRows: the cursor ran past the last cell
  std::uint8_t attr_ = 0x07;
};

// Decodes one code point from the front of s, advancing s; malformed input
// yields U+FFFD and consumes one byte.
char32_t NextCodePoint(std::string_view& s);
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace flipline

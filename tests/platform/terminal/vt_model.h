// A small model of a VT terminal for tests of what the terminal adapter
// writes: cursor moves, colours, wide glyphs drawn one or two columns wide,
// auto-wrap, synchronized output, cursor position reports, the cursor shown
// or hidden, and the alternate screen as xterm keeps it (entering saves the
// cursor and its colours, leaving brings them back).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace flipline::testing {

class VtModel {
 public:
  struct VCell {
    char32_t ch = U' ';
    int fg = -1;  // SGR colour code; -1: the terminal's default
    int bg = -1;
    bool cont = false;  // the second column of a glyph drawn two wide
  };

  // width: columns this terminal gives a non-ASCII glyph (1 or 2).
  VtModel(int rows, int cols, std::function<int(char32_t)> width)
      : rows_(rows), cols_(cols), width_(std::move(width)), cells_(rows * cols) {}

  void Feed(std::string_view bytes) {
    for (char c : bytes) Byte(static_cast<unsigned char>(c));
  }

  const VCell& At(int r, int c) const { return cells_[r * cols_ + c]; }
  int row() const { return row_; }
  int col() const { return col_; }
  // Answers to cursor position requests, as the terminal would send them.
  const std::string& replies() const { return replies_; }
  // Anything the model did not understand, or a line feed that scrolled.
  const std::vector<std::string>& problems() const { return problems_; }
  int sync_depth() const { return sync_depth_; }
  bool alternate() const { return alternate_; }
  bool cursor_visible() const { return cursor_visible_; }
  // The colours in force for what comes next.
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  int sync_frames() const { return sync_frames_; }

 private:
  void Problem(const std::string& what) { problems_.push_back(what); }

  void Blank(int r, int c) { cells_[r * cols_ + c] = VCell{U' ', fg_, bg_, false}; }

  // Overwriting a column that belongs to a two-column glyph blanks the glyph.
  void Release(int r, int c) {
    if (c < 0 || c >= cols_) return;
    VCell& cell = cells_[r * cols_ + c];
    if (cell.cont && c > 0) {
      VCell& left = cells_[r * cols_ + c - 1];
      left = VCell{U' ', left.fg, left.bg, false};
      cell = VCell{U' ', cell.fg, cell.bg, false};
    } else if (c + 1 < cols_ && cells_[r * cols_ + c + 1].cont) {
      VCell& right = cells_[r * cols_ + c + 1];
      right = VCell{U' ', right.fg, right.bg, false};
    }
  }

  void Print(char32_t ch) {
    int w = ch < 0x80 ? 1 : width_(ch);
    if (pending_wrap_ || (w == 2 && col_ == cols_ - 1)) {
      pending_wrap_ = false;
      col_ = 0;
      LineFeed();
    }
    Release(row_, col_);
    if (w == 2) Release(row_, col_ + 1);
    cells_[row_ * cols_ + col_] = VCell{ch, fg_, bg_, false};
    if (w == 2) cells_[row_ * cols_ + col_ + 1] = VCell{U' ', fg_, bg_, true};
    col_ += w;
    if (col_ >= cols_) {
      col_ = cols_ - 1;
      pending_wrap_ = true;
    }
  }

  void LineFeed() {
    if (row_ + 1 >= rows_) {
      Problem("line feed scrolled");
      return;
    }
    ++row_;
  }

  void Byte(unsigned char c) {
    if (state_ == kUtf8) {
      if ((c & 0xC0) != 0x80) {
        Problem("broken UTF-8");
        state_ = kGround;
      } else {
        cp_ = (cp_ << 6) | (c & 0x3F);
        if (--utf8_left_ == 0) {
          state_ = kGround;
          Print(cp_);
        }
        return;
      }
    }
    if (c == 0x18) {  // CAN ends a sequence
      state_ = kGround;
      return;
    }
    if (state_ == kEsc) {
      if (c == '[') {
        state_ = kCsi;
        params_.clear();
      } else {
        Problem(std::string("ESC ") + static_cast<char>(c));
        state_ = kGround;
      }
      return;
    }
    if (state_ == kCsi) {
      if (c >= 0x20 && c <= 0x3F) {
        params_ += static_cast<char>(c);
      } else {
        state_ = kGround;
        Csi(static_cast<char>(c));
      }
      return;
    }
    if (c == 0x1B) {
      state_ = kEsc;
    } else if (c == '\r') {
      col_ = 0;
      pending_wrap_ = false;
    } else if (c == '\n') {
      LineFeed();
      pending_wrap_ = false;
    } else if (c == '\b') {
      if (col_ > 0) --col_;
      pending_wrap_ = false;
    } else if (c < 0x20 || c == 0x7F) {
      Problem("control byte " + std::to_string(c));
    } else if (c < 0x80) {
      Print(c);
    } else {
      int len = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
      if (len < 0) {
        Problem("bad UTF-8 lead");
        return;
      }
      cp_ = c & (len == 1 ? 0x1F : len == 2 ? 0x0F : 0x07);
      utf8_left_ = len;
      state_ = kUtf8;
    }
  }

  std::vector<int> Numbers(std::string_view s) const {
    std::vector<int> v;
    int cur = -1;
    for (char c : s) {
      if (c == ';') {
        v.push_back(cur);
        cur = -1;
      } else if (c >= '0' && c <= '9') {
        cur = (cur < 0 ? 0 : cur * 10) + (c - '0');
      }
    }
    v.push_back(cur);
    return v;
  }

  void Csi(char final) {
    std::string_view p = params_;
    if (p == "?2026" && (final == 'h' || final == 'l')) {
      sync_depth_ += final == 'h' ? 1 : -1;
      if (sync_depth_ < 0 || sync_depth_ > 1) Problem("synchronized output unbalanced");
      if (final == 'l') ++sync_frames_;
      return;
    }
    if (p == "?1049" && (final == 'h' || final == 'l')) {
      AlternateScreen(final == 'h');
      return;
    }
    if (p == "?25" && (final == 'h' || final == 'l')) {
      cursor_visible_ = final == 'h';
      return;
    }
    // Questions this model leaves unanswered (the keyboard flags, a mode,
    // the device attributes), and the keyboard flags pushed and popped.
    if ((final == 'u' && (p == "?" || p.starts_with('>') || p.starts_with('<'))) ||
        (final == 'p' && p.ends_with('$')) || (final == 'c' && p.empty())) {
      return;
    }
    if (!p.empty() && p[0] == '?') {
      Problem("private mode " + params_ + final);
      return;
    }
    auto n = Numbers(p);
    auto arg = [&](std::size_t i, int dflt) { return i < n.size() && n[i] >= 0 ? n[i] : dflt; };
    auto clamp_row = [&](int r) { return r < 0 ? 0 : r >= rows_ ? rows_ - 1 : r; };
    auto clamp_col = [&](int c) { return c < 0 ? 0 : c >= cols_ ? cols_ - 1 : c; };
    switch (final) {
      case 'H':
        row_ = clamp_row(arg(0, 1) - 1);
        col_ = clamp_col(arg(1, 1) - 1);
        break;
      case 'A': row_ = clamp_row(row_ - arg(0, 1)); break;
      case 'B': row_ = clamp_row(row_ + arg(0, 1)); break;
      case 'C': col_ = clamp_col(col_ + arg(0, 1)); break;
      case 'D': col_ = clamp_col(col_ - arg(0, 1)); break;
      case 'G': col_ = clamp_col(arg(0, 1) - 1); break;
      case 'd': row_ = clamp_row(arg(0, 1) - 1); break;
      case 'J':
        if (arg(0, 0) != 2) Problem("erase other than all");
        for (VCell& cell : cells_) cell = VCell{U' ', -1, -1, false};
        break;
      case 'm':
        for (std::size_t i = 0; i < n.size(); ++i) {
          int v = n[i] < 0 ? 0 : n[i];
          if (v == 0) {
            fg_ = bg_ = -1;
          } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
            fg_ = v;
          } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
            bg_ = v;
          } else {
            Problem("SGR " + std::to_string(v));
          }
        }
        break;
      case 'n':
        if (arg(0, 0) == 6) {
          replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R";
        }
        break;
      default: Problem("CSI " + params_ + final); return;
    }
    if (final != 'm' && final != 'n') pending_wrap_ = false;
  }

  void AlternateScreen(bool enter) {
    if (enter == alternate_) {
      // Entered again, xterm would save the cursor anew: the shell's
      // position would be lost.
      Problem(enter ? "the alternate screen entered twice" : "the alternate screen left while not on it");
      return;
    }
    alternate_ = enter;
    pending_wrap_ = false;
    if (enter) {
      normal_ = cells_;
      saved_ = {row_, col_, fg_, bg_};
      for (VCell& cell : cells_) cell = VCell{};
    } else {
      cells_ = normal_;
      row_ = saved_[0];
      col_ = saved_[1];
      fg_ = saved_[2];
      bg_ = saved_[3];
    }
  }

  enum State { kGround, kEsc, kCsi, kUtf8 };
  int rows_, cols_;
  std::function<int(char32_t)> width_;
  std::vector<VCell> cells_;
  int row_ = 0, col_ = 0;
  bool pending_wrap_ = false;
  int fg_ = -1, bg_ = -1;
  State state_ = kGround;
  std::string params_;
  char32_t cp_ = 0;
  int utf8_left_ = 0;
  std::string replies_;
  std::vector<std::string> problems_;
  int sync_depth_ = 0;
  bool alternate_ = false;
  std::vector<VCell> normal_;   // the shell's screen while the alternate one is shown
  std::array<int, 4> saved_{};  // row, column and colours saved on entering it
  bool cursor_visible_ = true;
  int sync_frames_ = 0;
};

}  // namespace flipline::testing

// What ncurses writes for the same frames: each frame is handed to its
// screen as it is, and its own optimisation decides what to send. Only the
// output benchmark links ncurses.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "screen/screen.h"

namespace flipline {

class CursesBytes {
 public:
  // wide_box: the terminal draws the glyphs of the ambiguous families (box
  // drawing, shapes, arrows...) two columns wide. ncurses takes glyph widths
  // from the C library, which says one; such a glyph goes to ncurses as a
  // stand-in two columns wide (a Hangul syllable), and the stand-in's bytes
  // are counted as the glyph's own.
  CursesBytes(const char* term, bool wide_box);
  ~CursesBytes();
  CursesBytes(const CursesBytes&) = delete;
  CursesBytes& operator=(const CursesBytes&) = delete;

  void Frame(const Screen& screen);
  // Everything sent for the frames so far, without what ncurses sends once
  // when it starts and when it ends.
  long long Bytes();

 private:
  short Pair(std::uint8_t attr);
  char32_t StandIn(char32_t ch);

  bool wide_box_;
  int fd_ = -1;
  void* screen_ = nullptr;  // SCREEN*
  void* out_ = nullptr;     // FILE*
  void* in_ = nullptr;      // FILE*
  long long start_ = 0;
  std::map<std::uint8_t, short> pairs_;
  std::map<char32_t, char32_t> stand_ins_;   // glyph -> stand-in
  std::map<char32_t, int> original_length_;  // stand-in -> the glyph's UTF-8 length
  bool first_ = true;
  Cell last_[kScreenRows * kScreenCols];
};

}  // namespace flipline

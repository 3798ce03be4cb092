// Brings a terminal up to date with the Screen in as few bytes as it can.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

namespace flipline {

class Presenter {
 public:
  // The bytes that turn the last frame into `screen`: only the cells that
  // changed, with a cursor move only where the next cell does not follow the
  // last one written and a colour change only where the colour differs.
  std::string Frame(const Screen& screen);
  // The next frame redraws every cell (after a clear, a resize, a resume).
  void Invalidate() { valid_ = false; }

 private:
  std::array<Cell, kScreenRows * kScreenCols> last_{};
  bool valid_ = false;
};

// The SGR sequence for a console attribute: 16 colours, bright and dark.
std::string AttrSgr(std::uint8_t attr);

}  // namespace flipline

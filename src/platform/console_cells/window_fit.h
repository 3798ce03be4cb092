// Making a console's window large enough for the playfield, and putting it
// back: what the screen buffer and its window become, and in which order
// the two are set. A console refuses a buffer smaller than its window and a
// window that reaches outside its buffer, so a buffer grows before its
// window and a window shrinks before its buffer. Only the arithmetic; the
// Windows console (windows/win_console.cpp) makes the calls.
#pragma once
#include <optional>
#include <vector>

namespace flipline {

// A window on a screen buffer, in the buffer's cells, both edges included.
struct ConsoleRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  int cols() const { return right - left + 1; }
  int rows() const { return bottom - top + 1; }
  bool operator==(const ConsoleRect&) const = default;
};

// A screen buffer's size and its window.
struct ConsoleShape {
  int buffer_cols = 0;
  int buffer_rows = 0;
  ConsoleRect window;
  bool operator==(const ConsoleShape&) const = default;
};

// The shape whose window shows at least cols x rows: the window grows
// right and down from where it is (left or up where the buffer would end),
// and the buffer grows where the window would leave it. Nothing when the
// window is that large already, or when the largest window the console
// allows (largest_cols x largest_rows: the screen and the font's) is
// smaller than that: a window grown only part of the way would still be
// too small, and the player's console is left as it is.
std::optional<ConsoleShape> GrownShape(const ConsoleShape& now, int largest_cols, int largest_rows, int cols, int rows);

enum class ShapeStep { kBuffer, kWindow };

// The calls that take a console from one shape to the other, in an order
// in which each leaves the window inside the buffer: the window first when
// the new window fits in the old buffer (a window shrinking, or moving
// inside its buffer), otherwise the buffer first. A part that does not
// change is not set.
std::vector<ShapeStep> ShapeSteps(const ConsoleShape& from, const ConsoleShape& to);

}  // namespace flipline

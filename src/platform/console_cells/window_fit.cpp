/*
 * Works out the console shape whose window shows at least a given size, and the order of buffer
 * and window calls that takes a console from one shape to another. GrownShape gives the shape to
 * reach; ShapeSteps orders the two calls between any two shapes, either way.
 */
#include "platform/console_cells/window_fit.h"

#include <algorithm>

namespace flipline {

std::optional<ConsoleShape> GrownShape(const ConsoleShape& now, int largest_cols, int largest_rows, int cols,
                                       int rows) {
  int want_cols = std::max(now.window.cols(), cols);
  int want_rows = std::max(now.window.rows(), rows);
  if (want_cols == now.window.cols() && want_rows == now.window.rows()) return std::nullopt;
  if (want_cols > largest_cols || want_rows > largest_rows) return std::nullopt;
  ConsoleShape grown;
  grown.buffer_cols = std::max(now.buffer_cols, want_cols);
  grown.buffer_rows = std::max(now.buffer_rows, want_rows);
  // The window moves left only as far as the wanted width needs: with a buffer 80 wide, the window
  // at left 30 and 100 columns wanted, the buffer becomes 100 wide and left is clamp(30, 0, 0) =
  // 0.
  grown.window.left = std::clamp(now.window.left, 0, grown.buffer_cols - want_cols);
  grown.window.top = std::clamp(now.window.top, 0, grown.buffer_rows - want_rows);
  grown.window.right = grown.window.left + want_cols - 1;
  grown.window.bottom = grown.window.top + want_rows - 1;
  return grown;
}

std::vector<ShapeStep> ShapeSteps(const ConsoleShape& from, const ConsoleShape& to) {
  bool buffer = from.buffer_cols != to.buffer_cols || from.buffer_rows != to.buffer_rows;
  bool window = from.window != to.window;
  if (!buffer) return window ? std::vector<ShapeStep>{ShapeStep::kWindow} : std::vector<ShapeStep>{};
  if (!window) return {ShapeStep::kBuffer};
  // Both parts change: the window goes first only when its new edges already lie inside the old
  // buffer.
  bool fits_old_buffer = to.window.right < from.buffer_cols && to.window.bottom < from.buffer_rows;
  if (fits_old_buffer) return {ShapeStep::kWindow, ShapeStep::kBuffer};
  return {ShapeStep::kBuffer, ShapeStep::kWindow};
}

}  // namespace flipline

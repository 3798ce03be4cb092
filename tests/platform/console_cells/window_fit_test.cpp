/*
 * Checks GrownShape, which picks a larger console buffer and window that fit the 60 by 37
 * playfield, and ShapeSteps, which orders the buffer and window changes that reach that shape.
 * GrownShape returns nothing when the window already fits or the console's largest window can't
 * hold the playfield. ShapeSteps must keep the window inside the buffer after every step, both
 * while growing and while restoring the old shape.
 */
#include "platform/console_cells/window_fit.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "screen/screen.h"

namespace flipline {
namespace {

// The window is an inclusive rectangle of left, top, right and bottom, so Shape(120, 30, 0, 0,
// 120, 30) has the window {0, 0, 119, 29}.
ConsoleShape Shape(int buffer_cols, int buffer_rows, int left, int top, int cols, int rows) {
  return {buffer_cols, buffer_rows, {left, top, left + cols - 1, top + rows - 1}};
}

struct GrowCase {
  const char* name;
  ConsoleShape now;
  int largest_cols;
  int largest_rows;
  std::optional<ConsoleShape> grown;
};

TEST(WindowFit, AWindowTooSmallGrowsToThePlayfieldWhereTheConsoleAllowsIt) {
  // When the window sits at the buffer's end, it can't grow downward. For example, with 9001
  // buffer rows and the top at 8971, a 37-row window starts at 9001 - 37 = 8964. A window 50 wide
  // at left 50 in a 100-wide buffer widens to 60 by moving left to 40, so its right edge stays at
  // 99. A largest size equal to the current one, or of 0 by 0, gives nothing.
  const std::vector<GrowCase> cases = {
      {"120 x 30, no scrollback: the buffer grows first", Shape(120, 30, 0, 0, 120, 30), 160, 60,
       Shape(120, 37, 0, 0, 120, 37)},
      {"a long scrollback: only the window grows, down from where it is", Shape(120, 9001, 0, 200, 120, 30), 160, 60,
       Shape(120, 9001, 0, 200, 120, 37)},
      {"the window at the buffer's end grows up", Shape(120, 9001, 0, 8971, 120, 30), 160, 60,
       Shape(120, 9001, 0, 8964, 120, 37)},
      {"too narrow and too low, scrolled right", Shape(100, 300, 50, 10, 50, 20), 160, 60,
       Shape(100, 300, 40, 10, 60, 37)},
      {"exactly as large as the largest window", Shape(80, 25, 0, 0, 80, 25), 80, 37, Shape(80, 37, 0, 0, 80, 37)},
      {"large enough already", Shape(80, 300, 0, 0, 80, 40), 160, 60, std::nullopt},
      {"the screen is too small for 37 rows", Shape(120, 30, 0, 0, 120, 30), 160, 36, std::nullopt},
      {"a console that lets no window grow (Windows Terminal)", Shape(120, 30, 0, 0, 120, 30), 120, 30, std::nullopt},
      {"the largest size unknown", Shape(120, 30, 0, 0, 120, 30), 0, 0, std::nullopt},
  };
  for (const GrowCase& c : cases) {
    std::optional<ConsoleShape> grown = GrownShape(c.now, c.largest_cols, c.largest_rows, kScreenCols, kScreenRows);
    ASSERT_EQ(grown.has_value(), c.grown.has_value()) << c.name;
    if (!grown) continue;
    EXPECT_EQ(*grown, *c.grown) << c.name;
    // What every console demands of it.
    EXPECT_GE(grown->buffer_cols, grown->window.right + 1) << c.name;
    EXPECT_GE(grown->buffer_rows, grown->window.bottom + 1) << c.name;
  }
}

struct StepsCase {
  const char* name;
  ConsoleShape from;
  ConsoleShape to;
  std::vector<ShapeStep> steps;
};

// A larger window needs the room first, so the buffer grows before it. A buffer can't shrink under
// its window, so it shrinks after it.
TEST(WindowFit, TheBufferGrowsBeforeItsWindowAndShrinksAfterIt) {
  using enum ShapeStep;
  const ConsoleShape small = Shape(120, 30, 0, 0, 120, 30);
  const ConsoleShape grown = Shape(120, 37, 0, 0, 120, 37);
  const ConsoleShape scrollback = Shape(120, 9001, 0, 200, 120, 30);
  const ConsoleShape scrollback_grown = Shape(120, 9001, 0, 200, 120, 37);
  const std::vector<StepsCase> cases = {
      {"growing both", small, grown, {kBuffer, kWindow}},
      {"putting both back", grown, small, {kWindow, kBuffer}},
      {"growing the window inside its buffer", scrollback, scrollback_grown, {kWindow}},
      {"putting that window back", scrollback_grown, scrollback, {kWindow}},
      {"a buffer grown wider, its window as it was",
       Shape(120, 30, 0, 0, 80, 30),
       Shape(160, 30, 0, 0, 80, 30),
       {kBuffer}},
      {"nothing changed", grown, grown, {}},
  };
  for (const StepsCase& c : cases) EXPECT_EQ(ShapeSteps(c.from, c.to), c.steps) << c.name;
}

// Each step, taken as the console takes it, leaves the window inside the
// buffer and ends at the shape wanted: growing for the game and back again.
TEST(WindowFit, TheStepsThereAndBackAreEachOnesAConsoleAccepts) {
  // The last shape is one column too narrow and sits at the buffer's bottom (rows 63 to 99 of
  // 100), so its buffer must widen before the window can.
  const std::vector<ConsoleShape> consoles = {
      Shape(120, 30, 0, 0, 120, 30), Shape(120, 9001, 0, 8971, 120, 30), Shape(100, 300, 50, 10, 50, 20),
      Shape(40, 20, 0, 0, 40, 20),   Shape(59, 100, 0, 63, 59, 37),
  };
  for (const ConsoleShape& start : consoles) {
    // A largest size of 200 by 80 lets every one of these consoles grow.
    std::optional<ConsoleShape> grown = GrownShape(start, 200, 80, kScreenCols, kScreenRows);
    ASSERT_TRUE(grown.has_value());
    for (const auto& [from, to] : {std::pair{start, *grown}, std::pair{*grown, start}}) {
      ConsoleShape at = from;
      for (ShapeStep step : ShapeSteps(from, to)) {
        // Each step is applied the way a console applies it: a buffer step takes only the target's
        // buffer size, and a window step takes only the target's window.
        if (step == ShapeStep::kBuffer) {
          at.buffer_cols = to.buffer_cols;
          at.buffer_rows = to.buffer_rows;
        } else {
          at.window = to.window;
        }
        EXPECT_LT(at.window.right, at.buffer_cols);
        EXPECT_LT(at.window.bottom, at.buffer_rows);
      }
      EXPECT_EQ(at, to);
    }
  }
}

}  // namespace
}  // namespace flipline

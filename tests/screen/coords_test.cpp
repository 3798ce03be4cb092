/*
 * Checks how game coordinates become console cells. ti rounds a float to an int and saturates, and
 * ToInt truncates and saturates. SetposCell turns a game row and column into a cell, and ColorAttr
 * maps each of the fifteen color codes to its attribute byte, giving -1 outside them.
 */
#include "screen/coords.h"

#include <gtest/gtest.h>

#include "screen/colors.h"

#include <cmath>
#include <limits>
#include <utility>

namespace flipline {
namespace {

TEST(Ti, RoundsHalvesUpAndTowardZeroBelowMinusHalf) {
  struct Case {
    float x;
    int want;
  } cases[] = {
      {0.5f, 1},   {2.5f, 3}, {19.5f, 20}, {19.4f, 19}, {-0.5f, 0},  {-1.0f, 0},   {-1.5f, -1},   {-2.0f, -1},
      {-2.5f, -2}, {0.0f, 0}, {-1.49f, 0}, {0.49f, 0},  {20.0f, 20}, {18.75f, 19}, {11.775f, 12}, {22.0f, 22},
  };
  // Every case fits truncating x + 0.5 toward zero: -2.0 gives -1.5 and so -1, while -1.49 gives
  // -0.99 and so 0.
  for (const Case& c : cases) EXPECT_EQ(ti(c.x), c.want) << "ti(" << c.x << ")";
}

TEST(Ti, IsDefinedForEveryFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ti(std::nanf("")), 0);
  // Infinity and floats past the int range clamp to int max divided by ten, 214748364, or to its
  // negative.
  EXPECT_EQ(ti(inf), 2147483647 / 10);
  EXPECT_EQ(ti(-inf), -214748364);
  EXPECT_EQ(ti(3e9f), 214748364);
  EXPECT_EQ(ti(-3e9f), -214748364);
}

TEST(ToInt, TruncatesAndSaturates) {
  EXPECT_EQ(ToInt(2.9f), 2);
  EXPECT_EQ(ToInt(-2.9f), -2);
  EXPECT_EQ(ToInt(std::nanf("")), 0);
  // Out-of-range values saturate at the int limits themselves, not at ti's limits above.
  EXPECT_EQ(ToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(ToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(ToInt(2147483647.0), std::numeric_limits<int>::max());
  EXPECT_EQ(ToInt(-2147483648.0), std::numeric_limits<int>::min());
}

TEST(SetposCell, MapsGameColumnsToHalfCells) {
  struct Case {
    float column;
    int want;
  } cases[] = {
      {6.0f, 12}, {6.25f, 12}, {6.4f, 13},   {5.75f, 11}, {5.25f, 10},
      {0.25f, 0}, {-0.5f, 0},  {-0.75f, -1}, {29.5f, 59}, {30.0f, 60},
  };
  // Columns are doubled: 6.0 lands on cell 12 and 6.4 (12.8) on 13. But 6.25, exactly between two
  // cells at 12.5, goes to the lower cell 12, and -0.75 reaches -1.
  for (const Case& c : cases) EXPECT_EQ(SetposCell(0, c.column).col, c.want) << "column " << c.column;
}

TEST(SetposCell, MapsRowsWithTi) {
  struct Case {
    float row, column;
    int want_row, want_col;
  } cases[] = {
      {1, 9, 1, 18}, {15, 11, 15, 22}, {20, 0, 20, 0}, {4, 1, 4, 2}, {10, 10, 10, 20}, {19.5f, 0, 20, 0},
  };
  for (const Case& c : cases) {
    CellPos p = SetposCell(c.row, c.column);
    EXPECT_EQ(p.row, c.want_row) << c.row << "," << c.column;
    EXPECT_EQ(p.col, c.want_col) << c.row << "," << c.column;
  }
}

TEST(ColorAttr, HasTheFifteenCodesAndNothingElse) {
  const std::pair<ColorCode, int> codes[] = {
      {ColorCode::kWhite, 0x0F},
      {ColorCode::kCyan, 0x0B},
      {ColorCode::kGreen, 0x0A},
      {ColorCode::kMagenta, 0x0D},
      {ColorCode::kRed, 0x0C},
      {ColorCode::kYellow, 0x0E},
      {ColorCode::kBlue, 0x09},
      {ColorCode::kGrey, 0x07},
      {ColorCode::kDarkRed, 0x04},
      {ColorCode::kBlackOnCyan, 0xB0},
      {ColorCode::kBlackOnMagenta, 0xD0},
      {ColorCode::kDarkMagenta, 0x05},
      {ColorCode::kDarkYellow, 0x06},
      {ColorCode::kDarkGrey, 0x08},
      {ColorCode::kDarkCyan, 0x03},
  };
  // Each code's value must equal its index, so the table lists the codes in order; 15 and -1 fall
  // outside it.
  for (int code = 0; code < 15; ++code) {
    EXPECT_EQ(codes[code].first, code) << "the names in code order";
    EXPECT_EQ(ColorAttr(codes[code].first), codes[code].second) << code;
  }
  EXPECT_EQ(ColorAttr(15), -1);
  EXPECT_EQ(ColorAttr(-1), -1);
}

}  // namespace
}  // namespace flipline

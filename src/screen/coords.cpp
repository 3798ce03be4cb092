/*
 * Turns game floats into console cells: ToInt truncates and saturates, ti rounds through it, and
 * SetposCell rounds the row and four times the column, then halves the latter.
 */
#include "screen/coords.h"

#include <climits>
#include <cmath>

namespace flipline {

int ToInt(double v) {
  if (std::isnan(v)) return 0;
  // Saturating before the cast matters, since casting an out-of-range double to int is undefined.
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

int ToInt(float v) { return ToInt(static_cast<double>(v)); }

int ti(float x) {
  float v = 10.0f * x + 5.0f;
  return ToInt(v) / 10;
}

CellPos SetposCell(float row, float column) {
  // For example, column 2.6 gives ti(10.4) = (104 + 5) / 10 = 10, so console column 5.
  int q = ti(4.0f * column);
  return {ti(row), q / 2};
}

int ColorAttr(int code) {
  static constexpr std::uint8_t kAttrs[15] = {0x0F, 0x0B, 0x0A, 0x0D, 0x0C, 0x0E, 0x09, 0x07,
                                              0x04, 0xB0, 0xD0, 0x05, 0x06, 0x08, 0x03};
  if (code < 0 || code > 14) return -1;
  return kAttrs[code];
}

}  // namespace flipline

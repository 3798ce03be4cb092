// The presenter on arbitrary drawing: whatever the game draws over whatever
// frames, a model terminal shows the Screen exactly, for glyphs drawn one or
// two columns wide, measured or not.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/live/glyphs.h"
#include "platform/terminal/presenter.h"
#include "tests/platform/terminal/vt_model.h"

// Checks that the presenter keeps a model terminal in step with the Screen under random drawing.
// The first byte sets the ambiguous width (1 or 2), whether probe widths are measured, 60 or 80
// columns, and the presenter's flag. Each later group of three bytes is one operation with two
// arguments. Frames are fed mid-run on operation 3 and once at the end, after which the model must
// report no problems and show each cell's glyph.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace flipline;
  if (size < 1) return 0;
  // For example, first byte 0x05 gives ambiguous width 2, unmeasured, 60 columns.
  int ambiguous = (data[0] & 1) ? 2 : 1;
  bool measured = data[0] & 2;
  int cols = (data[0] & 4) ? 60 : 80;
  GlyphWidths widths;
  if (measured) {
    for (const GlyphFamily& f : GlyphFamilies()) widths.Set(f.probe, f.probe >= 0x3000 ? 2 : ambiguous);
  }
  TextEncoder encoder;
  Presenter presenter(encoder, widths, data[0] & 8);
  testing::VtModel vt(40, cols, [&](char32_t ch) { return ch >= 0x3000 ? 2 : ambiguous; });
  Screen s;
  static const char* kPieces[] = {"a", "==", "●", "═", "血", "，", "▄", " ", "◆x", "12"};
  // A trailing group of one or two bytes is ignored.
  for (std::size_t i = 1; i + 2 < size; i += 3) {
    std::uint8_t op = data[i], x = data[i + 1], y = data[i + 2];
    switch (op % 8) {
      case 0: s.SetAttr(x); break;
      case 1: s.Clear(); break;
      case 2: s.Recolor(x); break;
      case 3: vt.Feed(presenter.Frame(s)); break;
      case 4: presenter.Invalidate(); break;
      // Only op % 8 of 5 to 7 reaches here, yet op % 10 still reaches every piece: op 13 writes
      // piece 3, op 30 writes piece 0.
      default: s.MoveCursor(x % kScreenRows, y % kScreenCols); s.Write(kPieces[op % 10]);
    }
  }
  vt.Feed(presenter.Frame(s));
  if (!vt.problems().empty()) std::abort();
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& cell = s.At(r, c);
      // A wide glyph is checked at its left half only.
      if (cell.part == Cell::kRight) continue;
      if (vt.At(r, c).ch != cell.ch) std::abort();
      // A wide piece below 0x3000, with ambiguous glyphs one column, must leave the model's next
      // column blank.
      if (cell.part == Cell::kLeft && ambiguous == 1 && cell.ch < 0x3000 && vt.At(r, c + 1).ch != U' ') std::abort();
    }
  }
  return 0;
}

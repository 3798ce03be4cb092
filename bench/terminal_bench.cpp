// The speed of the terminal adapter's two busy parts: turning a changed
// Screen into a frame, and decoding what the keyboard sends.
#include <benchmark/benchmark.h>

#include "bench/framing.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "screen/screen.h"

namespace flipline {
namespace {

GlyphWidths Narrow() { return AnsweredWidths(1); }

// A tick's worth of change: a figure and a few monsters move, the status
// rows are written again.
void BM_FrameOfATick(benchmark::State& state) {
  GlyphWidths widths = Narrow();
  TextEncoder encoder;
  Presenter p(encoder, widths, true);
  Screen s;
  p.Frame(s);
  int t = 0;
  for (auto _ : state) {
    ++t;
    for (int m = 0; m < 8; ++m) {
      s.MoveCursor(6 + m * 3, (t + m * 7) % 56);
      s.SetAttr(0x0D);
      s.Write("  ●  ");
    }
    s.MoveCursor(1, 2);
    s.SetAttr(0x0F);
    s.Write("血量: " + std::to_string(100 - t % 50) + "  ");
    benchmark::DoNotOptimize(p.Frame(s));
  }
}
BENCHMARK(BM_FrameOfATick);

void BM_FullRedraw(benchmark::State& state) {
  GlyphWidths widths = Narrow();
  TextEncoder encoder;
  Presenter p(encoder, widths, true);
  Screen s;
  for (int r = 0; r < kScreenRows; ++r) {
    s.MoveCursor(r, 0);
    s.Write(r % 2 ? "●═血a●═血a●═血a●═血a●═血a●═血a●═血a●═血a" : "============================================");
  }
  for (auto _ : state) {
    p.Invalidate();
    benchmark::DoNotOptimize(p.Frame(s));
  }
}
BENCHMARK(BM_FullRedraw);

void BM_DecodeKittyKeys(benchmark::State& state) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += "\x1b[A\x1b[1;1:2A\x1b[1;1:3A\x1b[C y";
  std::vector<KeyEvent> out;
  for (auto _ : state) {
    KeyDecoder d;
    out.clear();
    d.Feed(bytes, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(bytes.size()));
}
BENCHMARK(BM_DecodeKittyKeys);

}  // namespace
}  // namespace flipline

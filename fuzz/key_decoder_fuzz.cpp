// The key decoder on arbitrary bytes: it must not crash, must give the same
// events however the bytes are split into reads, and must give only keys the
// game knows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "state/io.h"

namespace {

bool KnownKey(int key) {
  return (key >= 0x20 && key < 0x7F) || key == '\r' || key == '\t' || key == '\b' ||
         (key >= flipline::kKeyUp && key <= flipline::kKeyEscape) || key == flipline::kKeyF1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using flipline::KeyEvent;
  if (size < 2) return 0;
  bool gbk = data[0] & 1;
  std::size_t cut = data[1] % (size - 1);
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  cut = cut > bytes.size() ? bytes.size() : cut;

  flipline::KeyDecoder whole(gbk), split(gbk);
  std::vector<KeyEvent> a, b;
  whole.Feed(bytes, a);
  split.Feed(bytes.substr(0, cut), b);
  split.Feed(bytes.substr(cut), b);
  if (a != b || whole.Pending() != split.Pending()) std::abort();
  whole.Flush(a);
  if (whole.Pending()) std::abort();
  for (const KeyEvent& e : a) {
    bool key_event = e.type == KeyEvent::kPress || e.type == KeyEvent::kRepeat || e.type == KeyEvent::kRelease;
    if (key_event && !KnownKey(e.key)) std::abort();
  }
  return 0;
}

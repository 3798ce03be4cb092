// Turns the bytes a terminal sends into key events.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

struct KeyEvent {
  enum Type { kPress, kRepeat, kRelease };
  Type type = kPress;
  int key = 0;  // a character, or one of the kKey* codes of the Io port
  bool operator==(const KeyEvent&) const = default;
};

class KeyDecoder {
 public:
  // Decodes what it can; an incomplete sequence waits for the next bytes.
  void Feed(std::string_view bytes, std::vector<KeyEvent>& out);
  // No more bytes came in time: a pending lone Escape is a key of its own.
  void Flush(std::vector<KeyEvent>& out);
  bool Pending() const { return !buf_.empty(); }

 private:
  // Decodes one event from the front of buf_; returns the bytes used, or 0
  // when the sequence is not complete yet.
  std::size_t DecodeOne(std::vector<KeyEvent>& out);

  std::string buf_;
};

}  // namespace flipline

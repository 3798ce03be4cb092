// The page around the game, through emscripten: its terminal, its input and
// its clock (BrowserPort), the widths its terminal draws the glyphs with,
// and the browser's local storage. Only the browser build has these; the
// page's side of them is glue.js.
#pragma once
#include <cstddef>
#include <string>

#include "platform/live/glyphs.h"
#include "platform/web/web_io.h"

namespace flipline {

// The page's terminal, input and clock. A request of the page's to show the
// best games while a game runs is answered here, in the game's own loop:
// the page must not call into the module while the game waits in it.
class BrowserPort : public WebPort {
 public:
  void Write(std::string_view bytes) override;
  void Read(int timeout_ms, std::vector<WebInput>& out) override;
  long long NowMs() override;
  void Ticked(long tick) override;
  void Waiting(bool waiting) override;
};

// Measures each glyph family in the page's terminal, as a terminal's
// start-up does: the columns its probe glyph advances the cursor.
GlyphWidths ProbeGlyphWidths(TextEncoder& encoder);

// A value of the browser's local storage as read: every byte of it, a NUL
// too, as the terminal's store reads a file; a store that cannot be used
// (private windows) has none.
struct StoredValue {
  enum class Status { kMissing, kRead, kTooLarge };
  Status status = Status::kMissing;
  std::string text;       // kRead: the value in UTF-8
  std::size_t bytes = 0;  // kRead, kTooLarge: its size in UTF-8
  bool operator==(const StoredValue&) const = default;
};
// The value of key, read only when it is at most `most` bytes.
StoredValue StoredText(const std::string& key, std::size_t most);
// False when the text could not be stored (a full quota).
bool Store(const std::string& key, const std::string& text);
// Copies the value of key to a key of its own, key + suffix + "-<UTC
// time>", then -2, -3 ... where that one is taken: no copy set aside before
// is overwritten. False with why when it cannot be copied.
bool CopyAside(const std::string& key, const std::string& suffix, std::string& aside, std::string& why);

// The lock every tab of the site shares (the Web Locks API), held from
// reading the best games to writing them. A browser without the API
// gives no lock: held() is false, and the caller checks what it read instead.
class SharedLock {
 public:
  explicit SharedLock(const char* name);
  ~SharedLock();
  SharedLock(const SharedLock&) = delete;
  SharedLock& operator=(const SharedLock&) = delete;
  bool held() const { return held_; }

 private:
  const char* name_;
  bool held_ = false;
};

}  // namespace flipline

/*
 * Bridges the game to the page's JavaScript through emscripten: EM_JS functions call hooks on
 * Module, and the C++ wrappers turn their answers into input events, glyph widths, storage values
 * and a lock. Strings that JavaScript hands back are malloc'd there and freed here, through
 * TakeMallocd or std::free. The EM_ASYNC_JS functions await a promise of the page's, so the C++
 * caller resumes only once it settles.
 */
#include "platform/web/browser.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/web/browser_scores.h"

namespace flipline {

namespace {

// clang-format off
EM_JS(void, JsWrite, (const char* bytes, int size), {
  Module.fliplineWrite(UTF8ToString(bytes, size));
});

// The caller is suspended until the page's promise settles, within ms or on input.
EM_ASYNC_JS(void, JsWaitInput, (int ms), {
  await Module.fliplineWaitInput(ms);
});

EM_JS(int, JsInputCount, (), {
  return Module.fliplineInput.length;
});

// The next input as "kind\nkey", malloc'd; the caller frees it.
EM_JS(char*, JsTakeInput, (), {
  const e = Module.fliplineInput.shift();
  const text = String(e.kind) + "\n" + String(e.key === undefined ? "" : e.key);
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});

EM_JS(void, JsTicked, (double tick), {
  Module.fliplineTick = tick;
});

EM_ASYNC_JS(int, JsProbe, (const char* text), {
  return await Module.fliplineProbe(UTF8ToString(text));
});

EM_JS(void, JsWaiting, (int waiting), {
  if (Module.fliplineWaiting) Module.fliplineWaiting(waiting !== 0);
});

EM_JS(void, JsShowScores, (const char* text), {
  if (Module.fliplineScores) Module.fliplineScores(UTF8ToString(text));
});

// The value of key into a malloc'd buffer when it is at most `most` bytes;
// *size is its size in UTF-8, or -1 when there is none. Every character is
// copied, a NUL too: its size, not a NUL, ends it.
EM_JS(char*, JsStored, (const char* key, double most, double* size), {
  const text = Module.fliplineRead(UTF8ToString(key));
  if (text === null) {
    // size is a byte address; shifting it by 3 makes it an index into the 8-byte HEAPF64 view.
    HEAPF64[size >> 3] = -1;
    return 0;
  }
  const bytes = lengthBytesUTF8(text);
  HEAPF64[size >> 3] = bytes;
  if (bytes > most) return 0;
  const p = _malloc(bytes + 1);
  stringToUTF8(text, p, bytes + 1);
  return p;
});

// The text is the game's own scores text, which has no NUL.
EM_JS(int, JsStore, (const char* key, const char* text), {
  return Module.fliplineStore(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0;
});

// "+name" once copied, "-why" when not (glue.js).
EM_JS(char*, JsCopyAside, (const char* key, const char* suffix), {
  const answer = Module.fliplineCopyAside(UTF8ToString(key), UTF8ToString(suffix));
  const size = lengthBytesUTF8(answer) + 1;
  const p = _malloc(size);
  stringToUTF8(answer, p, size);
  return p;
});

EM_ASYNC_JS(int, JsLock, (const char* name), {
  return (await Module.fliplineLock(UTF8ToString(name))) ? 1 : 0;
});

EM_JS(void, JsUnlock, (const char* name), {
  Module.fliplineUnlock(UTF8ToString(name));
});
// clang-format on

std::string TakeMallocd(char* p) {
  // A null pointer becomes the empty string; std::free of null does nothing.
  std::string s = p != nullptr ? p : "";
  std::free(p);
  return s;
}

}  // namespace

void BrowserPort::Write(std::string_view bytes) { JsWrite(bytes.data(), static_cast<int>(bytes.size())); }

void BrowserPort::Read(int timeout_ms, std::vector<WebInput>& out) {
  // Waits only when nothing is queued and a timeout is given, then drains every queued input
  // without waiting again.
  if (JsInputCount() == 0 && timeout_ms > 0) JsWaitInput(timeout_ms);
  while (JsInputCount() > 0) {
    std::string text = TakeMallocd(JsTakeInput());
    std::size_t nl = text.find('\n');
    // JsTakeInput always puts a newline after the kind, so nl marks its end. A "scores" request is
    // answered here in the game's loop and never reaches the game.
    if (text.compare(0, nl, "scores") == 0) {
      JsShowScores(BrowserScoresText().c_str());
      continue;
    }
    WebInput in;
    // Inputs of an unknown kind are dropped.
    if (!WebInputKind(std::string_view(text).substr(0, nl), in.kind)) continue;
    // Everything after the newline; empty when the page's event had no key.
    in.key = text.substr(nl + 1);
    out.push_back(std::move(in));
  }
}

long long BrowserPort::NowMs() { return static_cast<long long>(emscripten_get_now()); }

void BrowserPort::Ticked(long tick) { JsTicked(static_cast<double>(tick)); }

void BrowserPort::Waiting(bool waiting) { JsWaiting(waiting ? 1 : 0); }

GlyphWidths ProbeGlyphWidths(TextEncoder& encoder) {
  GlyphWidths widths;
  for (const GlyphFamily& f : GlyphFamilies()) {
    std::string text;
    encoder.Append(text, f.probe);
    int columns = JsProbe(text.c_str());
    // Only an answer of 1 or 2 columns is kept; any other answer leaves that family's width unset.
    if (columns == 1 || columns == 2) widths.Set(f.probe, columns);
  }
  return widths;
}

StoredValue StoredText(const std::string& key, std::size_t most) {
  StoredValue v;
  double size = -1;
  char* p = JsStored(key.c_str(), static_cast<double>(most), &size);
  // The page always writes size: -1 means there is no value under key.
  if (size < 0) return v;
  v.bytes = static_cast<std::size_t>(size);
  // A size came back but no buffer: the value is more than most bytes.
  if (p == nullptr) {
    v.status = StoredValue::Status::kTooLarge;
    return v;
  }
  v.status = StoredValue::Status::kRead;
  // Copies by size, so a NUL inside the value is kept rather than ending it.
  v.text.assign(p, v.bytes);
  std::free(p);
  return v;
}

bool Store(const std::string& key, const std::string& text) { return JsStore(key.c_str(), text.c_str()) != 0; }

bool CopyAside(const std::string& key, const std::string& suffix, std::string& aside, std::string& why) {
  std::string answer = TakeMallocd(JsCopyAside(key.c_str(), suffix.c_str()));
  // The first character says which: after '+' comes the new key's name, after '-' the reason.
  bool copied = answer.starts_with('+');
  (copied ? aside : why) = answer.substr(1);
  return copied;
}

// JsLock awaits the page, so construction waits until the lock is granted or refused.
SharedLock::SharedLock(const char* name) : name_(name) { held_ = JsLock(name) != 0; }

SharedLock::~SharedLock() {
  // Released only when it was granted. Only the pointer is kept, so name must outlive the lock.
  if (held_) JsUnlock(name_);
}

}  // namespace flipline

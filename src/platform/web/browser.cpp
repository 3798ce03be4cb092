#include "platform/web/browser.h"

#include <emscripten.h>

#include <cstdlib>

namespace flipline {

namespace {

// clang-format off
EM_JS(void, JsWrite, (const char* bytes, int size), {
  Module.fliplineWrite(UTF8ToString(bytes, size));
});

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

EM_JS(char*, JsStored, (const char* key), {
  let text = "";
  try {
    text = window.localStorage.getItem(UTF8ToString(key)) || "";
  } catch (e) {
  }
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});

EM_JS(int, JsStore, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::string TakeMallocd(char* p) {
  std::string s = p != nullptr ? p : "";
  std::free(p);
  return s;
}

}  // namespace

void BrowserPort::Write(std::string_view bytes) { JsWrite(bytes.data(), static_cast<int>(bytes.size())); }

void BrowserPort::Read(int timeout_ms, std::vector<WebInput>& out) {
  if (JsInputCount() == 0 && timeout_ms > 0) JsWaitInput(timeout_ms);
  while (JsInputCount() > 0) {
    std::string text = TakeMallocd(JsTakeInput());
    std::size_t nl = text.find('\n');
    WebInput in;
    if (!WebInputKind(std::string_view(text).substr(0, nl), in.kind)) continue;
    in.key = text.substr(nl + 1);
    out.push_back(std::move(in));
  }
}

long long BrowserPort::NowMs() { return static_cast<long long>(emscripten_get_now()); }

void BrowserPort::Ticked(long tick) { JsTicked(static_cast<double>(tick)); }

GlyphWidths ProbeGlyphWidths(TextEncoder& encoder) {
  GlyphWidths widths;
  for (const GlyphFamily& f : GlyphFamilies()) {
    std::string text;
    encoder.Append(text, f.probe);
    int columns = JsProbe(text.c_str());
    if (columns == 1 || columns == 2) widths.Set(f.probe, columns);
  }
  return widths;
}

std::string StoredText(const std::string& key) { return TakeMallocd(JsStored(key.c_str())); }

bool Store(const std::string& key, const std::string& text) { return JsStore(key.c_str(), text.c_str()) != 0; }

}  // namespace flipline

// The game in a browser page: the Io port over a WebPort. The page's
// terminal (xterm.js) takes the presenter's frames as a terminal would;
// keys come from the page's keydown and keyup, so an arrow is down exactly
// while it is held.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/live/glyphs.h"
#include "platform/live/live_io.h"
#include "platform/terminal/presenter.h"
#include "screen/screen.h"

namespace flipline {

// One input of the page, as its script sends it.
struct WebInput {
  enum Kind {
    kPress,    // keydown; key is the DOM KeyboardEvent.key ("ArrowLeft", " ", "n")
    kRepeat,   // keydown of a key held down (event.repeat)
    kRelease,  // keyup
    kBlur,     // the page lost the focus: no key up will come for what is held
    kHidden,   // the tab was hidden
    kStop,     // the player ended the game from the page (a new game, the demo ...)
  };
  Kind kind = kPress;
  std::string key;
};

// The kind named by the page's script ("press", "repeat", "release",
// "blur", "hidden", "stop"); false for another word.
bool WebInputKind(std::string_view word, WebInput::Kind& kind);

// The key of a DOM KeyboardEvent.key, as the Io port names keys: the four
// arrows, Escape and F1 as their kKey* codes, Enter, Tab and Backspace as
// their control characters, one printable ASCII character as itself. 0 for
// the keys the game has no use for (Shift, F2, "Unidentified", "é" ...).
int KeyOfDomName(std::string_view name);

// What the page gives the game: its terminal, its input and its clock.
class WebPort {
 public:
  virtual ~WebPort() = default;
  // Writes a frame to the page's terminal.
  virtual void Write(std::string_view bytes) = 0;
  // Appends the page's inputs to out, waiting up to timeout_ms for the
  // first; the page runs meanwhile.
  virtual void Read(int timeout_ms, std::vector<WebInput>& out) = 0;
  // Milliseconds of a steady clock.
  virtual long long NowMs() = 0;
  // The game has done `tick` ticks (for the page's own use).
  virtual void Ticked(long tick) { (void)tick; }
  // The game waits for a key (paused, at the talent offer, at the end's
  // prompt): true when it starts waiting, false when a key came.
  virtual void Waiting(bool waiting) { (void)waiting; }
};

class WebIo : public LiveIo {
 public:
  // widths: how the page's terminal draws each glyph family, measured by
  // the caller before the game starts.
  WebIo(WebPort& port, const Screen& screen, TextEncoder& encoder, const GlyphWidths& widths,
        const LiveIoOptions& options);

  // A hidden tab pauses the game as the space key does, a press the
  // recording keeps; not while the game waits for a key already (paused,
  // or at the talent offer), where a space would go on, nor in a replay,
  // which takes no keys. Losing the focus lets go of every arrow held. A
  // stop from the page ends the game as Ctrl-C does in a terminal, at the
  // end of the tick in progress (or at once where the game waits for a
  // key): the recording then ends with the tick the screen shows.
  int ReadKey() override;

 private:
  void Present() override;
  void Pump(int timeout_ms) override;
  bool RedrawDue() const override { return false; }
  long long NowMs() override { return port_.NowMs(); }
  void OnTick(const Game& g) override;
  void WaitingForKey(bool waiting) override;
  void Wait(bool waiting);
  void Take(const WebInput& in);

  WebPort& port_;
  Presenter presenter_;
  int waits_ = 0;  // the waits for a key going on: the game's and a page's
  bool waiting_for_key_ = false;
  bool stop_asked_ = false;
};

}  // namespace flipline

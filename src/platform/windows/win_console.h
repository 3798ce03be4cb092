// The Windows console as a ConsolePort: a screen buffer of the game's own,
// the console's window made large enough for it where the console allows,
// the console's title, the input records, the control events, and the
// give-back of everything on every way out.
#pragma once
#include <string>

#include "platform/console_cells/console_port.h"
#include "platform/live/glyphs.h"

namespace flipline {

struct WinConsoleState;

class WinConsole : public ConsolePort {
 public:
  // Takes the console: saves its modes, its title and the size of its
  // buffer and window; grows a window smaller than the playfield where the
  // console allows a window that large (the classic console host does, as
  // far as the screen has room; Windows Terminal does not); makes and shows
  // the game's screen buffer with the cursor hidden, turns the input raw
  // (Ctrl-C a key), asks for 1 ms timer steps and installs the control
  // handler. Throws std::runtime_error when standard input or output is no
  // console.
  WinConsole();
  ~WinConsole() override;
  WinConsole(const WinConsole&) = delete;
  WinConsole& operator=(const WinConsole&) = delete;

  // How wide the console draws one glyph of each family: each probe glyph
  // written at the buffer's top left, the cursor read back.
  GlyphWidths ProbeWidths();

  bool Draw(const ConsoleFrame& frame, const std::vector<CellSpan>& spans) override;
  bool Read(int timeout_ms, std::vector<ConsoleInput>& out) override;
  TermSize Size() override;
  int TakeStop() override;
  long long NowMs() override;
  void SetTitle(const std::string& text) override;

  // The old screen buffer active again with its size, window, cursor and
  // colours, the console's title and the input's modes back, the timer's
  // steps given back; then text (UTF-8) on the old buffer. Once: later
  // calls only write their text.
  void GiveBack(const std::string& text);

 private:
  WinConsoleState* s_;
};

// Writes UTF-8 text to the console's active screen buffer, or to standard
// error where that is no console.
void WriteConsoleText(const std::string& text);

}  // namespace flipline

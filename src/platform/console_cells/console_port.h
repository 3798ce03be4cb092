// What the console adapter needs of a console; the Windows one is
// WinConsole, tests put a scripted one in its place.
#pragma once
#include <string>
#include <vector>

#include "platform/console_cells/cells.h"
#include "platform/console_cells/console_keys.h"
#include "platform/terminal/terminal_port.h"

namespace flipline {

struct ConsoleInput {
  enum Type { kKey, kFocusLost, kResized };
  Type type = kKey;
  ConsoleKeyRecord key;  // kKey
};

class ConsolePort {
 public:
  virtual ~ConsolePort() = default;
  // Writes the spans of frame at the buffer's top left; false once the
  // console is gone.
  virtual bool Draw(const ConsoleFrame& frame, const std::vector<CellSpan>& spans) = 0;
  // Appends the input records waiting, waiting up to timeout_ms for the
  // first (a stop wakes it at once); false once the console is gone.
  virtual bool Read(int timeout_ms, std::vector<ConsoleInput>& out) = 0;
  // The size of the console's window; 0 rows: unknown.
  virtual TermSize Size() = 0;
  // The signal number of a stop that came from outside the input (Ctrl-Break,
  // the window closed, logging off, shutting down), or 0; taken once.
  virtual int TakeStop() = 0;
  // Milliseconds of a steady clock.
  virtual long long NowMs() = 0;
  // Makes text (plain ASCII) the console's title; the console's own title
  // comes back when the console is given back.
  virtual void SetTitle(const std::string& text) = 0;
};

}  // namespace flipline

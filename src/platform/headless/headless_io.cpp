#include "platform/headless/headless_io.h"

#include <cerrno>

#include "platform/exit_status.h"
#include "platform/script/trace.h"
#include "state/state.h"

namespace flipline {

HeadlessIo::HeadlessIo(KeyScript script, long tick_limit, std::vector<std::string> trace,
                       std::FILE* out)
    : keys_(std::move(script)), tick_limit_(tick_limit), trace_(std::move(trace)), out_(out) {}

bool HeadlessIo::KeyDown(Arrow key) { return keys_.KeyDown(key, Now()); }

bool HeadlessIo::KeyWaiting() { return keys_.KeyWaiting(Now()); }

int HeadlessIo::ReadKey() {
  // A read that waits takes the next press whatever its tick; with none left
  // nothing could ever answer it, so the run ends here.
  if (auto key = keys_.NextPress()) return *key;
  throw RunStopped{kStatusOk};
}

void HeadlessIo::Sleep(int ms) { clock_ms_ += ms; }

void HeadlessIo::TickDone(const Game& g) {
  ++ticks_;
  if (!trace_.empty()) {
    errno = 0;
    WriteTraceLine(out_, g, ticks_, trace_);
    // Nothing more can be told of a run whose output fails.
    if (std::ferror(out_) != 0) {
      write_error_ = errno != 0 ? errno : EIO;
      throw RunStopped{kStatusOk};
    }
  }
  if (ticks_ >= tick_limit_ || keys_.EndsAfter(ticks_)) throw RunStopped{kStatusOk};
}

}  // namespace flipline

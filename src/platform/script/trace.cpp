/*
 * Writes one trace line per finished tick to an OutputFile, then passes the tick inward.
 */
#include "platform/script/trace.h"

#include <cerrno>
#include <utility>

#include "platform/exit_status.h"
#include "state/fields.h"
#include "state/state.h"

namespace flipline {

void WriteTraceLine(std::FILE* out, const Game& g, long tick, const std::vector<std::string>& names) {
  std::fprintf(out, "tick=%ld", tick);
  for (const std::string& name : names) {
    std::fprintf(out, " %s=%s", name.c_str(), FieldValue(g, name).c_str());
  }
  std::fputc('\n', out);
}

TracingIo::TracingIo(Io& inner, OutputFile& out, std::vector<std::string> names, Output kind)
    : ForwardingIo(inner), out_(out), names_(std::move(names)), kind_(kind) {}

void TracingIo::TickDone(const Game& g) {
  if (!names_.empty() && out_.stream() != nullptr) {
    // Cleared so that CheckBuffered reports this write's errno, not an older one.
    errno = 0;
    WriteTraceLine(out_.stream(), g, Now(), names_);
    // A file is flushed, and after a failure stream() is null and later lines are skipped; run
    // output is only checked, and a failure stops the run.
    if (kind_ == Output::kFile) {
      out_.Flush();
    } else if (!out_.CheckBuffered()) {
      throw RunStopped{kStatusOk};
    }
  }
  // Comes after the line, so an inner TickDone that stops the run still finds this tick written.
  ForwardingIo::TickDone(g);
}

}  // namespace flipline

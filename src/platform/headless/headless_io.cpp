#include "platform/headless/headless_io.h"

#include "game/state.h"

namespace flipline {

HeadlessIo::HeadlessIo(KeyScript script, long tick_limit, std::vector<std::string> trace,
                       std::FILE* out)
    : script_(std::move(script)), tick_limit_(tick_limit), trace_(std::move(trace)), out_(out) {}

bool HeadlessIo::KeyDown(Arrow key) {
  // Ticks only go forward, so the holds are walked once over the whole run.
  while (next_hold_ < script_.holds.size() && script_.holds[next_hold_].tick <= Now()) {
    keys_ = script_.holds[next_hold_++].keys;
  }
  static constexpr unsigned kBits[] = {kBitLeft, kBitUp, kBitRight, kBitDown};
  return (keys_ & kBits[static_cast<int>(key)]) != 0;
}

bool HeadlessIo::KeyWaiting() {
  return next_type_ < script_.types.size() && script_.types[next_type_].tick <= Now();
}

int HeadlessIo::ReadKey() {
  // A read that waits takes the next press whatever its tick; with none left
  // nothing could ever answer it, so the run ends here.
  if (next_type_ >= script_.types.size()) throw RunStopped{0};
  return script_.types[next_type_++].key;
}

void HeadlessIo::Sleep(int ms) { clock_ms_ += ms; }

void HeadlessIo::TickDone(const Game& g) {
  ++ticks_;
  if (!trace_.empty()) {
    std::fprintf(out_, "tick=%ld", ticks_);
    for (const std::string& name : trace_) {
      std::fprintf(out_, " %s=%s", name.c_str(), FieldValue(g, name).c_str());
    }
    std::fputc('\n', out_);
  }
  if (ticks_ >= tick_limit_) throw RunStopped{0};
}

}  // namespace flipline

/*
 * A replay with no real time: a sleep only adds its milliseconds to clock_ms_, and the run stops
 * with status 0 once the tick limit is reached.
 */
#include "platform/headless/headless_io.h"

#include <utility>

#include "platform/exit_status.h"

namespace flipline {

HeadlessIo::HeadlessIo(KeyScript script, long tick_limit) : ReplayingIo(std::move(script)), tick_limit_(tick_limit) {}

void HeadlessIo::Sleep(int ms) { clock_ms_ += ms; }

void HeadlessIo::TickDone(const Game& g) {
  ReplayingIo::TickDone(g);
  if (ticks() >= tick_limit_) throw RunStopped{kStatusOk};
}

}  // namespace flipline

#include "platform/scores/tally.h"

#include "state/state.h"

namespace flipline {

TallyingIo::TallyingIo(Io& inner, const Game& g) : ForwardingIo(inner), last_d_(g.D) {}

void TallyingIo::Sleep(int ms) {
  ForwardingIo::Sleep(ms);
  // Here only when the whole pause was slept: a run stopped during it
  // throws through.
  if (ms > 0) played_ms_ += ms;
}

void TallyingIo::TickDone(const Game& g) {
  Count(g);
  ForwardingIo::TickDone(g);
}

int TallyingIo::Deaths(const Game& g) {
  Count(g);
  return deaths_;
}

void TallyingIo::Count(const Game& g) {
  // D goes up by one at each death and back to 0 after a won wave, and a
  // tick lies between any two of these.
  if (g.D > last_d_) deaths_ += g.D - last_d_;
  last_d_ = g.D;
}

}  // namespace flipline

// What a game's state forgets and its result needs: the deaths of all its
// waves (the state's D counts those of the current wave only) and the time
// played. Sits between the game and its Io and passes everything on.
#pragma once
#include "platform/forwarding_io.h"

namespace flipline {

class TallyingIo : public ForwardingIo {
 public:
  // g: the game at its start, whose deaths so far (a --set D) are not counted.
  TallyingIo(Io& inner, const Game& g);

  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

  // The deaths up to g, which may have died since its last tick (a run
  // stopped during "GAME OVER..." has).
  int Deaths(const Game& g);
  // The time played by the game's own clock: every pause it slept in full,
  // each tick's pause of its wave and the pauses between scenes. Neither
  // the pause key, the talent offer, a suspend nor a terminal too small to
  // play in counts, nor the time drawing takes.
  long long played_ms() const { return played_ms_; }

 private:
  void Count(const Game& g);

  int last_d_;
  int deaths_ = 0;
  long long played_ms_ = 0;
};

}  // namespace flipline

// An Io that passes every call on to another: the base of the layers an
// adapter's start-up stacks between the game and the adapter (the
// recording, the trace, the tally), each of which adds its work to some of
// the calls. It counts the ticks done, so that a layer knows its tick.
#pragma once
#include "state/io.h"

namespace flipline {

class ForwardingIo : public Io {
 public:
  explicit ForwardingIo(Io& inner) : inner_(inner) {}

  bool KeyDown(Arrow key) override { return inner_.KeyDown(key); }
  bool KeyWaiting() override { return inner_.KeyWaiting(); }
  int ReadKey() override { return inner_.ReadKey(); }
  void Sleep(int ms) override { inner_.Sleep(ms); }
  // Counts the tick before passing it on: a tick whose end stops the run
  // below is done all the same.
  void TickDone(const Game& g) override {
    ++ticks_;
    inner_.TickDone(g);
  }

  long ticks() const { return ticks_; }

 protected:
  // The tick whose poll comes next, or whose end is being done.
  long Now() const { return ticks_ + 1; }

 private:
  Io& inner_;
  long ticks_ = 0;
};

}  // namespace flipline

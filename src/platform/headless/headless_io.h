// Keys from a script, virtual time: the game without a terminal.
#pragma once
#include "platform/script/key_script.h"
#include "platform/script/replaying_io.h"

namespace flipline {

class HeadlessIo : public ReplayingIo {
 public:
  // tick_limit: the run ends after that tick (or earlier at the script's
  // end line).
  HeadlessIo(KeyScript script, long tick_limit);

  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

  long long clock_ms() const { return clock_ms_; }

 private:
  long tick_limit_;
  long long clock_ms_ = 0;
};

}  // namespace flipline

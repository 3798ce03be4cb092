// Keys from a script, virtual time: the game without a terminal.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/script/scripted_keys.h"
#include "state/io.h"

namespace flipline {

class HeadlessIo : public Io {
 public:
  // tick_limit: the run ends after that tick (or earlier at the script's
  // end line). trace: names printed after every tick to `out`.
  HeadlessIo(KeyScript script, long tick_limit, std::vector<std::string> trace, std::FILE* out);

  bool KeyDown(Arrow key) override;
  bool KeyWaiting() override;
  int ReadKey() override;
  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

  long ticks() const { return ticks_; }
  // The errno of a trace line that could not be written (the run then
  // ended at its tick), or 0.
  int write_error() const { return write_error_; }
  long long clock_ms() const { return clock_ms_; }

 private:
  long Now() const { return ticks_ + 1; }  // the tick whose poll comes next

  ScriptedKeys keys_;
  long tick_limit_;
  std::vector<std::string> trace_;
  std::FILE* out_;
  long ticks_ = 0;
  long long clock_ms_ = 0;
  int write_error_ = 0;
};

}  // namespace flipline

// The --trace lines written after every tick, headless or in a terminal.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forwarding_io.h"
#include "platform/script/output_file.h"

namespace flipline {

struct Game;

// "tick=<n> NAME=VALUE ..." and a newline.
void WriteTraceLine(std::FILE* out, const Game& g, long tick, const std::vector<std::string>& names);

// Writes the trace line of every tick as the tick ends, then passes the
// tick on; everything else passes straight through.
class TracingIo : public ForwardingIo {
 public:
  // Where the lines go, and what a line that cannot be written does.
  enum class Output {
    // A file read while the game plays (--trace-file): each line is
    // flushed; a line that fails gives the trace up, and the game plays on
    // to say so at its end.
    kFile,
    // The run's own output (the headless runner's standard output): the
    // lines go out in large buffers; a write that fails ends the run at
    // that tick, as nothing more can be told of it.
    kRunOutput,
  };
  // names: the fields of every line; with none, nothing is written.
  TracingIo(Io& inner, OutputFile& out, std::vector<std::string> names, Output kind);

  void TickDone(const Game& g) override;

 private:
  OutputFile& out_;
  std::vector<std::string> names_;
  Output kind_;
};

}  // namespace flipline

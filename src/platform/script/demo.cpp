#include "platform/script/demo.h"

#include "platform/script/options.h"

namespace flipline {

bool ReadDemo(std::string_view text, Demo& out, std::string& error) {
  out = {};
  if (!ParseKeyScript(text, out.script, error)) return false;
  // The one reading of a command line checks every set against its field.
  CommandLine cl;
  if (!ParseCommandLine(out.script.args, false, cl, error)) {
    error = "# args: " + error;
    return false;
  }
  bool only_seed_and_sets = cl.request == CommandLine::Request::kRun && !cl.headless && !cl.demo &&
                            cl.trace.empty() && cl.record_file.empty() && cl.replay_file.empty() &&
                            cl.trace_file.empty();
  if (!only_seed_and_sets) {
    error = "# args: only --seed and --set go with a recording to watch";
    return false;
  }
  if (!cl.seed && !out.script.seed) {
    error = "the recording names no seed ('# seed N')";
    return false;
  }
  out.seed = cl.seed.value_or(out.script.seed.value_or(0));
  out.sets = std::move(cl.sets);
  return true;
}

}  // namespace flipline

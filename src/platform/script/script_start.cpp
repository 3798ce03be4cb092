/*
 * Combines the command line with the script's args and seed comment, the command line winning each
 * choice.
 */
#include "platform/script/script_start.h"

namespace flipline {

bool StartOfScript(const KeyScript& script, const CommandLine& cl, ScriptStart& out, std::string& error) {
  out = {};
  CommandLine args;
  if (!ParseScriptArgs(script.args, args, error)) {
    error = "line " + std::to_string(script.args_line) + ": # args: " + error;
    return false;
  }
  if (cl.seed) {
    out.seed = cl.seed;
  } else if (args.seed) {
    out.seed = args.seed;
  } else if (!script.seed_error.empty()) {
    error = script.seed_error;
    return false;
  } else {
    out.seed = script.seed;
  }
  // The script's sets come first, so the command line's set of the same name is applied after it.
  out.sets = std::move(args.sets);
  out.sets.insert(out.sets.end(), cl.sets.begin(), cl.sets.end());
  out.language = cl.language.value_or(args.language.value_or(Language::kZh));
  out.speed = cl.speed ? cl.speed : args.speed;
  return true;
}

}  // namespace flipline

/*
 * Turns a recording's text into a Demo: parses its keys, reads its start as for any key script,
 * and refuses a recording that names no seed.
 */
#include "platform/script/demo.h"

#include "platform/script/script_start.h"

namespace flipline {

bool ReadDemo(std::string_view text, const CommandLine& cl, Demo& out, std::string& error) {
  out = {};
  if (!ParseKeyScript(text, out.script, error)) return false;
  ScriptStart start;
  if (!StartOfScript(out.script, cl, start, error)) return false;
  if (!start.seed) {
    error = "the recording names no seed ('# seed N')";
    return false;
  }
  out.seed = *start.seed;
  out.sets = std::move(start.sets);
  out.language = start.language;
  return true;
}

}  // namespace flipline

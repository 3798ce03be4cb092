// The command line on arbitrary words, for the terminal game and the headless
// runner alike: nothing may crash, and what is taken must be sound. An
// accepted line, written out again in either option form, must read the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/script/command_line.h"
#include "state/fields.h"

namespace {

using flipline::CommandLine;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Same(const CommandLine& a, const CommandLine& b) {
  return a.request == b.request && a.headless == b.headless && a.seed == b.seed && a.sets == b.sets &&
         a.trace == b.trace && a.record_file == b.record_file && a.replay_file == b.replay_file &&
         a.trace_file == b.trace_file && a.keys_file == b.keys_file && a.ticks == b.ticks && a.print == b.print &&
         a.no_scores == b.no_scores && a.demo == b.demo && a.no_sleep == b.no_sleep && a.speed == b.speed &&
         a.language == b.language;
}

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& w : v) s += (s.empty() ? "" : ",") + w;
  return s;
}

// The parsed line written out again: `--name=value` when `joined`, else
// `--name value` wherever the value cannot be taken for an option.
std::vector<std::string> WriteOut(const CommandLine& c, bool joined) {
  std::vector<std::string> args;
  auto add = [&](const std::string& name, const std::string& value) {
    if (joined || value.starts_with("--")) {
      args.push_back(name + "=" + value);
    } else {
      args.push_back(name);
      args.push_back(value);
    }
  };
  if (c.headless) args.push_back("--headless");
  if (c.seed) add("--seed", std::to_string(*c.seed));
  for (const std::string& s : c.sets) add("--set", s);
  if (!c.trace.empty()) add("--trace", Join(c.trace));
  if (!c.record_file.empty()) add("--record", c.record_file);
  if (!c.replay_file.empty()) add("--replay", c.replay_file);
  if (!c.trace_file.empty()) add("--trace-file", c.trace_file);
  if (c.no_scores) args.push_back("--no-scores");
  if (c.demo) args.push_back("--demo");
  if (c.no_sleep) args.push_back("--no-sleep");
  if (c.speed) add("--speed", std::to_string(*c.speed));
  if (c.language) add("--lang", *c.language == flipline::Language::kEn ? "en" : "zh");
  if (!c.keys_file.empty()) add("--keys", c.keys_file);
  if (c.ticks) add("--ticks", std::to_string(*c.ticks));
  if (!c.print.empty()) add("--print", Join(c.print));
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Words split at NUL bytes; the first byte picks the runner's own line.
  if (size == 0) return 0;
  bool headless_runner = data[0] & 1;
  std::vector<std::string> args(1);
  for (std::size_t i = 1; i < size && args.size() <= 24; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  CommandLine line;
  std::string error;
  bool ok = flipline::ParseCommandLine(args, headless_runner, line, error);
  if (!ok) {
    Check(!error.empty());
    return 0;
  }
  // A word starting with "--" is never an option's value ("-h" may be: a
  // file of that name).
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "--version") Check(line.request != CommandLine::Request::kRun);
  }
  if (line.request != CommandLine::Request::kRun) return 0;
  for (const std::string& set : line.sets) Check(flipline::CheckSet(set, error));
  for (const std::string& name : line.trace) Check(!name.empty());
  for (bool joined : {true, false}) {
    CommandLine again;
    Check(flipline::ParseCommandLine(WriteOut(line, joined), headless_runner, again, error));
    Check(Same(line, again));
  }
  return 0;
}

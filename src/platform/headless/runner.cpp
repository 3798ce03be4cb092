/*
 * Runs one game with no terminal: it reads the key script named on the command line, settles the
 * seed and options from the script and the command line, and builds the game over a HeadlessIo
 * wrapped by a tracing layer that writes to out. The game runs until RunStopped ends it. Then the
 * sections requested with print are written to out, but only when no trace line has failed to
 * write. The result is an exit status: usage for bad input, output failure when out could not be
 * written, otherwise ok.
 */
#include "platform/headless/runner.h"

#include <cstring>
#include <string_view>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "platform/exit_status.h"
#include "platform/game_setup.h"
#include "platform/headless/headless_io.h"
#include "platform/script/command_line.h"
#include "platform/script/output_file.h"
#include "platform/script/script_start.h"
#include "platform/script/trace.h"
#include "platform/text/quote.h"
#include "state/fields.h"
#include "state/numbers.h"
#include "state/state.h"

namespace flipline {

namespace {

// Used when the command line gives no tick count.
constexpr long kDefaultTickLimit = 1000000;

// A section name matching none of these prints nothing; "state" prints every scalar field as
// name=value, then the tick count and the virtual clock.
void PrintSection(std::FILE* out, const std::string& section, Game& g, const HeadlessIo& io) {
  if (section == "state") {
    for (std::string_view name : ScalarNames()) {
      std::fprintf(out, "%.*s=%s\n", static_cast<int>(name.size()), name.data(), FieldValue(g, name).c_str());
    }
    std::fprintf(out, "ticks=%ld\nclock_ms=%lld\n", io.ticks(), io.clock_ms());
  } else if (section == "screen") {
    std::fputs(ScreenText(g).c_str(), out);
  } else if (section == "colors") {
    std::fprintf(out, "--- colors\n");
    for (int r = 0; r < kScreenRows; ++r) std::fprintf(out, "%s\n", g.scr.RowColors(r).c_str());
  } else if (section == "entities") {
    std::fprintf(out, "--- entities\n");
    for (int i = g.bl; i <= g.br; ++i) {
      const Entity& e = g.B[i];
      std::fprintf(out, "%d %d %s %s %s %s %d %d %d %d %d\n", i, e.kind, FloatText(e.x).c_str(), FloatText(e.y).c_str(),
                   FloatText(e.vx).c_str(), FloatText(e.vy).c_str(), e.tag, e.count, e.var, e.live, e.hit);
    }
  }
}

}  // namespace

int RunHeadless(const CommandLine& cl, std::uint32_t default_seed, std::FILE* out, std::FILE* err) {
  KeyScript script;
  std::string error;
  // With no keys file the script stays empty and still goes through StartOfScript below.
  if (!cl.keys_file.empty() && !LoadKeyScript(cl.keys_file, script, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return kStatusUsage;
  }
  // A recorded script names its seed and may bring its own options; the
  // command line's still win.
  ScriptStart start;
  if (!StartOfScript(script, cl, start, error)) {
    std::fprintf(err, "flipline: %s: %s\n", Quoted(cl.keys_file).c_str(), error.c_str());
    return kStatusUsage;
  }

  // The script is moved into the Io here and is not used afterwards.
  HeadlessIo io(std::move(script), cl.ticks.value_or(kDefaultTickLimit));
  OutputFile output("standard output", "", out, OutputFile::Stream::kBorrowed);
  TracingIo tracing(io, output, cl.trace, TracingIo::Output::kRunOutput);
  auto g = NewGame(start.seed.value_or(default_seed), &tracing, GameContent());
  g->texts = &TextsIn(start.language);
  // A set that cannot be applied stops the run before any tick; sets that applied but were not
  // carried out only give warnings.
  if (!ApplySets(*g, start.sets, error)) return UsageError(err, error);
  for (const std::string& line : UndoneSets(*g, start.sets)) {
    std::fprintf(err, "flipline: warning: %s\n", line.c_str());
  }

  // Only RunStopped is caught; any other exception leaves RunHeadless.
  try {
    RunGame(*g);
  } catch (const RunStopped&) {
    // The script ran dry at a read, the tick limit or its end was reached,
    // or a trace line could not be written.
  }
  // A failed trace write skips the sections, so nothing more is written to a stream already known
  // to fail.
  int write_error = output.error();
  if (write_error == 0) {
    for (const std::string& section : cl.print) PrintSection(out, section, *g, io);
    // The flush reports a write failure that was still waiting in the stream's buffer after the
    // sections.
    write_error = FlushError(out);
  }
  if (write_error != 0) {
    std::fprintf(err, "flipline: cannot write to standard output: %s\n", std::strerror(write_error));
    return kStatusOutputFailed;
  }
  return kStatusOk;
}

int RunHeadless(const std::vector<std::string>& args, std::uint32_t default_seed, std::FILE* out, std::FILE* err) {
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, true, cl, error)) return UsageError(err, error);
  // Only a plain run request goes on; a request for help or the version is reported as a usage
  // error.
  if (cl.request != CommandLine::Request::kRun) {
    return UsageError(err, "--help and --version are answered by flipline itself, not by a run");
  }
  return RunHeadless(cl, default_seed, out, err);
}

}  // namespace flipline

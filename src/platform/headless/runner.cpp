#include "platform/headless/runner.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "flow/content.h"
#include "flow/flow.h"
#include "platform/headless/headless_io.h"
#include "platform/script/options.h"
#include "platform/script/trace.h"
#include "state/fields.h"
#include "state/state.h"

namespace flipline {

namespace {

constexpr long kDefaultTickLimit = 1000000;

struct Options {
  std::optional<std::uint32_t> seed;
  std::string keys_file;
  long ticks = kDefaultTickLimit;
  std::vector<std::string> sets;
  std::vector<std::string> trace;
  std::vector<std::string> print;
};

template <typename T>
bool ParseNumber(std::string_view s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool IsSection(std::string_view s) {
  return s == "state" || s == "screen" || s == "colors" || s == "entities";
}

// Fills opts from args; on a usage error returns false with the message in error.
bool ParseOptions(const std::vector<std::string>& args, Options& opts, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view value;
    std::string_view name = arg;
    bool inline_value = false;
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      inline_value = true;
    }
    auto take_value = [&]() {
      if (inline_value) return true;
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return false;
      }
      value = args[++i];
      return true;
    };
    if (name == "--seed") {
      if (!take_value()) return false;
      std::uint32_t seed = 0;
      if (!ParseSeed(value, seed)) {
        error = "--seed takes a whole number from 0 to 4294967295: " + std::string(value);
        return false;
      }
      opts.seed = seed;
    } else if (name == "--keys") {
      if (!take_value()) return false;
      opts.keys_file = value;
    } else if (name == "--ticks") {
      if (!take_value()) return false;
      if (!ParseNumber(value, opts.ticks) || opts.ticks < 1) {
        error = "--ticks takes a whole number of at least 1: " + std::string(value);
        return false;
      }
    } else if (name == "--set") {
      if (!take_value()) return false;
      opts.sets.emplace_back(value);
    } else if (name == "--trace") {
      if (!take_value()) return false;
      opts.trace = SplitCommas(value);
    } else if (name == "--print") {
      if (!take_value()) return false;
      opts.print = SplitCommas(value);
      for (const std::string& s : opts.print) {
        if (!IsSection(s)) {
          error = "--print: unknown section '" + s + "' (state, screen, colors, entities)";
          return false;
        }
      }
    } else {
      error = "unknown option: " + std::string(arg);
      return false;
    }
  }
  return true;
}

void PrintSection(std::FILE* out, const std::string& section, Game& g, const HeadlessIo& io) {
  if (section == "state") {
    for (std::string_view name : ScalarNames()) {
      std::fprintf(out, "%.*s=%s\n", static_cast<int>(name.size()), name.data(),
                   FieldValue(g, name).c_str());
    }
    std::fprintf(out, "ticks=%ld\nclock_ms=%lld\n", io.ticks(), io.clock_ms());
  } else if (section == "screen") {
    std::fprintf(out, "--- screen\n");
    for (int r = 0; r < kScreenRows; ++r) std::fprintf(out, "%s\n", g.scr.RowText(r).c_str());
  } else if (section == "colors") {
    std::fprintf(out, "--- colors\n");
    for (int r = 0; r < kScreenRows; ++r) std::fprintf(out, "%s\n", g.scr.RowColors(r).c_str());
  } else if (section == "entities") {
    std::fprintf(out, "--- entities\n");
    for (int i = g.bl; i <= g.br; ++i) {
      const Entity& e = g.B[i];
      std::fprintf(out, "%d %d %.9g %.9g %.9g %.9g %d %d %d %d %d\n", i, e.kind,
                   static_cast<double>(e.x), static_cast<double>(e.y), static_cast<double>(e.vx),
                   static_cast<double>(e.vy), e.tag, e.count, e.var, e.live, e.hit);
    }
  }
}

}  // namespace

bool ApplySets(Game& g, const std::vector<std::string>& sets, std::string& error) {
  for (const std::string& set : sets) {
    auto eq = set.find('=');
    if (eq == std::string::npos) {
      error = "--set takes NAME=VALUE: " + set;
      return false;
    }
    std::string_view name = std::string_view(set).substr(0, eq);
    FieldRef f;
    if (!FindField(g, name, f)) {
      error = "--set: unknown name '" + std::string(name) + "'";
      return false;
    }
    if (!SetField(f, std::string_view(set).substr(eq + 1))) {
      error = "--set: bad value for " + std::string(name) + ": " + set.substr(eq + 1);
      return false;
    }
  }
  return true;
}

int RunHeadless(const std::vector<std::string>& args, std::uint32_t default_seed, std::FILE* out,
                std::FILE* err) {
  Options opts;
  std::string error;
  if (!ParseOptions(args, opts, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return 2;
  }

  KeyScript script;
  if (!opts.keys_file.empty() && !LoadKeyScript(opts.keys_file, script, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return 2;
  }
  // A recorded script names its seed; --seed still wins.
  std::uint32_t seed = opts.seed.value_or(script.seed.value_or(default_seed));

  HeadlessIo io(std::move(script), opts.ticks, opts.trace, out);
  auto g = NewGame(seed, &io, GameContent());
  if (std::string unknown = UnknownTraceName(opts.trace); !unknown.empty()) {
    std::fprintf(err, "flipline: --trace: unknown name '%s'\n", unknown.c_str());
    return 2;
  }
  if (!ApplySets(*g, opts.sets, error)) {
    std::fprintf(err, "flipline: %s\n", error.c_str());
    return 2;
  }

  try {
    RunGame(*g);
  } catch (const RunStopped&) {
    // The script ran dry at a read, or the tick limit or its end was reached.
  }
  for (const std::string& section : opts.print) PrintSection(out, section, *g, io);
  std::fflush(out);
  return 0;
}

}  // namespace flipline

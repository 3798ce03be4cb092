/*
 * Reads the program's words into a CommandLine in three passes, all driven by the kOptions table.
 * Scan splits the words into Items, each holding a table row and its value, and goes on past bad
 * words, keeping the first error. ParseCommandLine answers --help or --version if any Item holds
 * one, and otherwise stops on that error. If there is none, TakeAll hands each Item to its row's
 * Take function, which checks the value and stores it; then the combinations are checked for the
 * mode chosen. ParseScriptArgs first limits which options a key script may carry, then reads them
 * as a terminal game's line.
 */
#include "platform/script/command_line.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/exit_status.h"
#include "platform/text/quote.h"
#include "state/fields.h"
#include "state/numbers.h"

namespace flipline {

namespace {

// Printed by UsageError after every usage message, and given out by UsageText.
constexpr const char* kUsage =
    "usage: flipline [--seed N] [--record FILE] [--trace NAMES --trace-file FILE]\n"
    "       flipline --replay FILE [--seed N] [--trace NAMES --trace-file FILE]\n"
    "       flipline [--seed N] [--set NAME=VALUE]... [--trace NAMES --trace-file FILE]\n"
    "       flipline --demo [--trace NAMES --trace-file FILE]\n"
    "       flipline --headless [--seed N] [--keys FILE] [--ticks N] [--set NAME=VALUE]...\n"
    "                           [--trace NAMES] [--print SECTIONS]\n"
    "       (each of these may add --lang LANG; the terminal game also takes\n"
    "       --ticks N or --freeze-at N, --no-sleep or --speed PERCENT, and\n"
    "       --no-scores)\n"
    "       flipline --scores | --help | --version\n";

// Given out by HelpText for --help and -h.
constexpr const char* kHelp =
    "flipline: dodge monsters, shots and three bosses over seven waves.\n"
    "\n"
    "Keys: up jumps (press again for the next stage) or flips back on top,\n"
    "      down flips under the line, left and right nudge the figure,\n"
    "      space pauses, y or n answers the talent offer, Ctrl-C quits,\n"
    "      Ctrl-Z suspends. The terminal must be at least 60 x 37.\n"
    "\n"
    "  --seed N          play the game of seed N (default: from the clock)\n"
    "  --record FILE     write the game as a key script, to replay or watch again\n"
    "  --replay FILE     watch a recorded key script at the game's own pace\n"
    "  --demo            watch a whole game won, at its own pace; any key ends it\n"
    "  --trace NAMES     with --trace-file: after every tick 'tick=<n> NAME=VALUE ...'\n"
    "  --trace-file FILE where the trace goes, after a line on what the terminal can do\n"
    "  --ticks N         end after tick N\n"
    "  --freeze-at N     after tick N stand still, its screen shown, until a key\n"
    "                    ends the run as --ticks N would (for tests)\n"
    "  --no-sleep        skip every pause between ticks (for measuring output only)\n"
    "  --speed PERCENT   play at PERCENT (10 to 100) of the game's own pace: every\n"
    "                    pause lasts 100/PERCENT times as long, the game is the same\n"
    "  --set NAME=V      set a global before the first attempt (not with --record);\n"
    "                    such a game is not kept in the record of best games\n"
    "  --lang LANG       the texts in zh (the game's own, the default) or en; the\n"
    "                    game plays the same in both, in both modes\n"
    "  --no-scores       do not keep this game in the record of best games\n"
    "  --scores          print the ten best games kept and end; the record is\n"
    "                    $XDG_STATE_HOME/flipline/scores.txt, by default\n"
    "                    ~/.local/state/flipline/scores.txt (replays, games\n"
    "                    with --set or --no-sleep and --headless runs are\n"
    "                    never kept)\n"
    "  --headless        run without a terminal: keys from a script, virtual time;\n"
    "                    give at least one of --ticks, --keys, --print, --trace\n"
    "    --keys FILE       key script, one event a line: '<tick> hold <LRUD|->',\n"
    "                      '<tick> type <space|char|up|...>' or '<tick> end'\n"
    "    --ticks N         stop after tick N (else at the victory or tick 1000000)\n"
    "    --set NAME=V      set a global before the first attempt (X, Win, Ll[0], ...)\n"
    "    --trace NAMES     after every tick print 'tick=<n> NAME=VALUE ...'\n"
    "    --print LIST      at the end print sections: state, screen, colors, entities\n"
    "  --help, --version\n"
    "\n"
    "--name VALUE and --name=VALUE are the same. --set, --trace and --print may be\n"
    "repeated and add up; any other option is given once.\n";

// Lets each check set the message and refuse in one statement: return Fail(error, ...).
bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// For a name LookUpField does not know. When ArrayForm gives a form for it, the message shows the
// name up to its '[' (the whole name when it has none) with that form; otherwise FieldNames lists
// every name.
std::string UnknownName(std::string_view option, std::string_view name) {
  std::string message = std::string(option) + ": unknown name " + Quoted(name);
  if (std::string form = ArrayForm(name); !form.empty()) {
    return message + " (" + std::string(name.substr(0, name.find('['))) + " is " + form + ")";
  }
  return message + "; the names are " + FieldNames();
}

bool IsSection(std::string_view s) { return s == "state" || s == "screen" || s == "colors" || s == "entities"; }

// Checks a comma list of --trace names or --print sections.
bool CheckList(std::string_view option, const std::string& value, std::vector<std::string>& into, std::string& error) {
  // The option decides the check: each part of --trace must be a field LookUpField finds, and each
  // part of anything else (here only --print) must be one of IsSection's four words.
  bool trace = option == "--trace";
  for (std::string& part : SplitCommas(value)) {
    // SplitCommas keeps empty parts, so a value like "X,,Y" or "X," is refused here instead of
    // skipped: "X," splits into "X" and "".
    if (part.empty()) {
      error = std::string(option) + ": an empty " + (trace ? "name" : "section") + " in " + Quoted(value);
      return false;
    }
    FieldRef f;
    if (trace && !LookUpField(part, f)) {
      error = UnknownName(option, part);
      return false;
    }
    if (!trace && !IsSection(part)) {
      error = "--print: unknown section " + Quoted(part) + " (state, screen, colors, entities)";
      return false;
    }
    // Appended after the parts of any earlier --trace or --print, so repeated options add up in
    // the order given.
    into.push_back(std::move(part));
  }
  return true;
}

// What an option's value (empty for one that takes none) makes of the
// command line; false with the message in error.
using Take = bool (*)(std::string_view option, const std::string& value, CommandLine& out, std::string& error);

// ParseSeed takes digits only, 0 to 4294967295; the message echoes the value quoted.
bool TakeSeed(std::string_view, const std::string& value, CommandLine& out, std::string& error) {
  std::uint32_t seed = 0;
  if (!ParseSeed(value, seed)) {
    return Fail(error, "--seed takes a whole number from 0 to 4294967295, not " + Quoted(value));
  }
  out.seed = seed;
  return true;
}

// A tick of --ticks or --freeze-at.
template <std::optional<long> CommandLine::*kTick>
bool TakeTick(std::string_view option, const std::string& value, CommandLine& out, std::string& error) {
  // ReadWhole must read the whole value into a long; tick < 1 then refuses 0 and negative numbers,
  // so the range is 1 to the largest long.
  long tick = 0;
  if (ReadWhole(value, tick) != NumberRead::kOk || tick < 1) {
    return Fail(error, std::string(option) + " takes a whole number from 1 to " +
                           std::to_string(std::numeric_limits<long>::max()) + ", not " + Quoted(value));
  }
  // The member pointer picks ticks or freeze_at, so one function serves both options.
  out.*kTick = tick;
  return true;
}

// Refuses text that ReadWhole does not read whole, and numbers outside kMinSpeed..kMaxSpeed (10 to
// 100): "5" and "150" fail, while "50" is stored.
bool TakeSpeed(std::string_view, const std::string& value, CommandLine& out, std::string& error) {
  int speed = 0;
  if (ReadWhole(value, speed) != NumberRead::kOk || speed < kMinSpeed || speed > kMaxSpeed) {
    return Fail(error, "--speed takes a whole number from " + std::to_string(kMinSpeed) + " to " +
                           std::to_string(kMaxSpeed) + " (percent of the game's own pace), not " + Quoted(value));
  }
  out.speed = speed;
  return true;
}

// Only the exact words zh and en are taken; "EN" is refused.
bool TakeLanguage(std::string_view, const std::string& value, CommandLine& out, std::string& error) {
  if (value != "zh" && value != "en") return Fail(error, "--lang takes zh or en, not " + Quoted(value));
  out.language = value == "en" ? Language::kEn : Language::kZh;
  return true;
}

// The whole NAME=VALUE text is kept once CheckSet has checked its name and value without a game;
// later --set words follow it in order.
bool TakeSet(std::string_view, const std::string& value, CommandLine& out, std::string& error) {
  if (!CheckSet(value, error)) return false;
  out.sets.push_back(value);
  return true;
}

// The names of --trace or the sections of --print, added to the ones before.
template <std::vector<std::string> CommandLine::*kList>
bool TakeList(std::string_view option, const std::string& value, CommandLine& out, std::string& error) {
  return CheckList(option, value, out.*kList, error);
}

// Stores the path as given; the file is neither opened nor checked here, and Scan has already
// refused an empty value.
template <std::string CommandLine::*kFile>
bool TakeFile(std::string_view, const std::string& value, CommandLine& out, std::string&) {
  out.*kFile = value;
  return true;
}

// For options that take no value, which Scan passes as an empty string.
template <bool CommandLine::*kSwitch>
bool TakeSwitch(std::string_view, const std::string&, CommandLine& out, std::string&) {
  out.*kSwitch = true;
  return true;
}

// Only the request changes; the row's alone flag makes TakeAll refuse --scores beside any other
// option.
bool TakeScores(std::string_view, const std::string&, CommandLine& out, std::string&) {
  out.request = CommandLine::Request::kScores;
  return true;
}

// kBoth options go in either run; InItsMode refuses kTerminal ones under --headless and kHeadless
// ones without it.
enum class Mode { kBoth, kTerminal, kHeadless };

// One row of kOptions: how Scan reads an option and how TakeAll checks and takes it.
struct Option {
  std::string_view name;
  std::string_view takes;  // what its value is, for messages; empty: no value
  Mode mode;
  // True lets GivenOnce pass the option any number of times.
  bool repeats;
  bool alone;  // goes with no other option
  Take take;   // none: answered before any option is taken
};

// FindOption searches this table by name. --help and --version carry no Take because AnswerFirst
// returns before TakeAll would reach them.
constexpr Option kOptions[] = {
    {"--help", "", Mode::kBoth, true, false, nullptr},
    {"--version", "", Mode::kBoth, true, false, nullptr},
    {"--headless", "", Mode::kBoth, false, false, TakeSwitch<&CommandLine::headless>},
    {"--seed", "N", Mode::kBoth, false, false, TakeSeed},
    {"--set", "NAME=VALUE", Mode::kBoth, true, false, TakeSet},
    {"--trace", "NAMES", Mode::kBoth, true, false, TakeList<&CommandLine::trace>},
    {"--lang", "LANG", Mode::kBoth, false, false, TakeLanguage},
    {"--record", "FILE", Mode::kTerminal, false, false, TakeFile<&CommandLine::record_file>},
    {"--replay", "FILE", Mode::kTerminal, false, false, TakeFile<&CommandLine::replay_file>},
    {"--trace-file", "FILE", Mode::kTerminal, false, false, TakeFile<&CommandLine::trace_file>},
    {"--no-scores", "", Mode::kTerminal, false, false, TakeSwitch<&CommandLine::no_scores>},
    {"--scores", "", Mode::kTerminal, false, true, TakeScores},
    {"--demo", "", Mode::kTerminal, false, false, TakeSwitch<&CommandLine::demo>},
    {"--keys", "FILE", Mode::kHeadless, false, false, TakeFile<&CommandLine::keys_file>},
    {"--ticks", "N", Mode::kBoth, false, false, TakeTick<&CommandLine::ticks>},
    {"--freeze-at", "N", Mode::kTerminal, false, false, TakeTick<&CommandLine::freeze_at>},
    {"--no-sleep", "", Mode::kTerminal, false, false, TakeSwitch<&CommandLine::no_sleep>},
    {"--speed", "PERCENT", Mode::kTerminal, false, false, TakeSpeed},
    {"--print", "SECTIONS", Mode::kHeadless, true, false, TakeList<&CommandLine::print>},
};

// "-h" is the one short name and is read as --help; any other name outside the table gives
// nullptr.
const Option* FindOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Option& o : kOptions) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// An option as Scan found it: its table row, never null, and its value, which is empty for options
// that take none.
struct Item {
  const Option* option;
  std::string value;
};

// Splits the words into options and their values. Goes on past a bad word,
// so that --help and --version are found wherever they stand; the first
// error is kept.
std::vector<Item> Scan(const std::vector<std::string>& args, std::string& error) {
  std::vector<Item> items;
  // Only the first error is kept, so the message names the earliest bad word.
  auto fail = [&](std::string message) {
    if (error.empty()) error = std::move(message);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view word = args[i];
    // Only a word starting with "--" splits at its first '=': "--set=X=3" gives the name "--set"
    // and the value "X=3", while "-h=1" stays whole and is unknown.
    auto eq = word.starts_with("--") ? word.find('=') : std::string_view::npos;
    std::string_view name = word.substr(0, eq);
    const Option* o = FindOption(name);
    if (o == nullptr) {
      fail("unknown option: " + Quoted(name));
      continue;
    }
    // A no-value option given "=value" is reported but still kept, so "--help=x" still answers
    // with the help.
    if (o->takes.empty()) {
      if (eq != std::string_view::npos) fail(std::string(o->name) + " takes no value");
      items.push_back({o, {}});
      continue;
    }
    std::string_view value;
    if (eq != std::string_view::npos) {
      value = word.substr(eq + 1);
    } else if (i + 1 < args.size() && !std::string_view(args[i + 1]).starts_with("--")) {
      value = args[++i];
    }
    // Empty both when no value followed and for "--seed=", giving for instance "--seed needs a
    // value: --seed N".
    if (value.empty()) {
      fail(std::string(o->name) + " needs a value: " + std::string(o->name) + " " + std::string(o->takes));
      continue;
    }
    items.push_back({o, std::string(value)});
  }
  return items;
}

// --help or --version, the first of them, wherever it stands: true when one
// is there, its request in out.
bool AnswerFirst(const std::vector<Item>& items, CommandLine& out) {
  // The first of the two in word order wins, whatever errors Scan met.
  for (const Item& item : items) {
    if (item.option->name == "--help") {
      out.request = CommandLine::Request::kHelp;
      return true;
    }
    if (item.option->name == "--version") {
      out.request = CommandLine::Request::kVersion;
      return true;
    }
  }
  return false;
}

// Looks by name in the scanned Items, so it works before or without TakeAll: used for --headless
// before anything is taken, and for --speed.
bool Given(const std::vector<Item>& items, std::string_view name) {
  for (const Item& item : items) {
    if (item.option->name == name) return true;
  }
  return false;
}

// An option of one mode is refused in the other.
bool InItsMode(const Option& o, bool headless, std::string& error) {
  std::string name(o.name);
  if (o.mode == Mode::kTerminal && headless) {
    // The runner stops at any tick and prints its screen.
    std::string instead = name == "--freeze-at" ? " (there --ticks N --print screen shows tick N)" : "";
    return Fail(error, name + " is an option of the terminal game, not of --headless" + instead);
  }
  // The message shows how to give it, e.g. "--keys goes with --headless: flipline --headless
  // --keys FILE".
  if (o.mode == Mode::kHeadless && !headless) {
    return Fail(error, name + " goes with --headless: flipline --headless " + name + " " + std::string(o.takes));
  }
  return true;
}

// Rows are compared by address, since FindOption hands out pointers into kOptions; seen keeps each
// non-repeating row taken so far.
bool GivenOnce(const Option& o, std::vector<const Option*>& seen, std::string& error) {
  if (o.repeats) return true;
  for (const Option* s : seen) {
    if (s == &o) return Fail(error, std::string(o.name) + " may be given only once");
  }
  seen.push_back(&o);
  return true;
}

// Takes every option in the order given; the first that is refused ends it.
bool TakeAll(const std::vector<Item>& items, CommandLine& out, std::string& error) {
  std::vector<const Option*> seen;
  for (const Item& item : items) {
    const Option& o = *item.option;
    // The mode is checked first, so "--record a --record b" under --headless reports the mode, not
    // the repeat.
    if (!InItsMode(o, out.headless, error) || !GivenOnce(o, seen, error)) return false;
    // items.size() counts every item, the option's own included, so --scores must be the only
    // word; with "--scores --scores" the first one already fails here.
    if (o.alone && items.size() > 1) return Fail(error, std::string(o.name) + " goes alone");
    // A Take that refuses has already written its message.
    if (!o.take(o.name, item.value, out, error)) return false;
  }
  return true;
}

// Runs after TakeAll, so it tests the values as stored, not the words.
bool CheckHeadlessRun(const CommandLine& cl, std::string& error) {
  if (!cl.ticks && cl.keys_file.empty() && cl.print.empty() && cl.trace.empty()) {
    return Fail(error,
                "--headless needs something to run or show: --ticks N, --keys FILE, --print SECTIONS "
                "or --trace NAMES");
  }
  return true;
}

// Runs after TakeAll; the checks come in this order, and the first that fails gives the message.
bool CheckTerminalGame(const std::vector<Item>& items, const CommandLine& cl, std::string& error) {
  // The demo's recording comes with its own seed and sets, and is no game
  // of the player's to record.
  if (cl.demo) {
    // The pairs are checked in this order, so "--demo --seed 1 --record f" reports --record.
    for (auto [given, name] :
         {std::pair{!cl.record_file.empty(), "--record"}, std::pair{!cl.replay_file.empty(), "--replay"},
          std::pair{cl.seed.has_value(), "--seed"}, std::pair{!cl.sets.empty(), "--set"}}) {
      if (given) return Fail(error, std::string("--demo and ") + name + " do not go together");
    }
  }
  // Both end the run after their tick: one at once, the other at a key.
  if (cl.ticks && cl.freeze_at) {
    return Fail(error, "--freeze-at and --ticks do not go together (each ends the run after its tick)");
  }
  // Given at all, even as 100: a pace asked for and every pause skipped
  // cannot both be had.
  if (cl.no_sleep && Given(items, "--speed")) {
    return Fail(error, "--speed and --no-sleep do not go together (--no-sleep skips the pauses --speed lengthens)");
  }
  if (!cl.record_file.empty() && !cl.replay_file.empty()) {
    return Fail(error, "--record and --replay do not go together");
  }
  // A recording carries only keys: a game started from changed globals could
  // not be replayed from it.
  if (!cl.sets.empty() && !cl.record_file.empty()) {
    return Fail(error, "--set and --record do not go together (a recording carries only keys)");
  }
  // The terminal shows the game, so a trace there needs its own file.
  if (!cl.trace.empty() && cl.trace_file.empty()) {
    return Fail(error, "--trace needs --trace-file FILE (the terminal shows the game)");
  }
  return true;
}

// What a float holds, for the message on a number past it.
std::string FloatRange() {
  using Limits = std::numeric_limits<float>;
  // FloatText formats each limit; the text goes into CheckSet's out-of-range message for float
  // fields.
  return "from " + FloatText(-Limits::max()) + " to " + FloatText(Limits::max()) + ", and nothing nearer 0 than " +
         FloatText(Limits::denorm_min()) + " but 0";
}

// The options a key script's '# args:' line may hold: how the game it
// records was started. Files to write or read, modes and tick limits belong
// to the run that plays it.
bool GoesInScriptArgs(const Option& o) {
  // Compared by name against the row FindOption found.
  return o.name == "--seed" || o.name == "--set" || o.name == "--lang" || o.name == "--speed";
}

}  // namespace

// Needs an '=' with a name before it, so "=5" and "X" are refused. The name ends at the first '=',
// so "X=a=b" gives the value "a=b".
bool CheckSet(std::string_view set, std::string& error) {
  auto eq = set.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    return Fail(error, "--set takes NAME=VALUE, not " + Quoted(set));
  }
  std::string_view name = set.substr(0, eq);
  FieldRef f;
  if (!LookUpField(name, f)) return Fail(error, UnknownName("--set", name));
  // A name found is one of the game's own: it is printed as it is.
  std::string_view value = set.substr(eq + 1);
  // FitOf judges the text against the field: it fits, it is a number out of range, or it is no
  // number.
  switch (FitOf(f, value)) {
    case FieldFit::kFits:
      if (f.type == FieldRef::kFloat) {
        // The game never makes NaN or an infinity; started with one, its
        // comparisons all come out false and it plays no game of its own
        // (a NaN Hui beats every wave in a tick).
        float x = 0;
        // FitOf has accepted the text, so x is read here only to test it for NaN and infinity.
        ReadFloat(value, x);
        if (!std::isfinite(x)) {
          return Fail(error, "--set " + std::string(name) + " takes a finite number, not " + Quoted(value) +
                                 ": the game never makes NaN or an infinity");
        }
      }
      return true;
    case FieldFit::kOutOfRange:
      if (f.type == FieldRef::kFloat) {
        return Fail(error, "--set " + std::string(name) + ": " + Quoted(value) + " is out of a float's range (" +
                               FloatRange() + ")");
      }
      // A whole-number field out of its range falls through to the message that shows
      // FieldValues(f).
      break;
    case FieldFit::kNotANumber: break;
  }
  return Fail(error, "--set " + std::string(name) + " takes " + FieldValues(f) + ", not " + Quoted(value));
}

// Only words starting with "--", and "-h", are looked up here; "-h" and --help are refused, though
// ParseCommandLine would answer them.
bool ParseScriptArgs(const std::vector<std::string>& words, CommandLine& out, std::string& error) {
  for (std::string_view word : words) {
    // A word that is no option, or an unknown one, is the parser's to name.
    if (!word.starts_with("--") && word != "-h") continue;
    // The name ends at '=' as in Scan, so "--seed=7" is checked as --seed.
    const Option* o = FindOption(word.substr(0, word.find('=')));
    if (o != nullptr && !GoesInScriptArgs(*o)) {
      return Fail(error, "only --seed, --set, --lang and --speed go here, not " + std::string(o->name));
    }
  }
  // Read with headless false, so the terminal game's combination checks also apply to the script's
  // words.
  return ParseCommandLine(words, false, out, error);
}

bool ParseCommandLine(const std::vector<std::string>& args, bool headless, CommandLine& out, std::string& error) {
  // Both are reset, so nothing from an earlier call survives in a reused CommandLine or message.
  out = {};
  error.clear();
  std::vector<Item> items = Scan(args, error);
  // Checked before Scan's error, so "--bogus --help" prints the help, not the unknown option.
  if (AnswerFirst(items, out)) return true;
  if (!error.empty()) return false;
  // Set before TakeAll, so InItsMode sees --headless wherever it stands, even after the options it
  // governs.
  out.headless = headless || Given(items, "--headless");
  if (!TakeAll(items, out, error)) return false;
  // Only the chosen mode's combinations are checked.
  return out.headless ? CheckHeadlessRun(out, error) : CheckTerminalGame(items, out, error);
}

const char* UsageText() { return kUsage; }
const char* HelpText() { return kHelp; }

int UsageError(std::FILE* err, const std::string& message) {
  // The message gets a newline and kUsage ends with one, so the output is whole lines.
  std::fprintf(err, "flipline: %s\n%s", message.c_str(), kUsage);
  return kStatusUsage;
}

// Always gives at least one part: "" gives {""} and "a,b," gives {"a", "b", ""}.
std::vector<std::string> SplitCommas(std::string_view s) {
  std::vector<std::string> parts;
  for (;;) {
    auto comma = s.find(',');
    parts.emplace_back(s.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    s.remove_prefix(comma + 1);
  }
}

// Any result of ReadWhole other than kOk is refused.
bool ParseSeed(std::string_view s, std::uint32_t& seed) { return ReadWhole(s, seed) == NumberRead::kOk; }

}  // namespace flipline

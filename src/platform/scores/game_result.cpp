/*
 * Builds GameResult values, clamps them into what the scores file holds, and turns outcomes into
 * words and back. OutcomeName and OutcomeOfName search the same two tables, kOutcomeWords and then
 * kSignalNames, so every name written reads back as the same outcome and signal. PlayedText and
 * SummaryLine build the line shown on the shell when a game ends.
 */
#include "platform/scores/game_result.h"

#include <algorithm>
#include <cstdio>

#include "platform/exit_status.h"
#include "platform/scores/whole_number.h"
#include "state/state.h"

namespace flipline {

namespace {

struct SignalName {
  int number;
  const char* name;
};
// The signals that end a game; any other is written signal-N.
constexpr SignalName kSignalNames[] = {
    {kSignalHangUp, "SIGHUP"}, {kSignalQuit, "SIGQUIT"}, {kSignalTerminate, "SIGTERM"}};

struct OutcomeWord {
  Outcome outcome;
  const char* word;
};
// kSignal has no word here: OutcomeName names a kSignal outcome from kSignalNames or as
// "signal-N".
constexpr OutcomeWord kOutcomeWords[] = {
    {Outcome::kWon, "won"},     {Outcome::kQuit, "quit"},   {Outcome::kTerminalGone, "terminal-gone"},
    {Outcome::kEnded, "ended"}, {Outcome::kError, "error"},
};

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

GameResult ResultOf(const Game& g) {
  GameResult r;
  // Example: a g.Win of 0 gives wave 1, and a g.Win of 9 is clamped to 7. Every field not set here
  // keeps its default.
  r.wave = std::clamp(g.Win + 1, 1, kWaves);
  r.level = std::max(g.Lv, 1);
  r.exp = std::max(g.Exp, 0);
  return r;
}

GameResult Kept(GameResult r) {
  bool named = false;
  // This catches an Outcome cast from a number outside the enum: such a value matches none of the
  // six and becomes kError.
  for (Outcome o :
       {Outcome::kWon, Outcome::kQuit, Outcome::kSignal, Outcome::kTerminalGone, Outcome::kEnded, Outcome::kError}) {
    named = named || r.outcome == o;
  }
  // Example: kSignal with signal 70 becomes kError, and the next line sets its signal to 0.
  if (!named || (r.outcome == Outcome::kSignal && (r.signal < 1 || r.signal > kLastSignal))) {
    r.outcome = Outcome::kError;  // a way to end that has no name
  }
  if (r.outcome != Outcome::kSignal) r.signal = 0;
  r.wave = std::clamp(r.wave, 1, kWaves);
  r.deaths = std::max(r.deaths, 0);
  r.level = std::max(r.level, 1);
  r.exp = std::max(r.exp, 0);
  r.played_ms = std::max(r.played_ms, 0LL);
  r.speed = std::clamp(r.speed, kSlowestSpeed, kFullSpeed);
  return r;
}

Outcome OutcomeOfStop(int signal, int status) {
  if (signal == kSignalInterrupt) return Outcome::kQuit;
  if (signal != 0) return Outcome::kSignal;
  // Without a signal, only kStatusOk counts as a run that reached its end; any other status is
  // taken as the terminal gone.
  return status == kStatusOk ? Outcome::kEnded : Outcome::kTerminalGone;
}

std::string OutcomeName(Outcome outcome, int signal) {
  for (const OutcomeWord& w : kOutcomeWords) {
    if (w.outcome == outcome) return w.word;
  }
  // Only kSignal reaches this loop, because every other outcome is returned by the first.
  for (const SignalName& n : kSignalNames) {
    if (n.number == signal) return n.name;
  }
  return "signal-" + std::to_string(signal);
}

std::string PlayedText(long long played_ms) {
  // Example: 3723456 ms is 3723 s, which gives "1:02:03"; 754320 ms gives "12:34"; a negative time
  // gives "0:00".
  long long s = std::max(played_ms, 0LL) / 1000;
  char buf[48];
  if (s >= 3600) {
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
  }
  return buf;
}

std::string SummaryLine(const GameResult& r) {
  std::string how;
  switch (r.outcome) {
    case Outcome::kWon: how = "won"; break;
    case Outcome::kQuit: how = "quit"; break;
    case Outcome::kSignal: how = "ended by " + OutcomeName(r.outcome, r.signal); break;
    case Outcome::kTerminalGone: how = "terminal gone"; break;
    case Outcome::kEnded: how = "ended"; break;
    case Outcome::kError: how = "stopped by an error"; break;
  }
  return "flipline: " + how + " in wave " + std::to_string(r.wave) + " of " + std::to_string(kWaves) + ": " +
         Plural(r.deaths, "death", "deaths") + ", level " + std::to_string(r.level) + ", " + PlayedText(r.played_ms) +
         " played" + (r.speed != kFullSpeed ? " at " + std::to_string(r.speed) + "% speed" : std::string());
}

bool OutcomeOfName(std::string_view s, Outcome& outcome, int& signal) {
  // signal is reset first, and outcome is left as kSignal when nothing matches, so callers must
  // check the return value.
  signal = 0;
  for (const OutcomeWord& w : kOutcomeWords) {
    if (s == w.word) {
      outcome = w.outcome;
      return true;
    }
  }
  outcome = Outcome::kSignal;
  for (const SignalName& n : kSignalNames) {
    if (s == n.name) {
      signal = n.number;
      return true;
    }
  }
  // 7 is the length of "signal-". Example: "signal-12" gives kSignal with signal 12, while
  // "signal-70" and "signal-" are refused.
  return s.starts_with("signal-") && WholeNumber(s.substr(7), signal) && signal >= 1 && signal <= kLastSignal;
}

}  // namespace flipline

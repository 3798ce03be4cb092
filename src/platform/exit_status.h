// How flipline ends, as its exit status tells the shell: one set for main,
// the headless runner, the live games and the store of the best games; and
// the one way to say why flipline cannot go on.
#pragma once
#include <cstdio>
#include <string>

namespace flipline {

enum ExitStatus : int {
  // Won, ended at its tick or at the end of its script, or a request
  // (--help, --version, --scores) answered.
  kStatusOk = 0,
  // Something that ran went wrong: an error ended the game, the built-in
  // recording cannot be read, the scores file cannot be read.
  kStatusFailed = 1,
  // Something flipline wrote could not be written whole (a recording, a
  // trace, standard output).
  kStatusOutputFailed = 1,
  // The terminal went away, or its settings could not be read or set.
  kStatusTerminalGone = 1,
  // A usage error: a bad command line, a key script that cannot be read, an
  // output that cannot be opened or is one the game reads, no terminal, a
  // terminal that cannot place its cursor.
  kStatusUsage = 2,
};

// The numbers of the signals that flipline names itself, as POSIX's kill
// numbers them on every system: the scores file keeps them, and
// the status of a run ended by one is 128 and its number.
constexpr int kSignalHangUp = 1;
constexpr int kSignalInterrupt = 2;
constexpr int kSignalQuit = 3;
constexpr int kSignalTerminate = 15;

// The status of a run ended by signal_number once the terminal was given
// back: 130 for Ctrl-C, as a shell reports a process ended by the signal.
constexpr int StatusOfSignal(int signal_number) { return 128 + signal_number; }

// Says why flipline cannot go on, "flipline: MESSAGE" on standard error;
// returns status, the one to end with.
inline int Refused(int status, const std::string& message) {
  std::fprintf(stderr, "flipline: %s\n", message.c_str());
  return status;
}

}  // namespace flipline

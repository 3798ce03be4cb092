// flipline --headless: the game with scripted keys and virtual time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace flipline {

struct Game;
struct CommandLine;

// Applies --set NAME=VALUE arguments to the game, in order; false with error
// set for a bad form, an unknown name or a value outside the field's range.
bool ApplySets(Game& g, const std::vector<std::string>& sets, std::string& error);

// The screen as --print screen shows it: a line "--- screen", then each row.
std::string ScreenText(const Game& g);

// For a game whose sets are applied and whose first attempt is about to
// start: one line for each set that the start of the attempt or of the first
// wave undoes ("--set T=5 is undone: the start of the attempt sets T anew").
std::vector<std::string> UndoneSets(const Game& g, const std::vector<std::string>& sets);

// Runs a parsed headless command line. Returns the exit status: kStatusOk
// for a run that ended normally, kStatusUsage for a usage error (reported on
// err),
// kStatusOutputFailed when out could not be written (the run ends at the
// first trace line that fails; said on err). Warnings go to err too.
int RunHeadless(const CommandLine& cl, std::uint32_t default_seed, std::FILE* out, std::FILE* err);

// The same from the words of a headless command line, with or without
// --headless. --help and --version are the program's to answer: here they
// are usage errors.
int RunHeadless(const std::vector<std::string>& args, std::uint32_t default_seed, std::FILE* out, std::FILE* err);

}  // namespace flipline

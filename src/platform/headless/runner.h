// flipline --headless: the game with scripted keys and virtual time.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace flipline {

struct CommandLine;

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

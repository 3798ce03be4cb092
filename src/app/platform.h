// What the command line's flow (main.cpp) asks of the system it runs on.
// Each system has one entry point that gives it and starts the flow:
// main_posix.cpp, main_windows.cpp, main_web.cpp (the page), main_node.cpp
// (the headless runner under node).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/live/play_options.h"
#include "state/texts.h"

namespace flipline {

// The command line's flow: answers --help, --version and --scores, runs
// headless or starts the game in the terminal. args are the arguments after
// the program's name, in UTF-8. Returns the exit status.
int RunFlipline(const std::vector<std::string>& args);

// Given by each system's entry point:

// Whether standard input and output are a terminal (a console) the game can
// be played in.
bool StdioIsTerminal();
// flipline --scores: the best games kept in this system's place for
// it, to out, problems to err; the exit status.
int ShowTheScores(std::FILE* out, std::FILE* err);
// The folder of the best games; false with why in error when the
// system gives no place for it.
bool KeptGamesFolder(std::string& dir, std::string& error);
// The language the player's system asks for, for a live game whose
// command line names none (platform/text/system_language.h).
Language SystemLanguage();
// What the player does to give a seed to a key script that names none, in
// the words of the place the game is started from ("give --seed").
std::string NoSeedHint();
// Plays one live game (platform/live/session.h) on the system's device:
// the terminal (posix/terminal_device), the console
// (windows/console_device), the page (web/page_device). Returns the exit
// status.
int PlayInTerminal(PlayOptions opts);

}  // namespace flipline

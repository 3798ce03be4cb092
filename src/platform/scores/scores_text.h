// The text form of the scores file, which keeps the best games.
//
// The scores file is a text file a person can read and edit:
//
//   flipline scores 2
//   # date (UTC)          seed        outcome          wave  deaths  level    exp  speed  seconds
//   2025-01-02T03:04:05Z  1234567890  won                 7       3      9    150    100  754.320
//
// The first line names the format and its version. Lines that start with
// '#' and blank lines are comments. Every other line is one game: nine
// fields between spaces. The date is when the game ended, in UTC, as ISO
// 8601 writes it (a year outside 0000..9999 with its sign: +10000, -0001);
// the outcome one of won, quit, SIGHUP, SIGQUIT, SIGTERM (or signal-N for
// another signal, N from 1 to 64), terminal-gone, ended, error; the wave
// counts from 1 to 7, the deaths from 0, the level from 1; exp is the
// experience gained within that level, from 0; speed the pace the game was
// played at, in percent of the game's own, from 10 to 100; seconds is the
// time played with its milliseconds, always three decimals. A byte-order
// mark before the first line is taken.
//
// Version 1 wrote seven fields, without exp and speed: such a file still
// reads, its games with no experience within their level and at full speed,
// and the next game kept writes it back as version 2. A later version is
// left alone.
//
// Every game the writer is given reads back as Kept() makes it, and every
// text the reader takes is written back as a text that reads the same.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scores/game_result.h"

namespace flipline {

// The scores file's text form, the games in the order given, always written in
// the latest version.
constexpr int kScoresVersion = 2;
std::string FormatScores(const std::vector<GameResult>& games);
enum class ParseResult { kOk, kDamaged, kNewer };
// Reads the text form. kDamaged with what is wrong (and on which line) in
// error; kNewer for a later version of the format, which this flipline
// leaves alone. Every version up to kScoresVersion reads.
ParseResult ParseScores(std::string_view text, std::vector<GameResult>& games, std::string& error);

}  // namespace flipline

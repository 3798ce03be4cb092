// The key script: the keys of one game, one event a line. The headless runner
// plays it, the terminal records it (--record) and plays it back (--replay).
//   <tick> hold <keys>   from that tick's poll on exactly these arrows are down
//                        (letters L R U D, or - for none)
//   <tick> type <key>    one key press waits from that tick's poll on: space,
//                        one printable character, or up, down, left, right,
//                        escape, enter, tab, backspace
//   <tick> end           the run ends after that tick
//   # seed <n>           the seed the game was played with (the first such
//                        line counts; a number out of range is an error
//                        once the seed is to come from it)
//   # args: <options>    options the game was started with (--seed, --set,
//                        --lang; script_start.h), such as a boss fight's --set
// Other lines starting with # and blank lines are ignored.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/io.h"

namespace flipline {

enum ArrowBits : unsigned { kBitLeft = 1, kBitUp = 2, kBitRight = 4, kBitDown = 8 };

// The bit of an arrow among ArrowBits.
constexpr unsigned BitOf(Arrow key) {
  switch (key) {
    case Arrow::kLeft: return kBitLeft;
    case Arrow::kUp: return kBitUp;
    case Arrow::kRight: return kBitRight;
    case Arrow::kDown: return kBitDown;
  }
  return 0;
}

struct HoldEvent {
  long tick;
  unsigned keys;  // ArrowBits
};

struct TypeEvent {
  long tick;
  int key;  // a character or a kKey* code of the Io port
};

struct KeyScript {
  std::vector<HoldEvent> holds;  // by tick; on one tick the later line wins
  std::vector<TypeEvent> types;  // by tick, in the order of the file within a tick
  std::optional<long> end;       // the earliest end line
  std::optional<std::uint32_t> seed;
  // The first '# seed' line's number, when it is none (out of range): what
  // is wrong, with the line's number. Empty otherwise.
  std::string seed_error;
  std::vector<std::string> args;  // the words of the first '# args:' line
  long args_line = 0;             // the number of that line; 0: there is none
};

// False for a malformed line; error then names the line.
bool ParseKeyScript(std::string_view text, KeyScript& out, std::string& error);
// The largest key script read, far above any recording: a game of a
// million ticks (the headless runner's limit) with a new line at every tick
// is some 17 MB, the longest whole game recorded 6 kB.
constexpr std::size_t kMostKeyScriptBytes = std::size_t{32} << 20;

// Reads and parses a file; false with error set when it cannot. Only a
// regular file is read (a FIFO is not waited on), and at most
// kMostKeyScriptBytes of it.
bool LoadKeyScript(const std::string& path, KeyScript& out, std::string& error);

// One event line in the script's own form, without the newline.
std::string FormatHold(long tick, unsigned keys);
std::string FormatType(long tick, int key);
std::string FormatEnd(long tick);
std::string FormatSeed(std::uint32_t seed);

// The name a key press has in a script ("space", "a", "up"), or empty for a
// key that a script cannot carry.
std::string KeyName(int key);

}  // namespace flipline

// The key script of the headless runner, one event per line:
//   <tick> hold <keys>   from that tick's poll on exactly these arrows are down
//                        (letters L R U D, or - for none)
//   <tick> type <key>    one key press waits from that tick's poll on
//                        (space, or one printable ASCII character)
// Blank lines and lines starting with # are ignored.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace flipline {

enum ArrowBits : unsigned { kBitLeft = 1, kBitUp = 2, kBitRight = 4, kBitDown = 8 };

struct HoldEvent {
  long tick;
  unsigned keys;  // ArrowBits
};

struct TypeEvent {
  long tick;
  int key;
};

struct KeyScript {
  std::vector<HoldEvent> holds;  // by tick; on one tick the later line wins
  std::vector<TypeEvent> types;  // by tick, in the order of the file within a tick
};

// False for a malformed line; error then names the line.
bool ParseKeyScript(std::string_view text, KeyScript& out, std::string& error);

// Writes one event line in the script's own form.
std::string FormatHold(long tick, unsigned keys);
std::string FormatType(long tick, int key);

}  // namespace flipline

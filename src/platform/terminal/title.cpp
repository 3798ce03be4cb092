#include "platform/terminal/title.h"

#include <algorithm>

#include "platform/scores/game_result.h"
#include "state/state.h"

namespace flipline {

namespace {

// The first word of TERM's names: "xterm" of "xterm-256color" and of
// "xterm-kitty", "screen" of "screen.xterm-256color", "rxvt" of
// "rxvt-unicode-256color".
constexpr std::string_view kTitleFamilies[] = {
    "xterm", "tmux",    "screen",  "kitty", "foot",  "alacritty", "rxvt",    "vte",
    "gnome", "konsole", "wezterm", "st",    "putty", "mlterm",    "contour", "ghostty",
};

}  // namespace

std::string TitleOfWave(int win) {
  int wave = std::clamp(win + 1, 1, kWaves);
  std::string title = "flipline: wave " + std::to_string(wave) + " of " + std::to_string(kWaves);
  // The waves after the first alternate: monsters, a boss, monsters, ...
  if (wave % 2 == 0) title += ", boss fight";
  return title;
}

std::string TitleOf(const Game& g) { return TitleOfWave(g.Win); }

bool TakesTitle(std::string_view term) {
  std::string_view family = term.substr(0, term.find_first_of("-."));
  return std::find(std::begin(kTitleFamilies), std::end(kTitleFamilies), family) != std::end(kTitleFamilies);
}

std::string SetTitleSequence(std::string_view text) {
  // BEL ends it, as the shells' own title settings end theirs: every
  // terminal that takes a title takes that form.
  std::string s = "\x1b]2;";
  for (char c : text) s += c >= 0x20 && c <= 0x7e ? c : '?';
  s += '\x07';
  return s;
}

}  // namespace flipline

// The terminal's title while a game runs: where the player is, as a window
// or a tab shows it. The terminal adapter asks here what the title says and
// whether the terminal takes one at all; the game's state is only read.
#pragma once
#include <string>
#include <string_view>

namespace flipline {

struct Game;

// "flipline: wave 1 of 7" in a monster wave, "flipline: wave 2 of 7, boss
// fight" in a boss wave: wave win + 1, and the odd values of win (1, 3, 5)
// are the boss waves. Plain ASCII, the same in every language of the game.
// A win outside 0..6 (set from outside) reads as the nearest wave.
std::string TitleOfWave(int win);
// The same for the wave the game is in.
std::string TitleOf(const Game& g);

// Whether a terminal of this type (TERM) takes a title (OSC 2) and keeps a
// stack of them (xterm's CSI 22 t and CSI 23 t): the families of xterm,
// tmux, screen, kitty, foot, alacritty, rxvt, VTE and a few more. No for the
// Linux console, dumb terminals, an unknown or unset TERM. Told by the
// name, as the terminfo entries of most of them say nothing of a title.
bool TakesTitle(std::string_view term);

// The bytes that make text the terminal's title: OSC 2 ; text BEL, with
// every byte of text that is not printable ASCII as '?'.
std::string SetTitleSequence(std::string_view text);

}  // namespace flipline

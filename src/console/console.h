// What the game does to its console: place the cursor, pick a colour, write,
// and the whole-screen commands. Everything lands in the Screen model.
#pragma once
#include <string_view>

#include "screen/colors.h"
#include "state/texts.h"

namespace flipline {

struct Game;

// Cursor to the cell of a game position; a cell outside the screen is refused.
void Setpos(Game& g, float row, float column);
// Colour code 0..14 (ColorCode); any other code leaves the attribute as it is.
void Color(Game& g, int code);

void Out(Game& g, std::string_view text);
// One of the game's texts, in the language in force.
void Out(Game& g, Text text);
// Setpos, then Out.
void OutAt(Game& g, float row, float column, std::string_view text);
void OutInt(Game& g, int v);
// What printf's "%0.1f" writes in the C locale, whatever the locale.
void OutFixed1(Game& g, float v);
// The same text n times.
void OutRepeat(Game& g, std::string_view text, int n);

// "cls".
void Cls(Game& g);
// "color XY", given as the attribute 0xXY.
void ConsoleColor(Game& g, int attr);
// "pause": the press-any-key prompt at the cursor, then one key.
void PauseCommand(Game& g);
// Sleep through the Io port.
void Wait(Game& g, int ms);

}  // namespace flipline

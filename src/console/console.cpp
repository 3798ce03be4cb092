/*
 * Turns the game's drawing calls into calls on the Screen model in g.scr, and pause and sleep into
 * calls on the Io port in g.io.
 */
#include "console/console.h"

#include <charconv>

#include "screen/colors.h"
#include "screen/coords.h"
#include "state/io.h"
#include "state/numbers.h"
#include "state/state.h"

namespace flipline {

void Setpos(Game& g, float row, float column) {
  CellPos p = SetposCell(row, column);
  g.scr.MoveCursor(p.row, p.col);
}

void Color(Game& g, int code) {
  int attr = ColorAttr(code);
  // A negative attribute means the code is not a colour, and the current attribute stays.
  if (attr >= 0) g.scr.SetAttr(static_cast<std::uint8_t>(attr));
}

void Out(Game& g, std::string_view text) { g.scr.Write(text); }

// The text comes from the table in g.texts, indexed by the Text value.
void Out(Game& g, Text text) { g.scr.Write((*g.texts)[text]); }

void OutAt(Game& g, float row, float column, std::string_view text) {
  Setpos(g, row, column);
  Out(g, text);
}

void OutInt(Game& g, int v) {
  // What "%d" prints, without printf's machinery: the status rows write a
  // few numbers every tick.
  char buf[16];
  // Sixteen bytes hold the eleven characters of the longest 32-bit int, so the end pointer is
  // always valid.
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  g.scr.Write(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

void OutFixed1(Game& g, float v) { g.scr.Write(FixedText1(static_cast<double>(v))); }

void OutRepeat(Game& g, std::string_view text, int n) { g.scr.WriteRepeated(text, n); }

void Cls(Game& g) { g.scr.Clear(); }

void ConsoleColor(Game& g, int attr) { g.scr.Recolor(static_cast<std::uint8_t>(attr)); }

void PauseCommand(Game& g) {
  Out(g, Text::kPausePrompt);
  g.io->ReadKey();
}

void Wait(Game& g, int ms) { g.io->Sleep(ms); }

}  // namespace flipline

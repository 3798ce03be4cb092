// A scripted Io for driving the core in tests: arrows held as set, key
// presses from a queue, sleeps recorded, hooks at sleeps, reads and tick ends.
#pragma once
#include <array>
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/game_content.h"
#include "state/io.h"
#include "state/state.h"
#include "world/rules_table.h"

namespace flipline::testing {

class TestIo : public Io {
 public:
  bool KeyDown(Arrow key) override { return down[static_cast<int>(key)]; }
  bool KeyWaiting() override { return !keys.empty(); }
  int ReadKey() override {
    if (on_read) on_read();
    if (keys.empty()) throw RunStopped{0};
    int k = keys.front();
    keys.pop_front();
    return k;
  }
  void Sleep(int ms) override {
    sleeps.push_back(ms);
    if (on_sleep) on_sleep(ms);
  }
  void TickDone(const Game&) override {
    ++ticks;
    if (on_tick) on_tick(ticks);
    if (ticks >= tick_limit) throw RunStopped{0};
  }

  std::array<bool, 4> down{};
  std::deque<int> keys;
  std::vector<int> sleeps;
  long ticks = 0;
  long tick_limit = LONG_MAX;
  std::function<void(int)> on_sleep;
  std::function<void()> on_read;
  std::function<void(long)> on_tick;
};

// The game's content with every kind of record left out: the timetables
// still fill the table, but nothing in it moves, shows or hurts. Tests of the
// flow use it, so that the monster waves cannot decide what they pin.
inline const Content& KindlessContent() {
  static const Content kindless = [] {
    Content c = GameContent();
    c.kinds.fill(nullptr);
    return c;
  }();
  return kindless;
}

// A fresh game at the program-start values on a TestIo.
struct GameFixture {
  explicit GameFixture(std::uint32_t seed = 1, const Content& content = GameContent())
      : g(NewGame(seed, &io, content)) {}
  TestIo io;
  std::unique_ptr<Game> g;
};

// A live record appended to the entity table; returns its index.
inline int AddRecord(Game& g, int kind, float x, float y, float vx = 0, float vy = 0) {
  int i = Append(g);
  Entity& e = g.B[i];
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.vx = vx;
  e.vy = vy;
  e.live = 1;
  return i;
}

// The text of `width` console columns from (row, col), each wide glyph once;
// columns past the row's end are left out.
inline std::string Cells(const Game& g, int row, int col, int width) {
  std::string s;
  for (int c = col; c < col + width && c < kScreenCols; ++c) {
    const Cell& cell = g.scr.At(row, c);
    if (cell.part == Cell::kRight) continue;
    AppendUtf8(s, cell.ch);
  }
  return s;
}

// Console columns a UTF-8 text takes: one for ASCII, two for every other glyph.
inline int Width(std::string_view utf8) {
  int width = 0;
  while (!utf8.empty()) width += NextCodePoint(utf8) < 0x80 ? 1 : 2;
  return width;
}

// Every row of the screen as text, joined with newlines.
inline std::string ScreenText(const Game& g) {
  std::string s;
  for (int r = 0; r < kScreenRows; ++r) s += g.scr.RowText(r) + "\n";
  return s;
}

// How often `needle` occurs in `text`.
inline int CountOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto p = text.find(needle); p != std::string::npos; p = text.find(needle, p + needle.size())) ++n;
  return n;
}

}  // namespace flipline::testing

// What the soak, capacity and number tests share: the state's invariants
// between two ticks, setting globals by name as --set does, a watchdog for a
// game that stops reaching the end of its ticks, and a log of where the game
// writes on its screen.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "screen/screen.h"
#include "state/fields.h"
#include "state/kinds.h"
#include "state/state.h"
#include "state/talents.h"

namespace flipline::testing {

// --- Globals by name ----------------------------------------------------------------

// The text --set would be given for a value.
inline std::string FieldText(int v) { return std::to_string(v); }
inline std::string FieldText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Sets a global as --set NAME=VALUE does; a test failure when the name is
// unknown or the value refused.
inline bool SetNamed(Game& g, std::string_view name, std::string_view value) {
  FieldRef f;
  if (!FindField(g, name, f)) {
    ADD_FAILURE() << "no field named " << name;
    return false;
  }
  if (!SetField(f, value)) {
    ADD_FAILURE() << "refused: " << name << "=" << value;
    return false;
  }
  return true;
}
inline bool SetNamed(Game& g, std::string_view name, const std::string& value) {
  return SetNamed(g, name, std::string_view(value));
}
inline bool SetNamed(Game& g, std::string_view name, int value) { return SetNamed(g, name, FieldText(value)); }
inline bool SetNamed(Game& g, std::string_view name, float value) { return SetNamed(g, name, FieldText(value)); }

// --- Invariants -----------------------------------------------------------------------

inline bool IsZeroRecord(const Entity& e) {
  return e.x == 0 && e.y == 0 && e.vx == 0 && e.vy == 0 && e.kind == Kind::kNone && e.tag == 0 && e.count == 0 &&
         e.var == 0 && e.live == 0 && e.hit == 0;
}

// The first invariant the state breaks between two ticks, or "" when every
// one holds: the entity window inside the table, the trail queue's counters,
// the player's jump state, the talent, the water ring's slot, the wave, the
// boss, the screen's cursor.
inline std::string BrokenInvariant(const Game& g) {
  auto say = [](std::string what, std::initializer_list<std::pair<const char*, long>> values) {
    for (auto [name, v] : values) what += std::string(" ") + name + "=" + std::to_string(v);
    return what;
  };
  if (g.br < -1 || g.br >= kEntityCapacity || g.bl < 0 || g.bl > g.br + 1) {
    return say("entity window outside the table", {{"bl", g.bl}, {"br", g.br}});
  }
  if (g.dirty < g.br || g.dirty >= kEntityCapacity) {
    return say("written mark below the window", {{"br", g.br}, {"dirty", g.dirty}});
  }
  if (g.br + 1 < kEntityCapacity && !IsZeroRecord(g.B[g.br + 1])) {
    return say("the record past the window is not zero", {{"br", g.br}});
  }
  if (g.Bbr < 0 || g.Bbr > g.Bbl || g.Bbl > kTrailCells) {
    return say("trail queue counters", {{"Bbl", g.Bbl}, {"Bbr", g.Bbr}});
  }
  if (g.Up < 0 || g.Up > 3 || g.Down < 0 || g.Down > 2 || g.Upt < 0 || g.Upt > 30 || g.u1 < 0 || g.u1 > 1 || g.u2 < 0 ||
      g.u2 > 1) {
    return say("jump state", {{"Up", g.Up}, {"Down", g.Down}, {"Upt", g.Upt}, {"u1", g.u1}, {"u2", g.u2}});
  }
  if (g.Ren < Talent::kShield || g.Ren > Talent::kAntiGravity || g.ib < 0 || g.ib > 19 || g.Win < 0 || g.Win > 6 ||
      g.Boss < 0 || g.Boss > 3) {
    return say("talent, water ring, wave or boss", {{"Ren", g.Ren}, {"ib", g.ib}, {"Win", g.Win}, {"Boss", g.Boss}});
  }
  int row = g.scr.CursorRow(), col = g.scr.CursorCol();
  // Row 37 is the cursor that ran past the last cell: it stands in column 0.
  if (row < 0 || row > kScreenRows || col < 0 || col >= kScreenCols || (row == kScreenRows && col != 0)) {
    return say("screen cursor", {{"row", row}, {"col", col}});
  }
  return "";
}

// A wide glyph cut in half on the screen, or "" when every one is whole.
inline std::string BrokenGlyph(const Game& g) {
  // The cells lie in one array, row after row.
  const Cell* cells = &g.scr.At(0, 0);
  for (int r = 0; r < kScreenRows; ++r) {
    const Cell* line = cells + r * kScreenCols;
    for (int c = 0; c < kScreenCols; ++c) {
      Cell::Part part = line[c].part;
      bool whole = part == Cell::kSingle ||
                   (part == Cell::kLeft && c + 1 < kScreenCols && line[c + 1].part == Cell::kRight &&
                    line[c + 1].ch == line[c].ch) ||
                   (part == Cell::kRight && c > 0 && line[c - 1].part == Cell::kLeft);
      if (!whole) return "half a wide glyph at row " + std::to_string(r) + ", column " + std::to_string(c);
    }
  }
  return "";
}

// --- Watchdog ---------------------------------------------------------------------------

// Ends the test program with a message when the game under watch stops
// beating: a loop inside a tick that never ends would otherwise hold the
// run until ctest gives up on it, and say nothing of where it was.
class Watchdog {
 public:
  explicit Watchdog(int seconds) : limit_(seconds), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Beat() { beats_.fetch_add(1, std::memory_order_relaxed); }
  // What is being played, for the message.
  void Playing(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    what_ = std::move(what);
    Beat();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!done_) {
      wake_.wait_for(lock, std::chrono::milliseconds(500));
      long beats = beats_.load(std::memory_order_relaxed);
      auto now = std::chrono::steady_clock::now();
      if (beats != seen) {
        seen = beats;
        since = now;
      } else if (now - since > limit_) {
        std::fprintf(stderr, "\nHANG: no tick for %d s while playing: %s\n", static_cast<int>(limit_.count()),
                     what_.c_str());
        std::fflush(stderr);
        std::abort();
      }
    }
  }

  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::string what_;
  std::atomic<long> beats_{0};
  std::thread thread_;  // last: it starts once everything above is there
};

}  // namespace flipline::testing

// Every change the game makes to a Screen, in the order it makes them, for
// the tests that look at what was written where, in which attribute and
// after what. It watches the screen while it lives.
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/screen.h"

namespace flipline::testing {

class ScreenLog : public ScreenObserver {
 public:
  // A text written: the cell the cursor stood on, whether a cursor move was
  // accepted since the write before (a refused move leaves the cursor where
  // the last write ended), and the attribute.
  struct Write {
    int row, col;
    bool placed;
    std::uint8_t attr;
    std::string text;
  };

  explicit ScreenLog(Screen& screen) : screen_(screen) { screen_.SetObserver(this); }
  ~ScreenLog() override { screen_.SetObserver(nullptr); }
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  void OnMove(int row, int col) override {
    placed_ = true;
    Note("move " + std::to_string(row) + "," + std::to_string(col));
  }
  void OnAttr(std::uint8_t attr) override { Note("attr " + std::to_string(attr)); }
  void OnWrite(std::string_view utf8) override {
    writes.push_back({screen_.CursorRow(), screen_.CursorCol(), placed_, screen_.Attr(), std::string(utf8)});
    placed_ = false;
    Note("write " + std::string(utf8));
  }
  void OnClear() override {
    placed_ = true;
    Note("cls");
  }
  void OnRecolor() override {
    char color[16];
    std::snprintf(color, sizeof color, "color %02X", screen_.Attr());
    Note(color);
  }

  // Something that happens between the changes, such as a wait, in its place.
  void Note(std::string what) { events.push_back(std::move(what)); }

  // The events whose first word is one of `words`, in order.
  std::vector<std::string> Only(std::initializer_list<std::string_view> words) const {
    std::vector<std::string> kept;
    for (const std::string& e : events) {
      std::string_view word = std::string_view(e).substr(0, e.find(' '));
      for (std::string_view w : words) {
        if (word == w) kept.push_back(e);
      }
    }
    return kept;
  }

  std::vector<Write> writes;
  // Every change as a line: "move 3,4", "attr 12", "write a●", "cls",
  // "color 7F" (the attribute a recolouring leaves), and what Note adds.
  std::vector<std::string> events;

 private:
  Screen& screen_;
  bool placed_ = false;
};

}  // namespace flipline::testing

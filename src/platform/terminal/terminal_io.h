// The game in a real terminal.
#pragma once
#include <array>
#include <chrono>
#include <deque>

#include "platform/io.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/presenter.h"
#include "platform/terminal/tty.h"

namespace flipline {

class TerminalIo : public Io {
 public:
  TerminalIo(Tty& tty, const Screen& screen);

  bool KeyDown(Arrow key) override;
  bool KeyWaiting() override;
  int ReadKey() override;
  void Sleep(int ms) override;
  void TickDone(const Game& g) override;

 private:
  using Clock = std::chrono::steady_clock;

  // Writes what changed on the Screen since the last frame.
  void Present();
  // Takes in what the terminal sent, waiting up to timeout_ms for it.
  void Pump(int timeout_ms);
  void CheckSignals();

  Tty& tty_;
  const Screen& screen_;
  Presenter presenter_;
  KeyDecoder decoder_;
  std::deque<int> presses_;
  // An arrow counts as down at a tick's poll when a press or repeat of it
  // arrived since the previous tick.
  std::array<bool, 4> arrived_{};
};

}  // namespace flipline

// The one port through which the game meets the world.
#pragma once

namespace flipline {

struct Game;

enum class Arrow { kLeft, kUp, kRight, kDown };

// Key presses that are not characters (arrow presses, Escape) read as codes
// from kSpecialKey up, so no arrow key is ever taken for a letter.
constexpr int kSpecialKey = 0x100;
constexpr int kKeyUp = kSpecialKey + 1;
constexpr int kKeyDown = kSpecialKey + 2;
constexpr int kKeyLeft = kSpecialKey + 3;
constexpr int kKeyRight = kSpecialKey + 4;
constexpr int kKeyEscape = kSpecialKey + 5;

class Io {
 public:
  virtual ~Io() = default;
  // Whether the arrow key is down at this moment.
  virtual bool KeyDown(Arrow key) = 0;
  // Whether a key press is waiting, without waiting.
  virtual bool KeyWaiting() = 0;
  // Reads one waiting key press, waiting for one if none is there.
  virtual int ReadKey() = 0;
  // Pauses the game for ms milliseconds.
  virtual void Sleep(int ms) = 0;
  // Called once at the end of every tick.
  virtual void TickDone(const Game& g) { (void)g; }
};

// Thrown by an adapter through the game to end the run where it stands
// (end of a script, tick limit, interrupt).
struct RunStopped {
  int status = 0;
};

}  // namespace flipline

// The keys of a key script as an Io: what the game asks of the keyboard,
// answered tick by tick from the script. The headless adapter is one, with
// a virtual clock; the terminal adapter takes its keys from one for
// --replay and --demo, while it goes on watching the keyboard (Ctrl-C, the
// key that ends the demo) and keeping the time.
#pragma once
#include "platform/script/scripted_keys.h"
#include "state/io.h"

namespace flipline {

class ReplayingIo : public Io {
 public:
  explicit ReplayingIo(KeyScript script);

  bool KeyDown(Arrow key) override;
  bool KeyWaiting() override;
  // The next press whatever its tick. With none left nothing could ever
  // answer a read that waits, so the run ends there (RunStopped, kStatusOk).
  int ReadKey() override;
  // The script keeps no time: the adapter does.
  void Sleep(int ms) override { (void)ms; }
  // Ends the run (RunStopped, kStatusOk) once the script's end tick is done.
  void TickDone(const Game& g) override;

  long ticks() const { return ticks_; }

 private:
  long Now() const { return ticks_ + 1; }  // the tick whose poll comes next

  ScriptedKeys keys_;
  long ticks_ = 0;
};

}  // namespace flipline

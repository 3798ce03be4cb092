// The arrow keys and the space bar at the start of every tick.
#include <cmath>

#include "console/console.h"
#include "game/state.h"
#include "platform/io.h"
#include "player/player.h"
#include "world/world.h"

namespace flipline {

namespace {

// Left and right push the figure hardest at its home column; the push fades
// with the distance from it and turns round beyond 6 2/3 columns.
float SidePush(const Game& g) {
  double push = (10 - 1.5 * std::fabs(static_cast<double>(g.Ding) - static_cast<double>(g.Y))) / 20;
  return static_cast<float>(push);
}

// Talent 2 moves the figure at once instead of launching it.
void Blink(Game& g, float vx, float x, bool draw) {
  Map(g, -1, 0);
  g.Vx = vx;
  g.X = x;
  if (draw) Map(g, 0, 3);
  g.Li = 5;
}

void UpKey(Game& g) {
  bool blink = g.Ren == 2;
  if (g.Down == 1) {
    g.Up = 0;
    g.Down = 0;
    if (blink) {
      Blink(g, 0, 18, false);  // the tick's draw step shows it
    } else {
      g.Vx = 7.0f;
      g.Vy = 0.3f;
    }
  } else if (g.Up == 0 && g.Wind == 0) {
    g.Up = 1;
    g.Down = 0;
    if (blink) {
      Blink(g, 1.0f, 10.0f, true);
    } else {
      g.Vx = 2.0f;
      g.Vy = 0.1f;
    }
  } else if (g.Up == 1 && g.Wind == 0) {
    g.Up = 2;
    g.Down = 0;
    if (blink) {
      Blink(g, 1.0f, g.X - 6.0f, true);
    } else {
      g.Vx = 1.5f;
      g.Vy = 0.1f;
    }
  } else if (g.Ren == 3 && g.Up == 2 && g.Wind == 0) {
    g.Up = 3;
    g.Down = 0;
    g.Vx = 1.0f;
    g.Vy = 0.5f;
    g.Upt = 30;
  } else if (g.Ren == 4 && g.Up == 2 && g.Wind == 0) {
    g.Up = 3;
    g.Down = 0;
    g.Vx = 1.8f;
    g.Vy = 0.1f;
  }
}

void DownKey(Game& g) {
  if (g.Down == 1 && g.Ren == 5) {
    g.Up = 0;
    g.Down = 2;
    g.Vx = -1.7f;
    return;
  }
  g.Up = 0;
  g.Down = 1;
  if (g.Ren == 2) {
    Blink(g, 0, 22, true);
    return;
  }
  if (g.Upt != 0) {  // a hover ends where it hangs
    Map(g, -1, 0);
    g.Upt = 0;
  }
  g.Vx = -7.0f;
}

}  // namespace

void HandleKeys(Game& g) {
  Io& io = *g.io;
  if (g.Wind == 0) {
    if (io.KeyDown(Arrow::kLeft)) g.Vy = -SidePush(g);
    if (io.KeyDown(Arrow::kRight)) g.Vy = SidePush(g);
  }
  if (io.KeyDown(Arrow::kUp) && g.u1 == 0) {
    g.u1 = 1;
    UpKey(g);
  }
  if (io.KeyDown(Arrow::kDown) && g.u2 == 0) {
    g.u2 = 1;
    DownKey(g);
  }
  // A key acts again only after it has been seen up.
  if (!io.KeyDown(Arrow::kUp)) g.u1 = 0;
  if (!io.KeyDown(Arrow::kDown)) g.u2 = 0;
}

void PauseKey(Game& g) {
  if (g.io->KeyWaiting()) {
    int key = g.io->ReadKey();
    if (key == ' ') {
      Wait(g, 100);
      Setpos(g, 4, 1);
      g.Sy += 1;
      PauseCommand(g);
    }
  }
  if (g.Sy == 1) {
    Setpos(g, 4, 1);
    Out(g, "                           ");
    g.Sy -= 1;
  }
}

}  // namespace flipline

// The arrow keys and the space bar at the start of every tick.
#include <cmath>

#include "console/console.h"
#include "player/player.h"
#include "screen/coords.h"
#include "state/io.h"
#include "state/state.h"
#include "state/talents.h"
#include "world/render.h"

namespace flipline {

namespace {

// Left and right push the figure hardest at its home column; the push fades
// with the distance from it and turns round beyond 6 2/3 columns.
float SidePush(const Game& g) {
  double push = (10 - 1.5 * std::fabs(static_cast<double>(g.Ding) - static_cast<double>(g.Y))) / 20;
  return static_cast<float>(push);
}

// A jump stage or a flip: the figure is launched with these speeds.
void Launch(Game& g, int up, int down, float vx, float vy) {
  g.Up = up;
  g.Down = down;
  g.Vx = vx;
  g.Vy = vy;
}

// The warp moves the figure at once instead: erase, place, maybe draw.
void Blink(Game& g, int up, int down, float vx, float x, bool draw) {
  g.Up = up;
  g.Down = down;
  Map(g, MapMode::kEraseScene, 0);
  g.Vx = vx;
  g.X = x;
  if (draw) Map(g, MapMode::kDrawScene, FigureLook::kWarpedFigure);
  g.Li = 5;
}

// The first row that matches acts; a press that matches none still sets the latch.
void UpKey(Game& g) {
  bool blink = g.Ren == Talent::kWarp;
  if (g.Down == 1) {
    // Back on top: the blink is drawn by the tick's own draw step.
    blink ? Blink(g, 0, 0, 0, kStandingRow, false) : Launch(g, 0, 0, 7.0f, 0.3f);
  } else if (g.Up == 0 && g.Wind == 0) {
    blink ? Blink(g, 1, 0, 1.0f, 10.0f, true) : Launch(g, 1, 0, 2.0f, 0.1f);
  } else if (g.Up == 1 && g.Wind == 0) {
    blink ? Blink(g, 2, 0, 1.0f, g.X - 6.0f, true) : Launch(g, 2, 0, 1.5f, 0.1f);
  } else if (g.Ren == Talent::kHover && g.Up == 2 && g.Wind == 0) {
    Launch(g, 3, 0, 1.0f, 0.5f);
    g.Upt = 30;
  } else if (g.Ren == Talent::kTripleJump && g.Up == 2 && g.Wind == 0) {
    Launch(g, 3, 0, 1.8f, 0.1f);
  }
}

void DownKey(Game& g) {
  if (g.Down == 1 && g.Ren == Talent::kAntiGravity) {
    Launch(g, 0, 2, -1.7f, g.Vy);  // away from the line, under it
  } else if (g.Ren == Talent::kWarp) {
    Blink(g, 0, 1, 0, kHangingRow, true);
  } else {
    if (g.Upt != 0) {  // a hover ends where it hangs
      Map(g, MapMode::kEraseScene, 0);
      g.Upt = 0;
    }
    Launch(g, 0, 1, -7.0f, g.Vy);
  }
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

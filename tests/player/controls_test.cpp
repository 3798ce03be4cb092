/*
 * Drives HandleKeys with arrow keys marked down in the fixture's test I/O and checks the game
 * state it leaves. Up and Down presses are checked row by row against talent and jump state, each
 * in a fresh fixture. A held key must act once until it is seen released, hover and warp presses
 * must redraw the figure, and Left and Right must set Vy by the distance from Ding.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "player/player.h"
#include "screen/colors.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

enum Key { kUp, kDown };

// Fields from Ren to Upt, and the key, are set before the press; the fields after key are the
// values expected after it.
struct PressCase {
  const char* what;
  int Ren, Up, Down, Wind, Upt;
  Key key;
  // expected afterwards
  int up, down;
  float vx, vy, x;
  int upt, li;
};

TEST(Controls, TheFirstMatchingRowOfTheJumpAndFlipTables) {
  // Rows expecting vx 0.7 are presses that change nothing, since 0.7 is the Vx set before each
  // press; a third press with Shield, for one, leaves Up at 2. Warp rows move X instead: a first
  // up from 18 lands on 10, a second on 12.
  const PressCase cases[] = {
      {"first stage", Talent::kShield, 0, 0, 0, 0, kUp, 1, 0, 2.0f, 0.1f, 18, 0, 0},
      {"second stage", Talent::kShield, 1, 0, 0, 0, kUp, 2, 0, 1.5f, 0.1f, 18, 0, 0},
      {"third press, shield", Talent::kShield, 2, 0, 0, 0, kUp, 2, 0, 0.7f, 0, 18, 0, 0},
      {"third press, anti-gravity", Talent::kAntiGravity, 2, 0, 0, 0, kUp, 2, 0, 0.7f, 0, 18, 0, 0},
      {"third press, warp", Talent::kWarp, 2, 0, 0, 0, kUp, 2, 0, 0.7f, 0, 18, 0, 0},
      {"hover stage", Talent::kHover, 2, 0, 0, 0, kUp, 3, 0, 1.0f, 0.5f, 18, 30, 0},
      {"strong stage, triple jump", Talent::kTripleJump, 2, 0, 0, 0, kUp, 3, 0, 1.8f, 0.1f, 18, 0, 0},
      {"up from under the line", Talent::kShield, 0, 1, 0, 0, kUp, 0, 0, 7.0f, 0.3f, 18, 0, 0},
      {"up from under the line in the wind", Talent::kTripleJump, 0, 1, 30, 0, kUp, 0, 0, 7.0f, 0.3f, 18, 0, 0},
      {"no jump from the line in the wind", Talent::kShield, 0, 0, 30, 0, kUp, 0, 0, 0.7f, 0, 18, 0, 0},
      {"up in an anti-gravity jump", Talent::kAntiGravity, 0, 2, 0, 0, kUp, 1, 0, 2.0f, 0.1f, 18, 0, 0},
      {"flip down", Talent::kShield, 0, 0, 0, 0, kDown, 0, 1, -7.0f, 0, 18, 0, 0},
      {"down under the line again", Talent::kShield, 0, 1, 0, 0, kDown, 0, 1, -7.0f, 0, 18, 0, 0},
      {"anti-gravity jump", Talent::kAntiGravity, 0, 1, 0, 0, kDown, 0, 2, -1.7f, 0, 18, 0, 0},
      {"down ends a hover", Talent::kHover, 3, 0, 0, 12, kDown, 0, 1, -7.0f, 0, 18, 0, 0},
      {"blink to row 10", Talent::kWarp, 0, 0, 0, 0, kUp, 1, 0, 1.0f, 0, 10, 0, 5},
      {"blink six rows up", Talent::kWarp, 1, 0, 0, 0, kUp, 2, 0, 1.0f, 0, 12, 0, 5},
      {"blink back on top", Talent::kWarp, 0, 1, 0, 0, kUp, 0, 0, 0, 0, 18, 0, 5},
      {"blink under the line", Talent::kWarp, 0, 0, 0, 0, kDown, 0, 1, 0, 0, 22, 0, 5},
  };
  for (const PressCase& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Ren = c.Ren;
    g.Up = c.Up;
    g.Down = c.Down;
    g.Wind = c.Wind;
    g.Upt = c.Upt;
    g.X = 18.0f;
    g.Vx = 0.7f;  // left alone by a press that does nothing
    f.io.down[static_cast<int>(c.key == kUp ? Arrow::kUp : Arrow::kDown)] = true;
    HandleKeys(g);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(g.Up, c.up);
    EXPECT_EQ(g.Down, c.down);
    EXPECT_EQ(g.Vx, c.vx);
    EXPECT_EQ(g.Vy, c.vy);
    EXPECT_EQ(g.X, c.x);
    EXPECT_EQ(g.Upt, c.upt);
    EXPECT_EQ(g.Li, c.li);
    // The latch checked follows the key pressed: u1 for up, u2 for down.
    EXPECT_EQ(c.key == kUp ? g.u1 : g.u2, 1);  // the latch is set even when nothing happens
  }
}

TEST(Controls, AKeyActsOnceUntilItIsSeenUp) {
  GameFixture f;
  Game& g = *f.g;
  auto& up = f.io.down[static_cast<int>(Arrow::kUp)];
  up = true;
  HandleKeys(g);
  EXPECT_EQ(g.Up, 1);
  HandleKeys(g);  // still held
  EXPECT_EQ(g.Up, 1);
  up = false;
  HandleKeys(g);
  // Releasing up clears its latch, so the next press counts again and Up goes from 1 to 2.
  EXPECT_EQ(g.u1, 0);
  up = true;
  HandleKeys(g);
  EXPECT_EQ(g.Up, 2);
}

TEST(Controls, DownDuringAHoverErasesTheHoveringFigure) {
  GameFixture f;
  Game& g = *f.g;
  g.Ren = Talent::kHover;
  g.Up = 3;
  g.Upt = 10;
  g.X = 9.0f;
  // Draws the hovering figure at row 9, column 5, so the erase on Down has something to clear.
  Setpos(g, 9, 5);  // the hovering body
  Out(g, "━ ●");
  f.io.down[static_cast<int>(Arrow::kDown)] = true;
  HandleKeys(g);
  EXPECT_EQ(g.scr.RowText(9).substr(10, 4), "    ");
}

TEST(Controls, BlinkDrawsTheFigureAtItsNewRow) {
  GameFixture f;
  Game& g = *f.g;
  g.Ren = Talent::kWarp;
  f.io.down[static_cast<int>(Arrow::kUp)] = true;
  HandleKeys(g);
  // Flying at row 10: body at row 10 from column 10, drawn before Li is set.
  EXPECT_EQ(g.scr.RowText(10).substr(10, 7), "━ ●");
  EXPECT_EQ(g.scr.At(10, 10).attr, ColorAttr(ColorCode::kDarkYellow));  // the warp's colour, not the highlight
}

TEST(Controls, LeftAndRightPushHardestAtHome) {
  // The expected Vy fits a push of (10 - 1.5 * d) / 20 in the key's direction, with d the distance
  // of Y from Ding: 0.5 at home, 0.425 one column off, and -0.1 eight columns off, where the sign
  // has turned. With both keys the right push wins.
  struct Case {
    float y;
    bool left, right;
    int wind;
    float vy;
  } cases[] = {
      {6.25f, true, false, 0, -0.5f},
      {6.25f, false, true, 0, 0.5f},
      {14.25f, false, true, 0, -0.1f},
      {14.25f, true, false, 0, 0.1f},
      {6.25f, true, true, 0, 0.5f},
      {6.25f, true, false, 5, 0.3f},
      {7.25f, false, true, 0, static_cast<float>((10 - 1.5) / 20)},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Ding = 6.25f;
    g.Y = c.y;
    // Vy starts at 0.3 so a press that sets nothing shows as 0.3, as in the wind row.
    g.Vy = 0.3f;
    g.Wind = c.wind;
    f.io.down[static_cast<int>(Arrow::kLeft)] = c.left;
    f.io.down[static_cast<int>(Arrow::kRight)] = c.right;
    HandleKeys(g);
    EXPECT_EQ(g.Vy, c.vy) << c.y << " " << c.left << c.right << " wind " << c.wind;
  }
}

}  // namespace
}  // namespace flipline

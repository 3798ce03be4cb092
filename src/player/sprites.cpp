/*
 * Draws and erases the player's figure and its effects around the position (X row, Y column).
 * PlayerPose picks one of five poses from the row X, and each pose has a table of drawn pieces and
 * a table of blanks that cover them. Erasing looks up the pose from the current X again, so
 * ErasePlayer must run while X is still where the figure was drawn. Erasing an effect also
 * rewrites its stretch of the ground line with "=".
 */
#include "player/sprites.h"

#include <span>

#include "console/console.h"
#include "screen/coords.h"
#include "state/state.h"
#include "state/talents.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {

namespace {

// One drawn string, placed relative to the figure's row X and column Y.
struct Piece {
  float dr, dc;  // offsets from (X, Y): rows, game columns
  const char* text;
};

// One stretch that is blanked out, relative to the figure's position.
struct Gap {
  float dr, dc;
  int width;  // console columns
};

// X is the row and Y is the column, so the offset dr moves the piece up or down and dc moves it
// sideways.
void Put(Game& g, const Piece& p) { OutAt(g, g.X + p.dr, g.Y + p.dc, p.text); }

// The figure's blanks never write "=", even on the ground row.
void ClearAll(Game& g, std::span<const Gap> gaps) {
  for (const Gap& b : gaps) Blank(g, g.X + b.dr, g.Y + b.dc, b.width, false);
}

// T's place in a cycle of n ticks. T is never negative in a game, but a count
// run past the int range wraps: the tables are still never read outside.
int Cycle(int t, int n) {
  // A negative remainder is moved into range: Cycle(-7, 3) gives -7 % 3 = -1, and -1 + 3 = 2.
  int r = t % n;
  return r < 0 ? r + n : r;
}

// Legs by T % 10 (0-2, 3-5, 6-9), or by T % 3 while the wind runs them.
const char* kStandingLegs[3] = {"┛╲", "┦ ", "╯>"};
const char* kHangingLegs[3] = {"┓╱", "┪ ", "╮>"};

// T = 14 gives 14 % 10 = 4, which is phase 1. A negative T gives a remainder of 2 or less, so it
// falls into phase 0 and the index stays in range.
int LegPhase(int t) { return t % 10 <= 2 ? 0 : t % 10 <= 5 ? 1 : 2; }

void DrawFigure(Game& g) {
  switch (PlayerPose(g)) {
    case Pose::kStanding:
      Put(g, {-1, 0, "●"});
      Put(g, {0, -1, "━/"});
      Put(g, {1, -1, kStandingLegs[LegPhase(g.T)]});
      // While the wind runs, a second leg string is drawn over the walking one at the same place
      // and changes every tick.
      if (g.Wind >= 1) Put(g, {1, -1, kStandingLegs[Cycle(g.T, 3)]});
      break;
    case Pose::kHanging:
      Put(g, {1, 0, "●"});
      Put(g, {0, -1, "━\\"});
      Put(g, {-1, -1, kHangingLegs[LegPhase(g.T)]});
      if (g.Wind >= 1) Put(g, {-1, -1, kHangingLegs[Cycle(g.T, 3)]});
      break;
    case Pose::kDeep:
      Put(g, {0, -1, "━ ●"});
      Put(g, {-1, -0.5f, "│>"});
      break;
    case Pose::kHovering:
      Put(g, {0, -1, "━ ●"});
      Put(g, {1, -1.5f, "╱ >"});
      break;
    case Pose::kFlying:
      Put(g, {0, -1, "━ ●"});
      Put(g, {1, -0.5f, "│>"});
      break;
    case Pose::kNone: break;
  }
}

// The figure's blanks are these widths even where the drawn string is wider.
constexpr Gap kStandingBlanks[] = {{-1, 0, 2}, {0, -1, 3}, {1, -1, 3}};
constexpr Gap kHangingBlanks[] = {{1, 0, 2}, {0, -1, 3}, {-1, -1, 4}};
constexpr Gap kDeepBlanks[] = {{0, -1, 4}, {-1, -0.5f, 3}};
constexpr Gap kHoveringBlanks[] = {{0, -1, 4}, {1, -1.5f, 4}};
constexpr Gap kFlyingBlanks[] = {{0, -1, 4}, {1, -0.5f, 3}};

void EraseFigure(Game& g) {
  switch (PlayerPose(g)) {
    case Pose::kStanding: ClearAll(g, kStandingBlanks); break;
    case Pose::kHanging: ClearAll(g, kHangingBlanks); break;
    case Pose::kDeep: ClearAll(g, kDeepBlanks); break;
    case Pose::kHovering: ClearAll(g, kHoveringBlanks); break;
    case Pose::kFlying: ClearAll(g, kFlyingBlanks); break;
    case Pose::kNone: break;
  }
}

// Eight pieces that box the figure in; kThunderBlanks clears them at the same offsets, in the same
// order.
constexpr Piece kThunderCage[] = {
    {-2, -1, "▄▄"}, {2, -1, "▄▄"}, {0, 2, "▌"}, {0, -2.5f, "▌"}, {-1, 1, "█"}, {1, 1, "█"}, {-1, -2, "█"}, {1, -2, "█"},
};

// Wind streaks by T % 8 / 2: rows +1, 0, -1.
const char* kWindStreaks[4][3] = {
    {"----  --", "-  --- -", "--- - --"},
    {"------  ", " --  ---", "----- - "},
    {"  ------", "-- --  -", "- ----- "},
    {"--  ----", " --- -- ", "- - ----"},
};

void DrawWater(Game& g) {
  // A cycle of 20 ticks: ticks 0-4 and ticks 10-14 each show a shape of four drops, and the other
  // ticks show three pieces.
  int phase = g.T % 20;
  if (phase <= 4) {
    for (const Piece& p : {Piece{2, -3, "■"}, Piece{1, -3.5f, "■"}, Piece{-1, -2.5f, "■"}, Piece{-2, -3, "■"}}) {
      Put(g, p);
    }
  } else if (phase >= 10 && phase <= 14) {
    for (const Piece& p : {Piece{2, -3.5f, "■"}, Piece{1, -3, "■"}, Piece{-1, -3.5f, "■"}, Piece{-2, -3, "■"}}) {
      Put(g, p);
    }
  } else {
    for (const Piece& p : {Piece{2, -3, "■"}, Piece{0, -4, "■■"}, Piece{-2, -3, "■"}}) Put(g, p);
  }
}

// color is the figure's own colour, so the thunder cage matches the figure.
void DrawEffects(Game& g, ColorCode color) {
  if (g.Thun > 0) {
    Color(g, color);
    for (const Piece& p : kThunderCage) Put(g, p);
  }
  // The star shows for 2 ticks out of every 7.
  if (g.Magne > 0 && g.T % 7 <= 1) {
    Color(g, ColorCode::kYellow);
    Put(g, {0, 0, "★"});
  }
  if (g.Wind > 1) {
    Color(g, g.T % 6 <= 1 ? ColorCode::kCyan : ColorCode::kWhite);
    // The streaks change every 2 ticks: T = 13 gives 13 % 8 = 5, and 5 / 2 = 2, which selects the
    // fourth set.
    const char* const* rows = kWindStreaks[Cycle(g.T, 8) / 2];
    Put(g, {1, -5, rows[0]});
    Put(g, {0, -5, rows[1]});
    Put(g, {-1, -5, rows[2]});
  }
  if (g.Water != 0) {
    Color(g, ColorCode::kCyan);
    DrawWater(g);
  }
  if (g.Fire != 0) {
    Color(g, g.T % 6 > 2 ? ColorCode::kYellow : ColorCode::kRed);
    // Fir counts the fire balls shown, up to three.
    if (g.Fir > 0) Put(g, {0, 1, "●"});
    if (g.Fir > 1) Put(g, {1, 0, "●"});
    if (g.Fir > 2) Put(g, {-1, -1, "●"});
  }
}

// After an effect's blanks, its stretch of the ground line comes back.
void GroundPiece(Game& g, float dc, int width) {
  Setpos(g, kGroundRow, g.Y + dc);
  OutRepeat(g, "=", width);
}

constexpr Gap kThunderBlanks[] = {{-2, -1, 4}, {2, -1, 4}, {0, 2, 2},   {0, -2.5f, 2},
                                  {-1, 1, 2},  {1, 1, 2},  {-1, -2, 2}, {1, -2, 2}};
constexpr Gap kWindBlanks[] = {{1, -5, 8}, {0, -5, 8}, {-1, -5, 8}};
constexpr Gap kWaterBlanks[] = {{0, -4, 7}, {2, -3.5f, 5}, {-2, -3.5f, 5}, {1, -3.5f, 5}, {-1, -3.5f, 5}};
constexpr Gap kFireBlanks[] = {{0, 1, 2}, {1, 0, 2}, {-1, -1, 2}};

void EraseEffects(Game& g) {
  if (g.Thun > 0) {
    ClearAll(g, kThunderBlanks);
    GroundPiece(g, -2.5f, 12);
  }
  if (g.Wind != 0) {
    ClearAll(g, kWindBlanks);
    GroundPiece(g, -5, 8);
  }
  if (g.Water != 0) {
    ClearAll(g, kWaterBlanks);
    GroundPiece(g, -5, 8);
  }
  if (g.Fire != 0) {
    ClearAll(g, kFireBlanks);
    GroundPiece(g, -1, 6);
  }
}

}  // namespace

// A larger X is lower on the screen. The standing band is tested first. Deep means below the
// hanging band, hovering or flying means above the standing band, and kNone covers a row that lies
// between the two bands.
Pose PlayerPose(const Game& g) {
  // Within a row of where the figure stands or hangs.
  if (g.X >= kStandingRow - 1 && g.X <= kStandingRow + 1) return Pose::kStanding;
  if (g.X >= kHangingRow - 1 && g.X <= kHangingRow + 1) return Pose::kHanging;
  if (g.X > kHangingRow + 1) return Pose::kDeep;
  if (g.X < kStandingRow - 1 && g.Upt != 0) return Pose::kHovering;
  if (g.X < kStandingRow - 1) return Pose::kFlying;
  return Pose::kNone;
}

// Each later test overrides the earlier ones, so thunder wins over everything; for example, a hurt
// figure with Li set is drawn in yellow.
ColorCode PlayerColor(const Game& g, int hurt) {
  ColorCode c = ColorCode::kWhite;
  switch (g.Ren) {
    case Talent::kWarp: c = ColorCode::kDarkYellow; break;
    case Talent::kHover: c = ColorCode::kCyan; break;
    case Talent::kTripleJump: c = ColorCode::kMagenta; break;
    case Talent::kAntiGravity: c = ColorCode::kRed; break;
    default: break;
  }
  if (g.Drug != 0) c = ColorCode::kDarkMagenta;
  if (g.Ice != 0) c = ColorCode::kBlue;
  if (hurt == FigureLook::kHurtFigure) c = ColorCode::kDarkRed;
  if (g.Li != 0) c = ColorCode::kYellow;
  if (g.Ren == Talent::kShield && g.Killb > 0 && g.T % 4 <= 1) c = ColorCode::kDarkGrey;
  if (g.Wind > 0) c = g.T % 4 <= 1 ? ColorCode::kCyan : ColorCode::kWhite;
  if (g.Thun > 0) c = g.T % 4 <= 1 ? ColorCode::kCyan : ColorCode::kBlue;
  return c;
}

void DrawPlayer(Game& g, int hurt) {
  ColorCode color = PlayerColor(g, hurt);
  Color(g, color);
  DrawFigure(g);
  DrawEffects(g, color);
}

// The figure's blanks come first, then the effects' blanks, each followed by its stretch of the
// ground line.
void ErasePlayer(Game& g) {
  EraseFigure(g);
  EraseEffects(g);
}

}  // namespace flipline

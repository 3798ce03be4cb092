/*
 * Checks the player's sprite code, with a fresh GameFixture for each case. PlayerPose picks a pose
 * from X and Upt. PlayerColor layers colour rules over the talent colour. Map draws or erases the
 * figure and its effects on the fixture's screen. Erase tests fill the screen with 'x' first and
 * compare the set of rewritten (row, column) cells with expected spans. Draw tests read back text
 * and colour attributes at chosen cells. Map also handles the entity window: a draw resets an
 * empty window, while an erase with the figure above the screen leaves it alone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "console/console.h"
#include "player/sprites.h"
#include "screen/colors.h"
#include "state/kinds.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/cells.h"
#include "support/test_io.h"
#include "world/ground.h"
#include "world/render.h"

namespace flipline {
namespace {

using testing::GameFixture;

// In these cases X alone chooses the pose, except below 17, where a non-zero Upt turns flying into
// hovering. The gap from 19.5 to 20.9 gives kNone, so no figure is drawn there.
TEST(PlayerPose, PickedFromTheRow) {
  struct Case {
    float x;
    int upt;
    Pose want;
  } cases[] = {
      {17.0f, 0, Pose::kStanding}, {19.0f, 0, Pose::kStanding}, {18.0f, 5, Pose::kStanding}, {19.5f, 0, Pose::kNone},
      {20.0f, 0, Pose::kNone},     {20.9f, 0, Pose::kNone},     {21.0f, 0, Pose::kHanging},  {23.0f, 0, Pose::kHanging},
      {23.5f, 0, Pose::kDeep},     {16.9f, 3, Pose::kHovering}, {16.9f, 0, Pose::kFlying},   {3.0f, 0, Pose::kFlying},
  };
  for (const Case& c : cases) {
    // A new fixture per case keeps the fields set by one case out of the next.
    GameFixture f;
    f.g->X = c.x;
    f.g->Upt = c.upt;
    EXPECT_EQ(PlayerPose(*f.g), c.want) << c.x << " upt " << c.upt;
  }
}

// Each case adds one condition to the last, so the expected colour shows which rule wins: Drug
// beats the talent colour, Ice beats Drug, the hurt look beats Ice, and Li beats the hurt look.
// Killb flickers only with the shield and depends on T, and Wind and Thun repaint by T over all of
// these.
TEST(PlayerColor, LaterRulesOverrideEarlierOnes) {
  struct Case {
    const char* what;
    // Ren is the talent and hurt is the FigureLook passed to PlayerColor. The other fields are
    // copied straight into Game, and T is the tick that the flicker, wind and thunder colours
    // read.
    int Ren, Drug, Ice, hurt, Li, Killb, Wind, Thun, T;
    ColorCode want;
  } cases[] = {
      {"shield", Talent::kShield, 0, 0, FigureLook::kPlainFigure, 0, 0, 0, 0, 2, ColorCode::kWhite},
      {"warp", Talent::kWarp, 0, 0, FigureLook::kPlainFigure, 0, 0, 0, 0, 2, ColorCode::kDarkYellow},
      {"hover", Talent::kHover, 0, 0, FigureLook::kPlainFigure, 0, 0, 0, 0, 2, ColorCode::kCyan},
      {"triple jump", Talent::kTripleJump, 0, 0, FigureLook::kPlainFigure, 0, 0, 0, 0, 2, ColorCode::kMagenta},
      {"anti-gravity", Talent::kAntiGravity, 0, 0, FigureLook::kPlainFigure, 0, 0, 0, 0, 2, ColorCode::kRed},
      {"poison over talent", Talent::kTripleJump, 9, 0, FigureLook::kPlainFigure, 0, 0, 0, 0, 2,
       ColorCode::kDarkMagenta},
      {"slow over poison", Talent::kTripleJump, 9, 9, FigureLook::kPlainFigure, 0, 0, 0, 0, 2, ColorCode::kBlue},
      {"hurt over slow", Talent::kTripleJump, 9, 9, FigureLook::kHurtFigure, 0, 0, 0, 0, 2, ColorCode::kDarkRed},
      {"hurt only for the hurt look", Talent::kTripleJump, 0, 0, FigureLook::kWarpedFigure, 0, 0, 0, 0, 2,
       ColorCode::kMagenta},
      {"blink highlight over hurt", Talent::kTripleJump, 9, 9, FigureLook::kHurtFigure, 5, 0, 0, 0, 2,
       ColorCode::kYellow},
      {"protection flicker on", Talent::kShield, 0, 0, FigureLook::kHurtFigure, 0, 5, 0, 0, 4, ColorCode::kDarkGrey},
      {"protection flicker off", Talent::kShield, 0, 0, FigureLook::kHurtFigure, 0, 5, 0, 0, 6, ColorCode::kDarkRed},
      {"no flicker for the warp", Talent::kWarp, 0, 0, FigureLook::kPlainFigure, 0, 5, 0, 0, 4, ColorCode::kDarkYellow},
      {"wind cyan", Talent::kShield, 0, 0, FigureLook::kHurtFigure, 0, 5, 9, 0, 5, ColorCode::kCyan},
      {"wind white", Talent::kShield, 0, 0, FigureLook::kHurtFigure, 0, 5, 9, 0, 6, ColorCode::kWhite},
      {"thunder cyan", Talent::kShield, 0, 0, FigureLook::kPlainFigure, 0, 0, 9, 9, 4, ColorCode::kCyan},
      {"thunder blue over wind", Talent::kShield, 0, 0, FigureLook::kPlainFigure, 0, 0, 9, 9, 7, ColorCode::kBlue},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.Ren = c.Ren;
    g.Drug = c.Drug;
    g.Ice = c.Ice;
    g.Li = c.Li;
    g.Killb = c.Killb;
    g.Wind = c.Wind;
    g.Thun = c.Thun;
    g.T = c.T;
    // Only the look comes from the call; every other input is read from Game.
    EXPECT_EQ(PlayerColor(g, c.hurt), c.want) << c.what;
  }
}

using testing::CellSet;
using testing::Join;
using testing::Span;

// The cells an erase of the scene blanks, found by filling the screen with 'x' first.
CellSet BlankedCells(Game& g) {
  testing::FillScreen(g);
  // Erasing passes 0 as the third argument, where drawing passes a FigureLook.
  Map(g, MapMode::kEraseScene, 0);
  return testing::Written(g);
}

// Each pose blanks only the cells of its own figure. Standing at X = 18 covers rows 17 to 19 (X -
// 1 to X + 1) with widths 2, 3 and 3. The kNone gap at X = 20 blanks nothing at all.
TEST(ErasePlayer, BlanksExactlyTheFigureWidthsOfEachPose) {
  // Y = 10: column offset 0 is console column 20, -1 is 18, -0.5 is 19, -1.5 is 17.
  struct Case {
    const char* pose;
    float x;
    int upt;
    // A set of (row, column) cells, built from Span(row, first column, width) runs.
    std::set<std::pair<int, int>> want;
  } cases[] = {
      {"standing", 18, 0, Join({Span(17, 20, 2), Span(18, 18, 3), Span(19, 18, 3)})},
      {"hanging", 22, 0, Join({Span(23, 20, 2), Span(22, 18, 3), Span(21, 18, 4)})},
      {"deep", 25, 0, Join({Span(25, 18, 4), Span(24, 19, 3)})},
      {"hovering", 10, 4, Join({Span(10, 18, 4), Span(11, 17, 4)})},
      {"flying", 10, 0, Join({Span(10, 18, 4), Span(11, 19, 3)})},
      {"between the poses", 20, 0, {}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = c.x;
    // Y = 10 fixes the column mapping given in the comment above.
    g.Y = 10;
    g.Upt = c.upt;
    EXPECT_EQ(BlankedCells(g), c.want) << c.pose;
  }
}

// Row 20 holds the ground line, and standing at X = 19 puts the legs on it. Erasing writes blanks
// over the leg columns 18 to 20 rather than '=', while columns 0 to 17 keep their ground.
TEST(ErasePlayer, TheFigureErasesWithBlanksEvenOnTheGroundRow) {
  GameFixture f;
  Game& g = *f.g;
  g.X = 19;
  g.Y = 10;
  GroundLine(g);
  Map(g, MapMode::kDrawScene, FigureLook::kPlainFigure);
  EXPECT_NE(g.scr.RowText(20), std::string(60, '='));  // the legs stand on it
  Map(g, MapMode::kEraseScene, 0);
  EXPECT_EQ(g.scr.RowText(20).substr(18, 3), "   ");
  EXPECT_EQ(g.scr.RowText(20).substr(0, 18), std::string(18, '='));
}

// With X = 18 the standing figure ends on row 19. Each effect's blanks are added to the figure's
// cells, and row 20 gets a run of '=' rewritten from ground_from over ground_width columns. For
// thunder that run covers columns 15 to 26.
TEST(ErasePlayer, EffectsBlankAndRepairTheirStretchOfGround) {
  struct Case {
    const char* effect;
    int Thun, Wind, Water, Fire;
    std::set<std::pair<int, int>> blanks;  // besides the standing figure's
    int ground_from, ground_width;
  } cases[] = {
      {"thunder", 5, 0, 0, 0,
       Join({Span(16, 18, 4), Span(20, 18, 4), Span(18, 24, 2), Span(18, 15, 2), Span(17, 22, 2), Span(19, 22, 2),
             Span(17, 16, 2), Span(19, 16, 2)}),
       15, 12},
      {"wind", 0, 1, 0, 0, Join({Span(19, 10, 8), Span(18, 10, 8), Span(17, 10, 8)}), 10, 8},
      {"water", 0, 0, 3, 0, Join({Span(18, 12, 7), Span(20, 13, 5), Span(16, 13, 5), Span(19, 13, 5), Span(17, 13, 5)}),
       10, 8},
      {"fire", 0, 0, 0, 7, Join({Span(18, 22, 2), Span(19, 20, 2), Span(17, 18, 2)}), 18, 6},
  };
  // The standing figure at X = 18, Y = 10, the same cells as in the pose test.
  const auto figure = Join({Span(17, 20, 2), Span(18, 18, 3), Span(19, 18, 3)});
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = 18;
    g.Y = 10;
    g.Thun = c.Thun;
    g.Wind = c.Wind;
    g.Water = c.Water;
    g.Fire = c.Fire;
    auto blanked = BlankedCells(g);
    auto ground = Span(20, c.ground_from, c.ground_width);
    // The written cells must equal the union of the figure, the effect blanks and the repaired
    // ground exactly, so any extra or missing cell fails.
    auto want = Join({figure, c.blanks, ground});
    EXPECT_EQ(blanked, want) << c.effect;
    // Those ground cells must hold '=' after the erase, not blanks.
    for (auto [r, col] : ground) EXPECT_EQ(g.scr.At(r, col).ch, U'=') << c.effect << " " << col;
  }
}

// With X = -1 the erase writes nothing and leaves br at 3, even though bl (9) lies past it, so the
// window reset is skipped. A draw at the same X still sets the frame's first colour and does not
// switch away from it before returning.
TEST(ErasePlayer, NothingAboveTheScreen) {
  GameFixture f;
  Game& g = *f.g;
  g.X = -1;
  g.Thun = 5;
  g.br = 3;
  g.bl = 9;  // an empty window that a full call would reset
  EXPECT_TRUE(BlankedCells(g).empty());
  EXPECT_EQ(g.br, 3);
  // Red is set beforehand, so a white attribute afterwards can only come from the draw.
  Color(g, ColorCode::kRed);
  Map(g, MapMode::kDrawScene, FigureLook::kPlainFigure);
  EXPECT_EQ(g.scr.Attr(), ColorAttr(ColorCode::kWhite));  // the frame's first colour, not reset again at the end
}

// Three appended records fill indices 0 to 2, and bl = 3 then leaves the window empty. The draw
// sets br to -1 and bl to 0 and clears record 2's kind, and the next Append hands out index 0
// again.
TEST(Map, AnEmptyWindowResetsTheTable) {
  GameFixture f;
  Game& g = *f.g;
  for (int i = 0; i < 3; ++i) {
    int at = Append(g);
    g.B[at].kind = Kind::kCharger;
  }
  g.bl = 3;  // every record behind the window
  Map(g, MapMode::kDrawScene, FigureLook::kPlainFigure);
  EXPECT_EQ(g.br, -1);
  EXPECT_EQ(g.bl, 0);
  EXPECT_EQ(g.B[2].kind, Kind::kNone);
  EXPECT_EQ(Append(g), 0);
}

using testing::Cells;

// The case names give the leg frames: T % 10 picks 0-2, 3-5 or 6-9, so T = 13 falls in 3-5. With
// Wind set, T % 3 picks instead, so T = 9 gives the first legs. Hanging follows the same scheme
// with its own glyphs.
TEST(DrawPlayer, FiguresByPoseAndLegsByTick) {
  struct Case {
    const char* what;
    float x;
    int upt, T, wind;
    // Width counts console columns, and a glyph such as ● is read over two of them, so a width can
    // exceed the character count.
    std::vector<std::tuple<int, int, int, std::string>> want;  // row, col, width, text
  } cases[] = {
      {"standing, legs 0-2", 18, 0, 2, 0, {{17, 20, 2, "●"}, {18, 18, 3, "━/"}, {19, 18, 4, "┛╲"}}},
      {"standing, legs 3-5", 18, 0, 13, 0, {{19, 18, 3, "┦ "}}},
      {"standing, legs 6-9", 18, 0, 9, 0, {{19, 18, 3, "╯>"}}},
      {"standing in the wind, T % 3", 18, 0, 9, 1, {{19, 18, 4, "┛╲"}}},
      {"standing in the wind, T % 3 = 1", 18, 0, 7, 1, {{19, 18, 3, "┦ "}}},
      {"hanging", 22, 0, 4, 0, {{23, 20, 2, "●"}, {22, 18, 3, "━\\"}, {21, 18, 3, "┪ "}}},
      {"hanging legs 6-9", 22, 0, 16, 0, {{21, 18, 3, "╮>"}}},
      {"hanging in the wind", 22, 0, 15, 1, {{21, 18, 4, "┓╱"}}},
      {"deep", 25, 0, 4, 0, {{25, 18, 5, "━ ●"}, {24, 19, 3, "│>"}}},
      {"hovering", 10, 5, 4, 0, {{10, 18, 5, "━ ●"}, {11, 17, 4, "╱ >"}}},
      {"flying", 10, 0, 4, 0, {{10, 18, 5, "━ ●"}, {11, 19, 3, "│>"}}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = c.x;
    g.Y = 10;
    g.Upt = c.upt;
    g.T = c.T;
    g.Wind = c.wind;
    Map(g, MapMode::kDrawScene, FigureLook::kPlainFigure);
    for (const auto& [row, col, width, text] : c.want) {
      EXPECT_EQ(Cells(g, row, col, width), text) << c.what << " at " << row << "," << col;
    }
  }
}

// Case names give the tick range each frame covers. The magnet star is absent at T % 7 = 2. Wind
// streaks cycle with T % 8, white for 0-3 and cyan for 4-7, and Wind = 1 draws none. Water cycles
// with T % 20 in steps of five. Fir sets how many fire orbs are drawn, and the single orb is red.
TEST(DrawPlayer, EffectsByTick) {
  struct Case {
    const char* what;
    int Thun, Magne, Wind, Water, Fire, Fir, T;
    std::vector<std::tuple<int, int, int, std::string, ColorCode>> want;  // row, col, width, text, colour
  } cases[] = {
      {"thunder cage in the player colour",
       5,
       0,
       0,
       0,
       0,
       0,
       2,
       {{16, 18, 4, "▄▄", ColorCode::kBlue},
        {20, 18, 4, "▄▄", ColorCode::kBlue},
        {18, 24, 2, "▌", ColorCode::kBlue},
        {18, 15, 2, "▌", ColorCode::kBlue},
        {17, 22, 2, "█", ColorCode::kBlue},
        {19, 16, 2, "█", ColorCode::kBlue}}},
      {"magnet star", 0, 9, 0, 0, 0, 0, 8, {{18, 20, 2, "★", ColorCode::kYellow}}},
      {"no magnet star at T % 7 = 2", 0, 9, 0, 0, 0, 0, 9, {{18, 20, 1, "/", ColorCode::kWhite}}},
      {"wind streaks 0-1",
       0,
       0,
       2,
       0,
       0,
       0,
       8,
       {{19, 10, 8, "----  --", ColorCode::kWhite},
        {18, 10, 8, "-  --- -", ColorCode::kWhite},
        {17, 10, 8, "--- - --", ColorCode::kWhite}}},
      {"wind streaks 2-3",
       0,
       0,
       2,
       0,
       0,
       0,
       3,
       {{19, 10, 8, "------  ", ColorCode::kWhite}, {17, 10, 8, "----- - ", ColorCode::kWhite}}},
      {"wind streaks 4-5, cyan", 0, 0, 2, 0, 0, 0, 12, {{18, 10, 8, "-- --  -", ColorCode::kCyan}}},
      {"wind streaks 6-7",
       0,
       0,
       2,
       0,
       0,
       0,
       7,
       {{19, 10, 8, "--  ----", ColorCode::kCyan}, {17, 10, 8, "- - ----", ColorCode::kCyan}}},
      // Nothing drawn: the cells keep the grey the screen starts in.
      {"no streaks at Wind = 1", 0, 0, 1, 0, 0, 0, 8, {{19, 10, 8, "        ", ColorCode::kGrey}}},
      {"water 0-4",
       0,
       0,
       0,
       1,
       0,
       0,
       3,
       {{20, 14, 2, "■", ColorCode::kCyan},
        {19, 13, 2, "■", ColorCode::kCyan},
        {17, 15, 2, "■", ColorCode::kCyan},
        {16, 14, 2, "■", ColorCode::kCyan}}},
      {"water 5-9",
       0,
       0,
       0,
       1,
       0,
       0,
       7,
       {{20, 14, 2, "■", ColorCode::kCyan}, {18, 12, 4, "■■", ColorCode::kCyan}, {16, 14, 2, "■", ColorCode::kCyan}}},
      {"water 15-19", 0, 0, 0, 1, 0, 0, 19, {{18, 12, 4, "■■", ColorCode::kCyan}}},
      {"water 10-14",
       0,
       0,
       0,
       1,
       0,
       0,
       12,
       {{20, 13, 2, "■", ColorCode::kCyan},
        {19, 14, 2, "■", ColorCode::kCyan},
        {17, 13, 2, "■", ColorCode::kCyan},
        {16, 14, 2, "■", ColorCode::kCyan}}},
      {"three fire orbs",
       0,
       0,
       0,
       0,
       9,
       3,
       3,
       {{18, 22, 2, "●", ColorCode::kYellow},
        {19, 20, 2, "●", ColorCode::kYellow},
        {17, 18, 2, "●", ColorCode::kYellow}}},
      {"one fire orb, red",
       0,
       0,
       0,
       0,
       9,
       1,
       2,
       {{18, 22, 2, "●", ColorCode::kRed}, {19, 20, 2, "╲", ColorCode::kWhite}}},
  };
  for (const Case& c : cases) {
    GameFixture f;
    Game& g = *f.g;
    g.X = 18;
    g.Y = 10;
    g.Thun = c.Thun;
    g.Magne = c.Magne;
    g.Wind = c.Wind;
    g.Water = c.Water;
    g.Fire = c.Fire;
    g.Fir = c.Fir;
    g.T = c.T;
    // The shield fixes the talent colour, so each expected colour comes from the effect rules
    // alone.
    g.Ren = Talent::kShield;
    Map(g, MapMode::kDrawScene, FigureLook::kPlainFigure);
    for (const auto& [row, col, width, text, color] : c.want) {
      EXPECT_EQ(Cells(g, row, col, width), text) << c.what << " at " << row << "," << col;
      // Where an effect is not drawn, the cell keeps the figure's own glyph and colour, as the
      // missing-star and single-orb cases show.
      EXPECT_EQ(g.scr.At(row, col).attr, ColorAttr(color)) << c.what << " at " << row << "," << col;
    }
  }
}

// At X = 20 no pose is drawn, yet the fire orb still shows at row 20, column 22, while the rows
// the figure would use stay blank.
TEST(DrawPlayer, BetweenThePosesOnlyTheEffectsShow) {
  GameFixture f;
  Game& g = *f.g;
  g.X = 20;
  g.Y = 10;
  g.Fire = 5;
  g.Fir = 1;
  g.T = 3;
  Map(g, MapMode::kDrawScene, FigureLook::kPlainFigure);
  EXPECT_EQ(Cells(g, 20, 22, 2), "●");
  EXPECT_EQ(Cells(g, 20, 18, 4), "    ");
  EXPECT_EQ(Cells(g, 19, 18, 4), "    ");
  EXPECT_EQ(Cells(g, 21, 18, 4), "    ");
}

}  // namespace
}  // namespace flipline

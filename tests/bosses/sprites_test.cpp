// The bosses as the renderer erases and draws them (Map modes -1 and 0):
// which cells each pose blanks, when the ground line comes back under it,
// and what each piece shows in which colour.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bosses/actions.h"
#include "screen/colors.h"
#include "screen/screen.h"
#include "state/state.h"
#include "support/cells.h"
#include "support/test_io.h"
#include "world/render.h"

namespace flipline {
namespace {

using testing::FillScreen;
using testing::GameFixture;

// A boss wave with every boss's place on the screen, away from where the
// tests put the wave's boss, and the figure above the screen: the renderer
// handles the boss and leaves the figure alone.
struct SpriteGame {
  explicit SpriteGame(int boss) : g(*f.g) {
    g.Boss = boss;
    g.Win = 1;
    g.X = -1;
    for (int n = 1; n <= 3; ++n) BossNo(g, n).x = 30, BossNo(g, n).y = static_cast<float>(10 * n - 5);
  }
  GameFixture f;
  Game& g;
};

using CellMap = std::map<std::pair<int, int>, char32_t>;

// Every cell that is no longer an 'x', with what it shows.
CellMap Written(const Game& g) {
  CellMap m;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      if (g.scr.At(r, c).ch != U'x') m[{r, c}] = g.scr.At(r, c).ch;
    }
  }
  return m;
}

using testing::Cells;
using testing::Width;

std::string Show(const CellMap& m) {
  std::string s;
  for (const auto& [at, ch] : m) {
    s += "(" + std::to_string(at.first) + "," + std::to_string(at.second) + ")'";
    AppendUtf8(s, ch);
    s += "' ";
  }
  return s;
}

// --- Erase ----------------------------------------------------------------------

struct Gap {
  int dr;     // rows from the anchor
  int col;    // console column, for an anchor at column 20
  int width;  // console columns
};

// Where the boss's anchor row is: the console row it rounds to, and whether
// that is within one row of the ground line.
struct AnchorRow {
  float x;
  int row;
  bool near_ground;
} const kAnchorRows[] = {
    {18, 18, false}, {18.5f, 19, true},  {19, 19, true},  {20, 20, true},
    {21, 21, true},  {21.5f, 22, false}, {22, 22, false},
};

BossState& PlaceBoss(Game& g, int boss, int what, float x, float y) {
  BossState& b = BossNo(g, boss);
  b.what = what, b.x = x, b.y = y;
  return b;
}

TEST(BossSpriteErase, BlanksAndTheGroundPieceNearRowTwenty) {
  struct Pose {
    const char* name;
    int boss, what;
    std::vector<Gap> gaps;
    int ground_col, ground_width;  // "=" on row 20 when near it
  } const poses[] = {
      {"boss 1", 1, boss1::kWander, {{-1, 39, 4}, {0, 38, 6}, {1, 39, 4}}, 38, 6},
      {"boss 1 with the beam", 1, boss1::kBeam, {{-1, 39, 4}, {0, 38, 6}, {1, 39, 4}}, 38, 6},
      {"boss 2", 2, boss2::kIdle, {{-1, 38, 4}, {0, 38, 6}, {1, 38, 6}}, 38, 6},
      {"boss 3", 3, boss3::kIdle, {{-1, 39, 5}, {0, 40, 2}, {1, 38, 6}}, 38, 7},
      {"boss 3 with the banner", 3, boss3::kBanner, {{-1, 39, 5}, {0, 40, 2}, {1, 38, 6}}, 38, 7},
  };
  for (const Pose& p : poses) {
    for (const AnchorRow& a : kAnchorRows) {
      SpriteGame s(p.boss);
      Game& g = s.g;
      PlaceBoss(g, p.boss, p.what, a.x, 20);
      CellMap want;
      for (const Gap& gap : p.gaps) {
        for (int c = gap.col; c < gap.col + gap.width; ++c) want[{a.row + gap.dr, c}] = U' ';
      }
      if (a.near_ground) {
        for (int c = p.ground_col; c < p.ground_col + p.ground_width; ++c) want[{20, c}] = U'=';
      }
      FillScreen(g);
      Map(g, MapMode::kEraseScene, 0);
      CellMap got = Written(g);
      EXPECT_EQ(got, want) << p.name << " at row " << a.x << "\n got: " << Show(got) << "\nwant: " << Show(want);
    }
  }
}

TEST(BossSpriteErase, TheDashingBossIsOneCellWithTheGroundOnlyUnderIt) {
  struct Case {
    float x;
    int row;
    const char* text;
  } cases[] = {
      {18, 18, "  "}, {19, 19, "  "}, {19.6f, 20, "=="}, {20, 20, "=="}, {20.4f, 20, "=="}, {21, 21, "  "},
  };
  for (const Case& c : cases) {
    SpriteGame s(1);
    Game& g = s.g;
    PlaceBoss(g, 1, boss1::kDash, c.x, 20);
    FillScreen(g);
    Map(g, MapMode::kEraseScene, 0);
    CellMap want{{{c.row, 40}, static_cast<char32_t>(c.text[0])}, {{c.row, 41}, static_cast<char32_t>(c.text[1])}};
    CellMap got = Written(g);
    EXPECT_EQ(got, want) << "row " << c.x << "\n got: " << Show(got) << "\nwant: " << Show(want);
  }
}

// --- Draw -----------------------------------------------------------------------

struct Piece {
  int row, col;  // console cell
  const char* text;
  ColorCode color;
};

// Draws the scene, with and without the hurt flag (the boss looks the same
// either way), and checks that exactly the pieces show, each in its colour.
void ExpectDrawn(Game& g, const std::vector<Piece>& pieces, const std::string& name) {
  for (int hurt : {0, 1}) {
    std::string what = name + (hurt ? ", hurt" : "");
    FillScreen(g);
    Map(g, MapMode::kDrawScene, hurt);
    std::set<std::pair<int, int>> want;
    for (const Piece& p : pieces) {
      int width = Width(p.text);
      EXPECT_EQ(Cells(g, p.row, p.col, width), p.text) << what << ", piece at (" << p.row << ", " << p.col << ")";
      for (int c = p.col; c < p.col + width; ++c) {
        want.insert({p.row, c});
        EXPECT_EQ(g.scr.At(p.row, c).attr, ColorAttr(p.color)) << what << ", cell (" << p.row << ", " << c << ")";
      }
    }
    std::set<std::pair<int, int>> got;
    for (const auto& [at, ch] : Written(g)) got.insert(at);
    EXPECT_EQ(got, want) << what << ": cells written\n" << Show(Written(g));
  }
}

TEST(BossSpriteDraw, BossOnesBodyAndItsColoursByAction) {
  // At (12, 20). The first five ticks of the spray, the homing shots and
  // the splitting shots show in colour; the beam leaves the body's left cell
  // to the arm.
  struct Case {
    int what, tick;
    ColorCode body;
  } cases[] = {
      {boss1::kIdle, 0, ColorCode::kRed},      {boss1::kWander, 3, ColorCode::kRed},
      {boss1::kSpray, 0, ColorCode::kCyan},    {boss1::kSpray, 1, ColorCode::kCyan},
      {boss1::kSpray, 5, ColorCode::kCyan},    {boss1::kSpray, 6, ColorCode::kRed},
      {boss1::kHoming, 1, ColorCode::kYellow}, {boss1::kHoming, 5, ColorCode::kYellow},
      {boss1::kHoming, 6, ColorCode::kRed},    {boss1::kSplit, 1, ColorCode::kDarkRed},
      {boss1::kSplit, 5, ColorCode::kDarkRed}, {boss1::kSplit, 6, ColorCode::kRed},
      {boss1::kBeam, 1, ColorCode::kRed},      {boss1::kBeam, 6, ColorCode::kRed},
      {boss1::kBeam, 11, ColorCode::kRed},
  };
  for (const Case& c : cases) {
    SpriteGame s(1);
    Game& g = s.g;
    BossState& b = PlaceBoss(g, 1, c.what, 12, 20);
    b.go[kActionTick] = c.tick;
    // An aim point, which shows only on ticks 7 to 10 of the beam.
    b.go[boss1::kAimRow] = 18, b.go[boss1::kAimColumn] = 8;
    std::vector<Piece> body{{11, 39, "●●", ColorCode::kWhite}, {13, 39, "……", c.body}};
    if (c.what == boss1::kBeam)
      body.push_back({12, 39, "██(", c.body});
    else
      body.push_back({12, 38, ")██(", c.body});
    ExpectDrawn(g, body, "action " + std::to_string(c.what) + ", tick " + std::to_string(c.tick));
  }
}

TEST(BossSpriteDraw, BossOnesCrosshairTakesThePlaceOfItsBodyWhileTheBeamAims) {
  for (int tick = 7; tick <= 10; ++tick) {
    SpriteGame s(1);
    Game& g = s.g;
    BossState& b = PlaceBoss(g, 1, boss1::kBeam, 20, 20);
    b.go[kActionTick] = tick;
    b.go[boss1::kArmRow] = 14, b.go[boss1::kArmColumn] = 19;
    b.go[boss1::kAimRow] = 18, b.go[boss1::kAimColumn] = 8;
    ExpectDrawn(g,
                {{17, 16, "︻", ColorCode::kRed},
                 {18, 14, "【", ColorCode::kRed},
                 {18, 18, "】", ColorCode::kRed},
                 {19, 16, "︼", ColorCode::kRed}},
                "beam tick " + std::to_string(tick));
  }
}

TEST(BossSpriteDraw, TheDashingBossIsASingleYellowBlock) {
  SpriteGame s(1);
  Game& g = s.g;
  PlaceBoss(g, 1, boss1::kDash, 12, 20).go[kSpeedTick] = 2;
  ExpectDrawn(g, {{12, 40, "█", ColorCode::kYellow}}, "dash");
}

TEST(BossSpriteDraw, BossTwoLooksTheSameInEveryAction) {
  for (int what = boss2::kIdle; what <= boss2::kReturningBomb; ++what) {
    SpriteGame s(2);
    Game& g = s.g;
    PlaceBoss(g, 2, what, 12, 20).go[kActionTick] = 3;
    ExpectDrawn(g,
                {{11, 38, "\\ ●", ColorCode::kWhite},
                 {12, 38, "◥", ColorCode::kMagenta},
                 {12, 40, "JJJ", ColorCode::kYellow},
                 {12, 43, ">", ColorCode::kWhite},
                 {13, 38, "◢█◣", ColorCode::kMagenta}},
                "action " + std::to_string(what));
  }
}

TEST(BossSpriteDraw, BossThreesHeadByActionAndItsBannerPose) {
  // Magenta for the poison shot, green for the rest; during the banner the
  // head moves one console column right and the neck tilts, in yellow.
  for (int what = boss3::kIdle; what <= boss3::kBanner; ++what) {
    SpriteGame s(3);
    Game& g = s.g;
    PlaceBoss(g, 3, what, 12, 20).go[kActionTick] = 3;
    std::vector<Piece> pieces;
    if (what == boss3::kBanner) {
      pieces = {
          {11, 39, " ●-", ColorCode::kYellow}, {12, 40, "/", ColorCode::kYellow}, {13, 38, "●●●", ColorCode::kWhite}};
    } else {
      ColorCode head = what == boss3::kPoisonShot ? ColorCode::kMagenta : ColorCode::kGreen;
      pieces = {{11, 39, "●-", head}, {12, 40, "┃", head}, {13, 38, "●●●", ColorCode::kWhite}};
    }
    ExpectDrawn(g, pieces, "action " + std::to_string(what));
  }
}

TEST(BossSprite, NoBossInAMonsterWave) {
  SpriteGame s(0);
  Game& g = s.g;
  g.Win = 0;
  BossState& b = PlaceBoss(g, 1, boss1::kBeam, 12, 20);
  b.go[kActionTick] = 8, b.go[boss1::kAimRow] = 18, b.go[boss1::kAimColumn] = 8;
  BossNo(g, 2).x = 20, BossNo(g, 2).y = 10;
  BossNo(g, 3).x = 25, BossNo(g, 3).y = 20;
  FillScreen(g);
  Map(g, MapMode::kEraseScene, 0);
  EXPECT_TRUE(Written(g).empty()) << Show(Written(g));
  Map(g, MapMode::kDrawScene, 0);
  EXPECT_TRUE(Written(g).empty()) << Show(Written(g));
}

TEST(BossSprite, ThePlayerIsErasedAndDrawnAfterTheBoss) {
  // Boss 3 on top of the figure standing at column 6.
  SpriteGame s(3);
  Game& g = s.g;
  g.X = 19;
  g.Y = 6;
  PlaceBoss(g, 3, boss3::kIdle, 19, 6);
  FillScreen(g);
  Map(g, MapMode::kEraseScene, 0);
  // The boss's ground piece (7 "=" from console column 10), then the
  // figure's legs blanked over its first three cells.
  EXPECT_EQ(Cells(g, 20, 10, 7), "   ====");

  g.X = 18;
  PlaceBoss(g, 3, boss3::kIdle, 18, 6);
  FillScreen(g);
  Map(g, MapMode::kDrawScene, 0);
  // The figure's head and body in white over the boss's green head and neck.
  EXPECT_EQ(Cells(g, 17, 12, 2), "●");
  EXPECT_EQ(g.scr.At(17, 12).attr, ColorAttr(ColorCode::kWhite));
  EXPECT_EQ(Cells(g, 18, 10, 3), "━/");
  EXPECT_EQ(g.scr.At(18, 12).attr, ColorAttr(ColorCode::kWhite));
}

}  // namespace
}  // namespace flipline

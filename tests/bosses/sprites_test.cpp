// The bosses as the renderer erases and draws them (Map modes -1 and 0):
// which cells each pose blanks, when the ground line comes back under it,
// and what each piece shows in which colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/screen.h"
#include "state/state.h"
#include "support/test_io.h"
#include "world/render.h"

namespace flipline {
namespace {

using testing::GameFixture;

// A boss wave with every boss's place on the screen, away from where the
// tests put the wave's boss, and the figure above the screen: the renderer
// handles the boss and leaves the figure alone.
struct SpriteGame {
  explicit SpriteGame(int boss) : g(*f.g) {
    g.Boss = boss;
    g.Win = 1;
    g.X = -1;
    BossNo(g, 1).x = 30, BossNo(g, 1).y = 5;
    BossNo(g, 2).x = 30, BossNo(g, 2).y = 15;
    BossNo(g, 3).x = 30, BossNo(g, 3).y = 25;
  }
  GameFixture f;
  Game& g;
};

void FillScreen(Game& g) {
  for (int r = 0; r < kScreenRows; ++r) {
    g.scr.MoveCursor(r, 0);
    g.scr.Write(std::string(kScreenCols, 'x'));
  }
}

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
    {18, 18, false}, {18.5f, 19, true}, {19, 19, true}, {20, 20, true},
    {21, 21, true},  {21.5f, 22, false}, {22, 22, false},
};

void PlaceBoss(Game& g, int boss, int what, float x, float y) {
  BossState& b = BossNo(g, boss);
  b.what = what, b.x = x, b.y = y;
}

TEST(BossSpriteErase, BlanksAndTheGroundPieceNearRowTwenty) {
  struct Pose {
    const char* name;
    int boss, what;
    std::vector<Gap> gaps;
    int ground_col, ground_width;  // "=" on row 20 when near it
  } const poses[] = {
      {"boss 1", 1, 1, {{-1, 39, 4}, {0, 38, 6}, {1, 39, 4}}, 38, 6},
      {"boss 1 with the beam", 1, 4, {{-1, 39, 4}, {0, 38, 6}, {1, 39, 4}}, 38, 6},
      {"boss 2", 2, 0, {{-1, 38, 4}, {0, 38, 6}, {1, 38, 6}}, 38, 6},
      {"boss 3", 3, 0, {{-1, 39, 5}, {0, 40, 2}, {1, 38, 6}}, 38, 7},
      {"boss 3 with the banner", 3, 11, {{-1, 39, 5}, {0, 40, 2}, {1, 38, 6}}, 38, 7},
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
      Map(g, -1, 0);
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
    PlaceBoss(g, 1, 5, c.x, 20);
    FillScreen(g);
    Map(g, -1, 0);
    CellMap want{{{c.row, 40}, static_cast<char32_t>(c.text[0])}, {{c.row, 41}, static_cast<char32_t>(c.text[1])}};
    CellMap got = Written(g);
    EXPECT_EQ(got, want) << "row " << c.x << "\n got: " << Show(got) << "\nwant: " << Show(want);
  }
}

// --- Draw -----------------------------------------------------------------------

struct Piece {
  int row, col;  // console cell
  const char* text;
  std::uint8_t attr;
};

// Draws the scene, with and without the hurt flag (the boss looks the same
// either way), and checks that exactly the pieces show, each in its colour.
void ExpectDrawn(Game& g, const std::vector<Piece>& pieces, const std::string& name) {
  for (int hurt : {0, 1}) {
    std::string what = name + (hurt ? ", hurt" : "");
    FillScreen(g);
    Map(g, 0, hurt);
    std::set<std::pair<int, int>> want;
    for (const Piece& p : pieces) {
      int width = Width(p.text);
      EXPECT_EQ(Cells(g, p.row, p.col, width), p.text) << what << ", piece at (" << p.row << ", " << p.col << ")";
      for (int c = p.col; c < p.col + width; ++c) {
        want.insert({p.row, c});
        EXPECT_EQ(g.scr.At(p.row, c).attr, p.attr) << what << ", cell (" << p.row << ", " << c << ")";
      }
    }
    std::set<std::pair<int, int>> got;
    for (const auto& [at, ch] : Written(g)) got.insert(at);
    EXPECT_EQ(got, want) << what << ": cells written\n" << Show(Written(g));
  }
}

// Colour codes as attributes.
constexpr std::uint8_t kWhite = 0x0F;    // 0
constexpr std::uint8_t kCyan = 0x0B;     // 1
constexpr std::uint8_t kGreen = 0x0A;    // 2
constexpr std::uint8_t kMagenta = 0x0D;  // 3
constexpr std::uint8_t kRed = 0x0C;      // 4
constexpr std::uint8_t kYellow = 0x0E;   // 5
constexpr std::uint8_t kDarkRed = 0x04;  // 8

TEST(BossSpriteDraw, BossOnesBodyAndItsColoursByAction) {
  // At (12, 20). The first five ticks of the spray, the homing shots and
  // the splitting shots show in colour; the beam leaves the body's left cell
  // to the arm.
  struct Case {
    int what, tick;
    std::uint8_t body;
  } cases[] = {
      {0, 0, kRed},     {1, 3, kRed},     {2, 0, kCyan},   {2, 1, kCyan},    {2, 5, kCyan},
      {2, 6, kRed},     {3, 1, kYellow},  {3, 5, kYellow}, {3, 6, kRed},     {6, 1, kDarkRed},
      {6, 5, kDarkRed}, {6, 6, kRed},     {4, 1, kRed},    {4, 6, kRed},     {4, 11, kRed},
  };
  for (const Case& c : cases) {
    SpriteGame s(1);
    Game& g = s.g;
    PlaceBoss(g, 1, c.what, 12, 20);
    BossNo(g, 1).go[1] = c.tick;
    BossNo(g, 1).go[5] = 18, BossNo(g, 1).go[6] = 8;  // an aim point, which shows only on ticks 7 to 10 of the beam
    std::vector<Piece> body{{11, 39, "●●", kWhite}, {13, 39, "……", c.body}};
    if (c.what == 4) body.push_back({12, 39, "██(", c.body});
    else body.push_back({12, 38, ")██(", c.body});
    ExpectDrawn(g, body, "action " + std::to_string(c.what) + ", tick " + std::to_string(c.tick));
  }
}

TEST(BossSpriteDraw, BossOnesCrosshairTakesThePlaceOfItsBodyWhileTheBeamAims) {
  for (int tick = 7; tick <= 10; ++tick) {
    SpriteGame s(1);
    Game& g = s.g;
    PlaceBoss(g, 1, 4, 20, 20);
    BossNo(g, 1).go[1] = tick;
    BossNo(g, 1).go[2] = 14, BossNo(g, 1).go[3] = 19;  // the arm's tip
    BossNo(g, 1).go[5] = 18, BossNo(g, 1).go[6] = 8;
    ExpectDrawn(g,
                {{17, 16, "︻", kRed}, {18, 14, "【", kRed}, {18, 18, "】", kRed}, {19, 16, "︼", kRed}},
                "beam tick " + std::to_string(tick));
  }
}

TEST(BossSpriteDraw, TheDashingBossIsASingleYellowBlock) {
  SpriteGame s(1);
  Game& g = s.g;
  PlaceBoss(g, 1, 5, 12, 20);
  BossNo(g, 1).go[1] = 2;
  ExpectDrawn(g, {{12, 40, "█", kYellow}}, "dash");
}

TEST(BossSpriteDraw, BossTwoLooksTheSameInEveryAction) {
  for (int what = 0; what <= 6; ++what) {
    SpriteGame s(2);
    Game& g = s.g;
    PlaceBoss(g, 2, what, 12, 20);
    BossNo(g, 2).go[1] = 3;
    ExpectDrawn(g,
                {{11, 38, "\\ ●", kWhite},
                 {12, 38, "◥", kMagenta},
                 {12, 40, "JJJ", kYellow},
                 {12, 43, ">", kWhite},
                 {13, 38, "◢█◣", kMagenta}},
                "action " + std::to_string(what));
  }
}

TEST(BossSpriteDraw, BossThreesHeadByActionAndItsBannerPose) {
  // Magenta for the poison shot (6), green for the rest; during the banner
  // (11) the head moves one console column right and the neck tilts, in
  // yellow.
  for (int what = 0; what <= 11; ++what) {
    SpriteGame s(3);
    Game& g = s.g;
    PlaceBoss(g, 3, what, 12, 20);
    BossNo(g, 3).go[1] = 3;
    std::vector<Piece> pieces;
    if (what == 11) {
      pieces = {{11, 39, " ●-", kYellow}, {12, 40, "/", kYellow}, {13, 38, "●●●", kWhite}};
    } else {
      std::uint8_t head = what == 6 ? kMagenta : kGreen;
      pieces = {{11, 39, "●-", head}, {12, 40, "┃", head}, {13, 38, "●●●", kWhite}};
    }
    ExpectDrawn(g, pieces, "action " + std::to_string(what));
  }
}

TEST(BossSprite, NoBossInAMonsterWave) {
  SpriteGame s(0);
  Game& g = s.g;
  g.Win = 0;
  BossNo(g, 1).x = 12, BossNo(g, 1).y = 20, BossNo(g, 1).what = 4, BossNo(g, 1).go[1] = 8, BossNo(g, 1).go[5] = 18, BossNo(g, 1).go[6] = 8;
  BossNo(g, 2).x = 20, BossNo(g, 2).y = 10;
  BossNo(g, 3).x = 25, BossNo(g, 3).y = 20;
  FillScreen(g);
  Map(g, -1, 0);
  EXPECT_TRUE(Written(g).empty()) << Show(Written(g));
  Map(g, 0, 0);
  EXPECT_TRUE(Written(g).empty()) << Show(Written(g));
}

TEST(BossSprite, ThePlayerIsErasedAndDrawnAfterTheBoss) {
  // Boss 3 on top of the figure standing at column 6.
  SpriteGame s(3);
  Game& g = s.g;
  g.X = 19;
  g.Y = 6;
  PlaceBoss(g, 3, 0, 19, 6);
  FillScreen(g);
  Map(g, -1, 0);
  // The boss's ground piece (7 "=" from console column 10), then the
  // figure's legs blanked over its first three cells.
  EXPECT_EQ(Cells(g, 20, 10, 7), "   ====");

  g.X = 18;
  PlaceBoss(g, 3, 0, 18, 6);
  FillScreen(g);
  Map(g, 0, 0);
  // The figure's head and body in white over the boss's green head and neck.
  EXPECT_EQ(Cells(g, 17, 12, 2), "●");
  EXPECT_EQ(g.scr.At(17, 12).attr, kWhite);
  EXPECT_EQ(Cells(g, 18, 10, 3), "━/");
  EXPECT_EQ(g.scr.At(18, 12).attr, kWhite);
}

}  // namespace
}  // namespace flipline

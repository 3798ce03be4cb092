#include "flow/status.h"

#include <string_view>

#include "console/console.h"
#include "screen/colors.h"
#include "screen/coords.h"
#include "state/state.h"

namespace flipline {

namespace {

// A bar glyph for every value 1, 1 + step, 1 + 2 step, ... up to `value`.
// Past this many glyphs the console has dropped everything anyway, so the
// loop stops there rather than spin on a step too small to move the float.
constexpr int kMostBarGlyphs = kScreenRows * kScreenCols / 2;

void Bar(Game& g, float value, int max) {
  float a = 1.0f;
  for (int n = 0; value >= a && n < kMostBarGlyphs; ++n) {
    Out(g, "▄");
    a = static_cast<float>(static_cast<double>(a) + max / 20.0);
  }
}

constexpr std::string_view kThirtyBlanks = "                              ";

}  // namespace

void PlayerBar(Game& g) {
  Color(g, ColorCode::kCyan);
  Bar(g, g.Blo, g.Blomax);
  Color(g, ColorCode::kWhite);
  Out(g, " ");
  OutFixed1(g, g.Blo);
  Out(g, kThirtyBlanks);
}

void BossBar(Game& g) {
  Color(g, ColorCode::kRed);
  Bar(g, static_cast<float>(g.Bblo), g.Bblomax);
  Color(g, ColorCode::kWhite);
  Out(g, " ");
  OutInt(g, g.Bblo);
  Out(g, kThirtyBlanks);
  Color(g, ColorCode::kWhite);
}

void StatusLines(Game& g) {
  Color(g, ColorCode::kWhite);
  Setpos(g, 1, 1);
  if (g.Boss == 0) {
    Out(g, Text::kHitPoints);
    OutInt(g, ToInt(g.Blo));
    Out(g, "  ");
  }
  Color(g, ColorCode::kWhite);
  Setpos(g, 1, 9);
  Out(g, Text::kDeaths);
  OutInt(g, g.D);
  Out(g, "  ");

  Setpos(g, 2, 1);
  if (g.Lvl > 0) Color(g, ColorCode::kYellow);
  Out(g, Text::kLevel);
  OutInt(g, g.Lv);
  Color(g, ColorCode::kWhite);
  Setpos(g, 2, 9);
  Out(g, Text::kExperience);
  OutInt(g, g.Exp);
  Out(g, "  ");

  if (g.Boss > 0) {
    Setpos(g, 3, 1);
    Out(g, Text::kPlayerBar);
    PlayerBar(g);
    Setpos(g, 4, 1);
    Out(g, Text::kBossBar);
    BossBar(g);
  }
}

void HelpTexts(Game& g) {
  Color(g, ColorCode::kWhite);
  Setpos(g, 4, 6);
  Out(g, Text::kHelpKeys);
  Setpos(g, 6, 6);
  Out(g, Text::kHelpBalls);
  Setpos(g, 8, 6);
  Out(g, Text::kHelpWaves);
  Setpos(g, 10, 15);
  Out(g, Text::kHelpPause);
}

}  // namespace flipline

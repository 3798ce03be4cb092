// Boss 3's taunt: the banner, a band of bars (kind 99) and letters (kinds 100
// to 599) racing left four columns a tick, and the invisible erasers (kind 98)
// that follow it and blank what it leaves. Neither is ever erased by itself.
#include <string_view>

#include "console/console.h"
#include "monsters/monster_rules.h"
#include "screen/screen.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void EraserStep(Game& g, int i) {
  Entity& e = g.B[i];
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, ColorCode::kWhite);
  GroundBlank(g, e.x, e.y, 2);
  if (e.y <= 3) e.live = 0;
}

// The letter at `index` of a taunt: its two console columns from 2 x index.
std::string_view Letter(std::string_view taunt, int index) {
  std::string_view rest = taunt;
  for (int width = 0; width < 2 * index && !rest.empty();) width += GlyphWidth(NextCodePoint(rest));
  std::string_view letter = rest;
  for (int width = 0; width < 2 && !rest.empty();) width += GlyphWidth(NextCodePoint(rest));
  return letter.substr(0, letter.size() - rest.size());
}

void BannerStep(Game& g, int i) {
  Entity& e = g.B[i];
  // Its last image stays until the eraser behind it passes.
  if (e.y <= 3) e.live = 0;
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, ColorCode::kYellow);
  OutAt(g, e.x, e.y, BannerGlyph(*g.texts, e.kind));
}

AfterHit BannerHurt(Game& g) {
  g.Blo -= 10;
  g.Blo -= 15;
  return AfterHit::kStays;
}

}  // namespace

// The hundreds of a letter's kind pick the taunt, the rest its letter, the
// taunt starting over after its last one.
std::string_view BannerGlyph(const Texts& texts, int kind) {
  if (kind < Kind::kFirstBannerLetter || kind > Kind::kLastBannerLetter) return "█";
  std::string_view taunt = texts[TextAfter(Text::kTaunt1, kind / 100 - 1)];
  int letters = TextWidth(taunt) / 2;
  return letters > 0 ? Letter(taunt, kind % letters) : std::string_view();
}

const KindRules kEraserRules{.step = EraserStep};
const KindRules kBannerRules{.step = BannerStep, .pan_class = PanClass::kThin, .hurt = BannerHurt};

}  // namespace flipline

// Boss 3's taunt: the banner, a band of bars (kind 99) and letters (kinds 100
// to 599) racing left four columns a tick, and the invisible erasers (kind 98)
// that follow it and blank what it leaves. Neither is ever erased by itself.
#include <string_view>

#include "console/console.h"
#include "monsters/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

void EraserStep(Game& g, int i) {
  Entity& e = g.B[i];
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, 0);
  GroundBlank(g, e.x, e.y, 2);
  if (e.y <= 3) e.live = 0;
}

// The five taunts; the hundreds of a letter's kind pick the sentence, the
// rest its character, the sentence starting over after its last one.
constexpr std::string_view kTaunts[5][8] = {
    {"我", "是", "最", "强", "的"},
    {"神", "级", "怪", "物", "之", "光"},
    {"颤", "抖", "吧", "无", "能", "的", "人", "类"},
    {"还", "不", "快", "跪", "倒", "在", "朕", "前"},
    {"看", "懂", "这", "句", "话", "的", "是", "猪"},
};
constexpr int kTauntLength[5] = {5, 6, 8, 8, 8};

void BannerStep(Game& g, int i) {
  Entity& e = g.B[i];
  // Its last image stays until the eraser behind it passes.
  if (e.y <= 3) e.live = 0;
  if (e.live == 0) return;
  e.y -= e.vy;
  Color(g, 5);
  OutAt(g, e.x, e.y, BannerGlyph(e.kind));
}

AfterHit BannerHurt(Game& g) {
  g.Blo -= 10;
  g.Blo -= 15;
  return AfterHit::kStays;
}

}  // namespace

std::string_view BannerGlyph(int kind) {
  if (kind < 100 || kind > 599) return "█";
  int sentence = kind / 100 - 1;
  return kTaunts[sentence][kind % kTauntLength[sentence]];
}

const KindRules kEraser{.step = EraserStep};
const KindRules kBanner{.step = BannerStep, .pan_class = 1, .hurt = BannerHurt};

}  // namespace flipline

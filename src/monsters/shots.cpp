// Kinds 13 to 17, boss 3's shots: plain, frost, heavy, seeking and poison.
// The first three may stop climbing or sinking at a set row; the seeking
// shot steers toward the player's row.
#include "console/console.h"
#include "monsters/monster_rules.h"
#include "state/kinds.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

namespace {

struct Look {
  ColorCode color;
  const char* glyphs;  // "●" and the shot's one-column mark
};

Look LookOf(int kind) {
  switch (kind) {
    case Kind::kPlainShot: return {ColorCode::kGreen, "●"};
    case Kind::kFrostShot: return {ColorCode::kCyan, "●*"};
    case Kind::kHeavyShot: return {ColorCode::kRed, "●"};
    case Kind::kSeekingShot: return {ColorCode::kYellow, "●<"};
    default: return {ColorCode::kMagenta, "●X"};
  }
}

void Step(Game& g, int i) {
  Entity& e = g.B[i];
  GroundBlank(g, e.x, e.y, 4);
  if (e.live == 0) return;
  e.x -= e.vx;
  e.y -= e.vy;
  Look look = LookOf(e.kind);
  Color(g, look.color);
  OutAt(g, e.x, e.y, look.glyphs);
}

// var: the row at which the shot stops moving up or down; 0 for none.
bool LevelOff(Game& g, int i) {
  Entity& e = g.B[i];
  if (e.var != 0 && e.x == static_cast<float>(e.var)) {
    e.vx = 0;
    e.var = 0;
  }
  return false;
}

bool Seek(Game& g, int i) {
  Entity& e = g.B[i];
  if (e.x < g.X && e.vx >= -1) {
    e.vx = static_cast<float>(e.vx - 0.2);
  } else if (e.x > g.X && e.vx <= 1) {
    e.vx = static_cast<float>(e.vx + 0.2);
  }
  return false;
}

AfterHit Plain(Game& g) {
  g.Blo -= 10;
  return AfterHit::kDies;
}

AfterHit Frost(Game& g) {
  g.Blo -= 15;
  g.Ice = 100;
  return AfterHit::kDies;
}

AfterHit Heavy(Game& g) {
  g.Blo -= 20;
  g.Ice = 0;
  return AfterHit::kDies;
}

AfterHit Poison(Game& g) {
  g.Blo -= 5;
  g.Drug = 100;
  return AfterHit::kDies;
}

}  // namespace

const KindRules kPlainShotRules{.step = Step, .pan_class = PanClass::kThin, .steer = LevelOff, .hurt = Plain};
const KindRules kFrostShotRules{.step = Step, .pan_class = PanClass::kThin, .steer = LevelOff, .hurt = Frost};
const KindRules kHeavyShotRules{.step = Step, .pan_class = PanClass::kThin, .steer = LevelOff, .hurt = Heavy};
const KindRules kSeekingShotRules{.step = Step, .pan_class = PanClass::kThin, .steer = Seek, .hurt = Plain};
const KindRules kPoisonShotRules{.step = Step, .pan_class = PanClass::kThin, .hurt = Poison};

}  // namespace flipline

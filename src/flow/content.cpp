#include "flow/content.h"

#include "bosses/bosses.h"
#include "player/sprites.h"
#include "world/content.h"

namespace flipline {

namespace {

Content Build() {
  Content c;
  c.player = {ErasePlayer, DrawPlayer};
  c.bosses[1] = kBoss1Sprite;
  c.bosses[2] = kBoss2Sprite;
  c.bosses[3] = kBoss3Sprite;
  return c;
}

}  // namespace

const Content& GameContent() {
  static const Content content = Build();
  return content;
}

}  // namespace flipline

// Ball(5): after a won boss wave, one other talent is offered; y takes it.
#include "console/console.h"
#include "player/player.h"
#include "state/io.h"
#include "state/state.h"
#include "world/ground.h"

namespace flipline {

const char* TalentName(int ren) {
  static const char* const kNames[] = {"", "小无敌", "瞬跳", "空之舞", "三段跳", "反重力跳跃"};
  return ren >= 1 && ren <= 5 ? kNames[ren] : "";
}

void TalentOffer(Game& g) {
  Cls(g);
  Color(g, 5);
  Setpos(g, 10, 10);
  Out(g, "新天赋！");
  // Talent 1 is only ever the start talent.
  int offer = 0;
  do {
    Setpos(g, 12, 10);
    offer = R(g, 4) + 2;
  } while (offer == g.Ren);
  Setpos(g, 12, 10);
  Out(g, TalentName(offer));
  Setpos(g, 14, 10);
  Out(g, "当前天赋：");
  Out(g, TalentName(g.Ren));
  Setpos(g, 16, 10);
  Out(g, "换否？（y/n）");
  for (;;) {
    int key = g.io->ReadKey();
    if (key == 'y') {
      g.Ren = offer;
      break;
    }
    if (key == 'n') break;
  }
  Cls(g);
  GroundLine(g);
}

}  // namespace flipline

// Ball(5): after a won boss wave, one other talent is offered; y takes it.
#include "console/console.h"
#include "player/player.h"
#include "state/io.h"
#include "state/state.h"
#include "state/talents.h"
#include "world/ground.h"

namespace flipline {

std::string_view TalentName(const Texts& texts, int ren) {
  bool known = ren >= Talent::kShield && ren <= Talent::kAntiGravity;
  return known ? texts[TextAfter(Text::kTalent1, ren - Talent::kShield)] : std::string_view();
}

void TalentOffer(Game& g) {
  Cls(g);
  Color(g, ColorCode::kYellow);
  Setpos(g, 10, 10);
  Out(g, Text::kNewTalent);
  // The shield is only ever the start talent.
  int offer = 0;
  do {
    Setpos(g, 12, 10);
    offer = R(g, 4) + Talent::kWarp;
  } while (offer == g.Ren);
  Setpos(g, 12, 10);
  Out(g, TalentName(*g.texts, offer));
  Setpos(g, 14, 10);
  Out(g, Text::kCurrentTalent);
  Out(g, TalentName(*g.texts, g.Ren));
  Setpos(g, 16, 10);
  Out(g, Text::kSwapTalent);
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

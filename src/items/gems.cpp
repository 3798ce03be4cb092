// Kinds -10 and -11, the big and the small experience gem.
//
// NOT BUILT YET: their drawing, drift, blink and the magnet's pull. Until then
// a gem stands where it was made and is not drawn; it is collected all the same.
#include "items/kinds.h"
#include "state/state.h"

namespace flipline {

namespace {

constexpr int kGemClass = -1;

void Big(Game& g) { g.Exp += 2; }
void Small(Game& g) { g.Exp += 1; }

}  // namespace

const KindRules kBigGem{.pan_class = kGemClass, .pickup = Big};
const KindRules kSmallGem{.pan_class = kGemClass, .pickup = Small};

}  // namespace flipline

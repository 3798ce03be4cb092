// NOT BUILT YET: dart shots, the roll-and-drop machine and the water drops'
// motion. Until then nothing drops.
#include "items/drops.h"

#include "state/state.h"

namespace flipline {

void RandGood(Game& g) { (void)g; }

}  // namespace flipline

// Kind -13, the fire orb: homes on its target monster, or on the boss.
//
// NOT BUILT YET: its flight and its strike. Until then an orb stands where it
// was made, undrawn, until its age ends it.
#include "items/kinds.h"

namespace flipline {

const KindRules kFireOrb{};

}  // namespace flipline

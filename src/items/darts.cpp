// Kind -1, the dart shot: homes on the boss and strikes it.
//
// NOT BUILT YET: its flight and its strike. Until then a dart shot stands
// where it was made, undrawn, until its age ends it.
#include "items/kinds.h"

namespace flipline {

const KindRules kDartShot{};

}  // namespace flipline

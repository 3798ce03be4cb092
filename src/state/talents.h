// The five talents, by the number `Ren` holds. A new one is offered after
// each boss falls; the player keeps one at a time.
#pragma once

namespace flipline {

namespace talent_names {

enum Talent : int {
  kShield = 1,       // after a hit, protection lasts its whole 20 ticks, blinking
  kWarp = 2,         // up and down blink the figure straight to the next stage
  kHover = 3,        // a third jump stage that hangs in the air for 30 ticks
  kTripleJump = 4,   // a third jump stage, straight up
  kAntiGravity = 5,  // down under the line jumps away from it
};

}  // namespace talent_names

using Talent = talent_names::Talent;

}  // namespace flipline

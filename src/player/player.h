// The player: keys and talents, motion, the talent offer.
#pragma once
#include <string_view>

#include "state/texts.h"

namespace flipline {

struct Game;

// Left, right, up and down with their latches, at the start of a tick.
void HandleKeys(Game& g);
// The space bar: a waiting key press is read; a blank pauses the game.
void PauseKey(Game& g);
// The player half of Move: limits, step, fading, nudge, spring, the line.
void MovePlayer(Game& g);
// Ball(5): the new talent after a won boss wave.
void TalentOffer(Game& g);
// The name the offer shows for talent 1..5; empty for any other number.
std::string_view TalentName(const Texts& texts, int ren);

}  // namespace flipline

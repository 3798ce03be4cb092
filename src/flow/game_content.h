// The game's content as the engine sees it: the rules of every kind of
// record, the bosses' sprites and the player's.
#pragma once

namespace flipline {

struct Content;

const Content& GameContent();

}  // namespace flipline

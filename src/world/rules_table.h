// What the engine dispatches to. The renderer, the entity pass and the
// collision test know no kind of record, no boss and no player figure by
// name: each kind's family file fills in a row of rules, the bosses and the
// player their sprites, and flow/ puts the table together (GameContent).
#pragma once
#include <array>

#include "state/kinds.h"
#include "world/collision.h"

namespace flipline {

struct Game;

// What is left of a record that has just hurt the player.
enum class AfterHit { kStays, kDies };

// Everything the engine needs to know of one kind of record. A null function
// does nothing.
struct KindRules {
  // Map modes 1 and 3, after the clamp: blank the record's old image and, if
  // it is live, move, colour and draw it.
  void (*step)(Game& g, int i) = nullptr;
  // The collision class handed to Pan after a step in kStepAndTest.
  PanClass pan_class = PanClass::kNeverTested;
  // The entity pass's steering, once the record's age has grown. Returns true
  // when the pass must end at once.
  bool (*steer)(Game& g, int i) = nullptr;
  // A hit on the player: the hit points it costs and its side effects.
  AfterHit (*hurt)(Game& g) = nullptr;
  // Taking an item or a gem: what it gives.
  void (*pickup)(Game& g) = nullptr;
};

// Map modes -1 and 0 for a boss or the player figure.
struct SpriteRules {
  void (*erase)(Game& g) = nullptr;
  void (*draw)(Game& g, int hurt) = nullptr;
};

struct Content {
  // The rules of a kind, or nullptr for a kind that nothing makes.
  const KindRules* Rules(int kind) const {
    if (kind < Kind::kLowestKind || kind > Kind::kHighestKind) return nullptr;
    return kinds[kind - Kind::kLowestKind];
  }

  std::array<const KindRules*, Kind::kHighestKind - Kind::kLowestKind + 1> kinds{};
  std::array<SpriteRules, 4> bosses{};  // by Boss; entry 0 (no boss) stays empty
  SpriteRules player;
};

}  // namespace flipline

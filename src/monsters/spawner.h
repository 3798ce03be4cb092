// Everything new in the entity table comes through these three.
#pragma once

namespace flipline {

struct Game;

namespace family_names {

// What Guai, CpGuai and MesGuai are asked for, by the game's own numbers. An
// item's family is its kind (Kind::kDartShot ... Kind::kSmallGem); the
// monsters have numbers of their own.
enum Family : int {
  kChargers = 0,         // Guai
  kSpinners = 1,         // Guai
  kTurrets = 2,          // Guai
  kTrackingTurrets = 3,  // Guai
  kFloaters = 4,         // Guai and CpGuai
  kBombs = 6,            // CpGuai
  kBouncingBombs = 7,    // CpGuai
  kReturningBombs = 8,   // CpGuai
};

}  // namespace family_names

using Family = family_names::Family;

// One record of a family, with the family's start values; n is a row for
// every family but the dart shot's. Families: the dart shot next to the
// player, the dart item, the five power-up items, blood, experience and the
// two gems (each under its kind), a charger, a spinner, a turret, a tracking
// turret, a floater. Any other family, or a full table, creates nothing.
void Guai(Game& g, int family, int n);

// A record at a given place and speed: a floater or one of the three bombs.
// Any other type creates nothing.
void CpGuai(Game& g, int type, float x, float y, float vx, float vy);

// With chance 1/d, Guai of that family at a random row: spinners an even row
// 10..24, floaters a number -20..54 that their family clamps to rows 5..30,
// every other family up to the tracking turrets (the chargers, the turrets
// and the item families below them) a row 10..25.
void MesGuai(Game& g, int type, int d);

}  // namespace flipline

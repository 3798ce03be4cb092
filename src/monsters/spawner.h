// Everything new in the entity table comes through these three.
#pragma once

namespace flipline {

struct Game;

// One record of a family, with the family's start values; n is a row for
// every family but -1. Families: -1 a dart shot next to the player, -2 the
// dart item, -3..-7 the power-up items, -8 blood, -9 experience, -10 and -11
// the gems, 0 a charger, 1 a spinner, 2 a turret, 3 a tracking turret, 4 a
// floater. Any other family, or a full table, creates nothing.
void Guai(Game& g, int family, int n);

// A record at a given place and speed: type 4 a floater, 6, 7 and 8 the
// three bombs. Any other type creates nothing.
void CpGuai(Game& g, int type, float x, float y, float vx, float vy);

// With chance 1/d, Guai of that family at a random row: type 1 an even row
// 10..24, type 4 a number -20..54 that family 4 clamps to rows 5..30, every
// other type up to 3 (0, 2, 3 and the item families below 0) a row 10..25.
void MesGuai(Game& g, int type, int d);

}  // namespace flipline

// Every piece of game state, under the names the game has always used.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "console/screen.h"

namespace flipline {

class Io;

// One record of the entity table: a monster, shot, item, gem, orb or particle.
struct Entity {
  float x;    // row
  float y;    // column
  float vx;   // row step, subtracted each move (positive rises)
  float vy;   // column step, subtracted each move (positive moves left)
  int kind;
  int tag;
  int count;  // age in ticks
  int var;    // per-kind state
  int live;
  std::uint8_t hit;
};

constexpr int kEntityCapacity = 100001;
// Fire orbs aiming at the boss carry this tag; the target registers hold
// kNoTarget when nothing has been seen since the last launch.
constexpr int kBossTag = 13880086;
constexpr int kNoTarget = 13880087;

struct Game {
  // Player
  float X = 18.0f, Y = 6.0f, Vx = 0, Vy = 0, Ding = 0, Blo = 100.0f;
  int Blomax = 100;
  float Hui = 15.0f;
  int Up = 0, Down = 0, Upt = 0, u1 = 0, u2 = 0, Ren = 1, Li = 0, Kill = 0, Killb = 0;
  int Ice = 0, Drug = 0, Sy = 0;

  // Progression
  int Exp = 0, Expmax = 300, Lv = 1, Lvl = 0;

  // Power-ups
  int Biao = 0, Fire = 0, Fir = 0, Water = 0, Wind = 0, Thun = 0, Magne = 0;
  int I[20][2] = {};
  int ib = 0;
  int Dis = kNoTarget, Disb = 0, Dis1 = kNoTarget, Disb1 = 0;

  // Waves and flow
  int Win = 0, T = 0, D = 0, L = 0;
  int Ll[4] = {};
  int Gd[10] = {};

  // Bosses
  int Boss = 0;
  int Bl[4] = {};
  int Bblo = 0, Bblomax = 0;
  int Bwhat1 = 0, Bwhat2 = 0, Bwhat3 = 0;
  int Bgo1[10] = {}, Bgo2[10] = {}, Bgo3[10] = {};
  float Bx1 = 0, By1 = 0, Bx2 = 0, By2 = 0, Bx3 = 0, By3 = 0;
  float Bvx1 = 0, Bvy1 = 0, Bvx2 = 0, Bvy2 = 0, Bvx3 = 0, Bvy3 = 0;
  float Bway[1008][2] = {};
  int Bbl = 0, Bbr = 0;

  // Entity table: the window bl..br of B.
  std::array<Entity, kEntityCapacity> B{};
  int bl = 0, br = -1;
  int dirty = -1;  // highest index written since the table was last cleared

  // The random generator: seeded once, values 0..32767.
  std::uint32_t rng = 0;

  // What the game draws into, and its one way out to the world.
  Screen scr;
  Io* io = nullptr;
};

// A game with the program-start values, seeded, on the heap (the table is large).
std::unique_ptr<Game> NewGame(std::uint32_t seed, Io* io);

// The classic 15-bit linear congruential generator: values 0..32767.
int Rand(Game& g);
// A fresh value modulo n.
inline int R(Game& g, int n) { return Rand(g) % n; }

// Appends a zeroed record at br + 1 and returns its index, or -1 when the
// table is full (nothing is written then).
int Append(Game& g);
// All records zero, bl = 0, br = -1.
void ClearTable(Game& g);

}  // namespace flipline

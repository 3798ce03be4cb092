// Every piece of game state, under the names the game has always used.
// Rows and columns are game coordinates: a row is a console line (the ground
// line is row 20), a column unit is two console columns (0 to 29.5 on screen).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "screen/screen.h"
#include "state/talents.h"
#include "state/texts.h"

namespace flipline {

class Io;
struct Content;

// One record of the entity table: a monster, shot, item, gem, orb or particle.
struct Entity {
  float x;           // row
  float y;           // column
  float vx;          // row step, subtracted each move (positive rises)
  float vy;          // column step, subtracted each move (positive moves left)
  int kind;          // what the record is (Kind): -13 fire orb ... -1 dart shot, 1 charger ... 599 banner letter
  int tag;           // items: the row they bob around; fire orbs: their target; monsters: 1 once claimed by an orb
  int count;         // age in ticks
  int var;           // per-kind state: pose, colour, stop row, bobbing direction, magnet steps
  int live;          // non-zero while the record takes part in the game
  std::uint8_t hit;  // 1 once the record has hurt the player: it never hurts again
};

// One boss: what it does and where it goes. Its fields are named by boss
// number for --set, --trace and --print state: what is Bwhat1, go is Bgo1,
// x is Bx1, vy is Bvy1, and so on for bosses 2 and 3.
struct BossState {
  int what = 0;          // current action; 0: choose one
  int go[10] = {};       // the action's counters, by slot: each boss names its own
  float x = 0, y = 0;    // position (row, column)
  float vx = 0, vy = 0;  // speed, subtracted from the position each tick
};

// The cells the trail-erase queue of bosses 1 and 2 can hold.
constexpr int kTrailCells = 1008;

constexpr int kEntityCapacity = 100001;
// Fire orbs aiming at the boss carry this tag; the target registers hold
// kNoTarget when nothing has been seen since the last launch.
constexpr int kBossTag = 13880086;
constexpr int kNoTarget = 13880087;

struct Game {
  // The player.
  float X = 18.0f;            // row: 18 standing on the line, 22 hanging under it, smaller is higher
  float Y = 6.0f;             // column, kept within 1..29
  float Vx = 0;               // rows per tick, subtracted from X (positive rises)
  float Vy = 0;               // columns per tick, added to Y (positive moves right)
  float Ding = 0;             // home column: 6.25, 12.25 against boss 2, 28.25 while the wind carries the player
  float Blo = 100.0f;         // hit points; 0 or less ends the attempt
  int Blomax = 100;           // most hit points; +5 a level
  float Hui = 15.0f;          // regeneration: Blo grows by Hui / 100 a tick; +1 a level
  int Up = 0;                 // jump stage above the line, 0..3
  int Down = 0;               // 0 above the line, 1 under it, 2 in an anti-gravity jump under it
  int Upt = 0;                // hover ticks left of the hover talent's jump
  int u1 = 0, u2 = 0;         // latches of the up and down keys: 1 while held since the press acted
  int Ren = Talent::kShield;  // the talent (Talent)
  int Li = 0;                 // ticks left of the highlight after a warp
  int Kill = 0;               // 1 after a hit: the figure is drawn hurt until the next T multiple of 20
  int Killb = 0;              // ticks left of protection after a hit (20 at the hit)
  int Ice = 0;                // ticks left of slow motion
  int Drug = 0;               // ticks left of poison: no regeneration, -1 hit point every 10 ticks
  int Sy = 0;                 // 1 for the rest of a tick in which the game was paused

  // Progression.
  int Exp = 0;       // experience, 0..Expmax
  int Expmax = 300;  // experience a level takes; never changes
  int Lv = 1;        // level
  int Lvl = 0;       // non-zero after a level-up until the next T multiple of 20 (yellow level line)

  // Power-ups: the timers count ticks down to 0.
  int Biao = 0;          // dart shots still to leave, one a tick
  int Fire = 0;          // fire ticks left (300 from the item)
  int Fir = 0;           // fire orbs ready to launch, 0..3
  int Water = 0;         // water ticks left (200)
  int Wind = 0;          // wind ticks left (70)
  int Thun = 0;          // thunder ticks left (200)
  int Magne = 0;         // magnet ticks left (300)
  int I[20][2] = {};     // ring of water drops, (row, column) each; (-1, -1) is an empty slot
  int ib = 0;            // slot of I written last, 0..19
  int Dis = kNoTarget;   // squared distance of the nearest monster ahead, for the fire orbs
  int Disb = 0;          // its index in B
  int Dis1 = kNoTarget;  // squared distance of the nearest other monster
  int Disb1 = 0;         // its index in B

  // Waves and flow.
  int Win = 0;      // wave 0..6: even waves are monster waves, odd ones boss waves
  int T = 0;        // tick counter: from 1 in a monster wave, counting on in a boss wave
  int D = 0;        // deaths in the current wave; a retry keeps its pattern or boss
  int L = 0;        // monster pattern 1..4 of the wave
  int Ll[4] = {};   // patterns already used, one entry a monster wave
  int Gd[10] = {};  // the random drops' machine: [1] pending roll, [2] gem run counter, [3] drop row

  // Bosses.
  int Boss = 0;                       // boss of the wave: 0 none, 1..3
  int Bl[4] = {};                     // bosses already used, one entry a boss wave
  int Bblo = 0;                       // boss hit points
  int Bblomax = 0;                    // boss hit points at the start: 500, 1000, 1500
  std::array<BossState, 3> bosses{};  // boss 1, 2, 3: BossNo(g, n) is boss n
  float Bway[kTrailCells][2] = {};    // trail-erase queue: (row, column) cells painted by bosses 1 and 2
  int Bbl = 0;                        // cells appended to Bway since it was last empty
  int Bbr = 0;                        // cells of Bway erased since it was last empty

  // The entity table: records bl..br may be live, every record above br is zero.
  std::array<Entity, kEntityCapacity> B{};
  int bl = 0;      // lowest index that may still be live
  int br = -1;     // index of the last record appended; -1 when the table is empty
  int dirty = -1;  // highest index written since the table was last cleared

  std::uint32_t rng = 0;  // the random generator's state: seeded once, values 0..32767

  Screen scr;                        // what the game draws into
  Io* io = nullptr;                  // its one way out to the world
  const Content* content = nullptr;  // every kind of record, the bosses and the player
  // The texts it shows, in the language in force. Only what the screen reads
  // changes with it: no rule looks at a text.
  const Texts* texts = &TextsIn(Language::kZh);
};

// Boss n, 1 to 3.
inline BossState& BossNo(Game& g, int n) { return g.bosses[n - 1]; }
inline const BossState& BossNo(const Game& g, int n) { return g.bosses[n - 1]; }
// The boss of the wave; nullptr in a monster wave (Boss 0).
inline BossState* WaveBoss(Game& g) { return g.Boss >= 1 && g.Boss <= 3 ? &BossNo(g, g.Boss) : nullptr; }
inline const BossState* WaveBoss(const Game& g) { return g.Boss >= 1 && g.Boss <= 3 ? &BossNo(g, g.Boss) : nullptr; }

// A game with the program-start values, seeded, on the heap (the table is large).
std::unique_ptr<Game> NewGame(std::uint32_t seed, Io* io, const Content& content);

// The classic 15-bit linear congruential generator: values 0..32767.
int Rand(Game& g);
// A fresh value modulo n. A draw modulo nothing (n below 1, which only a
// state set from outside reaches) gives 0, the last value of every count.
inline int R(Game& g, int n) {
  int v = Rand(g);
  return n > 0 ? v % n : 0;
}

// Appends a zeroed record at br + 1 and returns its index, or -1 when the
// table is full (nothing is written then).
int Append(Game& g);
// Everything the game makes comes in this way: a live record of `kind` at
// (x, y), every other field zero, or nullptr when the table is full (nothing
// is written then, so a caller that draws a random number for its new record
// draws it only once it has one).
Entity* NewRecord(Game& g, int kind, float x, float y);
// All records zero, bl = 0, br = -1.
void ClearTable(Game& g);

}  // namespace flipline

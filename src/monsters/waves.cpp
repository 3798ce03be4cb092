// The four monster patterns, each a timetable over the wave's ticks: walls
// with gaps, staircases, crossing lines and rains, and a stretch of random
// monsters at the end. The entries of a pattern are tried in order, so a tick
// that matches two of them creates both sets, the earlier entry's first.
#include "monsters/waves.h"

#include <initializer_list>
#include <span>

#include "monsters/spawner.h"
#include "screen/coords.h"
#include "state/state.h"

namespace flipline {

namespace {

// Ticks from..to (inclusive) where t % every == at; every 1 is every tick.
struct Entry {
  // An entry fires when from <= t <= to and t % every == at; {1, 200, 30, 1} fires at 1, 31, 61
  // and so on up to 181.
  int from, to, every, at;
  void (*make)(Game& g, int t);
};

// One Guai per listed row, in the order given.
void Rows(Game& g, int family, std::initializer_list<int> rows) {
  for (int row : rows) Guai(g, family, row);
}

// x is the row and y the column: Step subtracts vy from the column each tick, so a positive vy
// moves left, and a negative vx makes the row grow.
void Floater(Game& g, float x, float y, float vx, float vy) { CpGuai(g, Family::kFloaters, x, y, vx, vy); }

// Pattern 1: chargers.
void P1Top(Game& g, int) { Rows(g, Family::kChargers, {15, 17, 19}); }
void P1Low(Game& g, int) { Rows(g, Family::kChargers, {21, 23, 25}); }
void P1Low5(Game& g, int) { Rows(g, Family::kChargers, {17, 19, 21, 23, 25}); }

// t / 10 - 1 climbs from row 15 at t = 160 to 25 at t = 260, and 52 - t / 10 falls back from 25 at
// t = 270 to 15 at t = 370; the random tail's d drops from 10 at t = 1000 to 4 at t = 1300.
constexpr Entry kPattern1[] = {
    {1, 1, 1, 0, P1Top},
    {21, 21, 1, 0, P1Low},
    {41, 41, 1, 0, P1Top},
    {61, 61, 1, 0, P1Low},
    {81, 81, 1, 0,
     [](Game& g, int) {
       Rows(g, Family::kChargers, {11, 13, 15, 17, 19});
     }},
    {101, 101, 1, 0, P1Low5},
    {121, 121, 1, 0,
     [](Game& g, int) {
       Rows(g, Family::kChargers, {15, 17, 19, 21, 23});
     }},
    {141, 141, 1, 0, P1Low5},
    {160, 260, 10, 0, [](Game& g, int t) { Guai(g, Family::kChargers, t / 10 - 1); }},
    {270, 370, 10, 0, [](Game& g, int t) { Guai(g, Family::kChargers, 52 - t / 10); }},
    {460, 560, 10, 0,
     [](Game& g, int t) {
       // Rows 9, 10 and 11 at t = 460, one row further every 10 ticks, up to 19, 20 and 21 at t =
       // 560.
       Rows(g, Family::kChargers, {t / 10 - 37, t / 10 - 36, t / 10 - 35});
     }},
    {570, 670, 10, 0,
     [](Game& g, int t) {
       // From 21, 20 and 19 at t = 570 down to 11, 10 and 9 at t = 670.
       Rows(g, Family::kChargers, {78 - t / 10, 77 - t / 10, 76 - t / 10});
     }},
    {760, 960, 10, 0,
     [](Game& g, int t) {
       // Two pairs closing on each other: rows 10, 11 and 27, 28 at t = 760, meeting around t =
       // 850, and rows 30, 31 and 7, 8 at t = 960.
       Rows(g, Family::kChargers, {t / 10 - 66, t / 10 - 65, 103 - t / 10, 104 - t / 10});
     }},
    {1000, 1300, 1, 0, [](Game& g, int t) { MesGuai(g, Family::kChargers, 30 - t / 50); }},
};

// Pattern 2: spinners.
// A wall of four with one gap, which is never row 13: a draw of 1 counts as 0.
void P2Wall(Game& g, int) {
  // R(g, 4) gives 0 to 3, and both 0 and 1 leave row 9 open.
  int gap = R(g, 4);
  if (gap == 1) gap = 0;
  // Spinners go on rows 9, 17 and 21, less whichever of these is the gap.
  for (int i = 0; i < 4; ++i) {
    if (i != gap) Guai(g, Family::kSpinners, 9 + 4 * i);
  }
}
void P2High(Game& g, int) { Rows(g, Family::kSpinners, {13, 17, 21}); }
void P2Low(Game& g, int) { Rows(g, Family::kSpinners, {17, 21, 25}); }

// At t = 561, P2Low fires first, then the rising ramp adds row 19 (561 / 40 + 5); the falling ramp
// starts at t = 571 with row 21 (35 - 14).
constexpr Entry kPattern2[] = {
    {1, 200, 30, 1, P2Wall},
    {201, 220, 5, 1, [](Game& g, int) { Guai(g, Family::kSpinners, 18); }},
    {221, 300, 7, 1, [](Game& g, int t) { Guai(g, Family::kSpinners, t / 5 - 26); }},
    {351, 370, 5, 1, [](Game& g, int) { Guai(g, Family::kSpinners, 22); }},
    {371, 450, 7, 1, [](Game& g, int t) { Guai(g, Family::kSpinners, 96 - t / 5); }},
    {461, 461, 1, 0, P2High},
    {481, 481, 1, 0, P2Low},
    {501, 501, 1, 0, P2High},
    {521, 521, 1, 0, P2Low},
    {541, 541, 1, 0, P2High},
    {561, 561, 1, 0, P2Low},
    {561, 861, 20, 1, [](Game& g, int t) { Guai(g, Family::kSpinners, t / 40 + 5); }},
    {561, 861, 20, 11, [](Game& g, int t) { Guai(g, Family::kSpinners, 35 - t / 40); }},
    {801, 961, 15, 1, [](Game& g, int) { Guai(g, Family::kSpinners, 20); }},
    {1000, 1300, 1, 0, [](Game& g, int t) { MesGuai(g, Family::kSpinners, 30 - t / 50); }},
};

// Pattern 3: turrets. Ticks 750 to 829 stay quiet.
void P3First(Game& g, int) {
  Guai(g, Family::kTrackingTurrets, 15);
  Rows(g, Family::kTurrets, {17, 19});
}
void P3Second(Game& g, int) {
  Rows(g, Family::kTurrets, {21, 23});
  Guai(g, Family::kTrackingTurrets, 25);
}
// The turret comes in on the player's row at the time of the call.
void P3AtThePlayer(Game& g, int) { Guai(g, Family::kTurrets, ToInt(g.X)); }

// t / 10 + 3 rises from row 15 at t = 120 to 25 at t = 220, and 49 - t / 10 falls from 25 at t =
// 240 to 15 at t = 340.
constexpr Entry kPattern3[] = {
    {1, 1, 1, 0, P3First},
    {31, 31, 1, 0, P3Second},
    {61, 61, 1, 0, P3First},
    {91, 91, 1, 0, P3Second},
    {120, 220, 10, 0, [](Game& g, int t) { Guai(g, Family::kTurrets, t / 10 + 3); }},
    {240, 340, 10, 0, [](Game& g, int t) { Guai(g, Family::kTurrets, 49 - t / 10); }},
    {360, 460, 20, 0,
     [](Game& g, int t) {
       // Rows 15 and 25 at t = 360 close in, 19 and 21 at t = 400 and 21 and 19 at t = 420, and
       // they end at 25 and 15 at t = 460.
       Rows(g, Family::kTurrets, {t / 10 - 21, 61 - t / 10});
     }},
    {480, 580, 20, 0,
     [](Game& g, int t) {
       // The same crossing with tracking turrets: 15 and 25 at t = 480, 25 and 15 at t = 580.
       Rows(g, Family::kTrackingTurrets, {t / 10 - 33, 73 - t / 10});
     }},
    {600, 749, 30, 0,
     [](Game& g, int) {
       // Five volleys, at t = 600, 630, 660, 690 and 720.
       Rows(g, Family::kTrackingTurrets, {10, 13, 16, 19, 22});
     }},
    {840, 909, 20, 0, P3AtThePlayer},
    {910, 979, 10, 0, P3AtThePlayer},
    {1000, 1300, 1, 0,
     [](Game& g, int t) {
       // d falls from 20 at t = 1000 to 14 at t = 1300; which adds 0 or 1 to kTurrets (2), so the
       // family is 2 or 3.
       int d = 40 - t / 50;
       int which = R(g, 2);
       MesGuai(g, Family::kTurrets + which, d);
     }},
};

// Pattern 4: floaters.
void P4Rain(Game& g, int) {
  for (int i = 1; i <= 5; ++i) {
    // Rows 10, 13, 16, 19 and 22; the speed runs from 0.5 up to 0.5 + 49 / 80, about 1.11.
    float speed = static_cast<float>(R(g, 50) / 80.0 + 0.5);
    Floater(g, static_cast<float>(3 * i + 7), 29, 0, speed);
  }
}

// One floater in each of the bands 12-14, 17-19 and 22-24; the speed is
// drawn before the row.
void P4Bands(Game& g, int) {
  for (int i = 1; i <= 3; ++i) {
    // Slower than the rain: 0.5 up to 0.745 with a draw of 49.
    float speed = static_cast<float>(R(g, 50) / 200.0 + 0.5);
    int row = 5 * i + 7 + R(g, 3);
    Floater(g, static_cast<float>(row), 29, 0, speed);
  }
}

constexpr Entry kPattern4[] = {
    {1, 1, 1, 0,
     [](Game& g, int) {
       Floater(g, 10, 29, -0.4f, 0.7f);
       Floater(g, 14, 29, -0.2f, 0.7f);
       Floater(g, 21, 29, 0, 0.65f);
     }},
    {41, 41, 1, 0,
     [](Game& g, int) {
       Floater(g, 10, 29, -0.2f, 0.7f);
       Floater(g, 14, 29, -0.1f, 0.7f);
       Floater(g, 18, 29, 0, 0.65f);
     }},
    {81, 81, 1, 0,
     [](Game& g, int) {
       // Rows 5 and 30 start at column 20, slower than the others (0.35 and 0.4).
       Floater(g, 5, 20, -0.4f, 0.35f);
       Floater(g, 10, 29, -0.4f, 0.7f);
       Floater(g, 14, 29, -0.2f, 0.7f);
       Floater(g, 30, 20, 0.25f, 0.4f);
       Floater(g, 21, 29, 0, 0.65f);
     }},
    {121, 121, 1, 0,
     [](Game& g, int) {
       Floater(g, 5, 20, -0.2f, 0.35f);
       Floater(g, 10, 29, -0.2f, 0.7f);
       Floater(g, 14, 29, -0.1f, 0.7f);
       Floater(g, 30, 20, 0.4f, 0.4f);
       Floater(g, 18, 29, 0, 0.65f);
     }},
    {161, 161, 1, 0,
     [](Game& g, int) {
       // Two volleys at once, so rows 10 and 14 each get two floaters with different drifts.
       Floater(g, 10, 29, -0.4f, 0.7f);
       Floater(g, 14, 29, -0.2f, 0.7f);
       Floater(g, 21, 29, 0, 0.6f);
       Floater(g, 10, 29, -0.2f, 0.7f);
       Floater(g, 14, 29, -0.1f, 0.7f);
       Floater(g, 18, 29, 0, 0.65f);
     }},
    {200, 500, 40, 1, P4Rain},
    {541, 565, 5, 1, [](Game& g, int) { Floater(g, 5, 8, -2, 0.2f); }},
    {591, 615, 5, 1, [](Game& g, int) { Floater(g, 30, 8, 1.5f, 0.2f); }},
    {641, 665, 5, 1, [](Game& g, int) { Floater(g, 5, 8, -1.5f, 0.3f); }},
    {691, 715, 5, 1, [](Game& g, int) { Floater(g, 30, 8, 2, 0.3f); }},
    {750, 950, 20, 1, P4Bands},
    {1000, 1300, 1, 0, [](Game& g, int) { MesGuai(g, Family::kFloaters, 5); }},
};

std::span<const Entry> Pattern(int pattern) {
  switch (pattern) {
    case 1: return kPattern1;
    case 2: return kPattern2;
    case 3: return kPattern3;
    case 4: return kPattern4;
    // Any pattern outside 1 to 4 gives an empty span, so NorGuai creates nothing.
    default: return {};
  }
}

}  // namespace

void NorGuai(Game& g, int pattern, int t) {
  for (const Entry& e : Pattern(pattern)) {
    // With every 1 and at 0 the test t % 1 == 0 always holds, so a single-tick entry fires
    // whenever t equals from.
    if (t >= e.from && t <= e.to && t % e.every == e.at) e.make(g, t);
  }
}

}  // namespace flipline

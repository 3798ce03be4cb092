/*
 * Tests a new game's start values, the random generator and the entity table. Start values are
 * read by name through FieldValue and compared as text. The table tests set br directly, since
 * Append, NewRecord and ClearTable all work from br, the index of the last record written (-1 when
 * none), and from the array B.
 */
#include "state/state.h"

#include <gtest/gtest.h>

#include <tuple>

#include "state/fields.h"
#include "state/kinds.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

TEST(NewGame, HasTheProgramStartValues) {
  GameFixture f;
  const Game& g = *f.g;
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {
      {"X", "18"},       {"Y", "6"},         {"Blo", "100"},      {"Blomax", "100"},
      {"Hui", "15"},     {"Ren", "1"},       {"Lv", "1"},         {"Expmax", "300"},
      {"Exp", "0"},      {"Win", "0"},       {"T", "0"},          {"D", "0"},
      {"Boss", "0"},     {"Vx", "0"},        {"Ding", "0"},       {"bl", "0"},
      {"br", "-1"},      {"ib", "0"},        {"Dis", "13880087"}, {"Dis1", "13880087"},
      {"I[0][0]", "-1"}, {"I[19][1]", "-1"}, {"Ll[3]", "0"},      {"Bway[1007][1]", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldValue(g, c.name), c.want) << c.name;
  // Every record must start with kind kNone and live 0; the first that does not fails the test.
  for (const Entity& e : g.B) {
    if (e.kind != Kind::kNone || e.live != 0) FAIL() << "the entity table starts all zero";
  }
}

TEST(Rand, IsTheClassicFifteenBitGenerator) {
  GameFixture f(1);
  // The values the classic C library generator gives after seeding with 1.
  int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int w : want) EXPECT_EQ(Rand(*f.g), w);
  // Two games seeded alike must draw the same values, each within 15 bits (0 to 32767).
  GameFixture a(12345), b(12345);
  for (int i = 0; i < 1000; ++i) {
    int v = Rand(*a.g);
    ASSERT_EQ(v, Rand(*b.g));
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

TEST(EntityTable, AppendsAtTheEndAndNeverReuses) {
  GameFixture f;
  Game& g = *f.g;
  EXPECT_EQ(Append(g), 0);
  g.B[0] = Entity{1, 2, 0, 0, Kind::kCharger, 0, 0, 0, 1, 0};
  g.B[0].live = 0;  // record 0 dies: the next append still goes behind it
  EXPECT_EQ(Append(g), 1);
  EXPECT_EQ(g.br, 1);
}

TEST(EntityTable, RefusesAnAppendPastTheLastRecord) {
  GameFixture f;
  Game& g = *f.g;
  // With br at capacity minus 2, one record is left: this append takes the last index, and the
  // next one returns -1, leaving br and that record as they were.
  g.br = kEntityCapacity - 2;
  EXPECT_EQ(Append(g), kEntityCapacity - 1);
  g.B[kEntityCapacity - 1].kind = Kind::kFloater;
  EXPECT_EQ(Append(g), -1);
  EXPECT_EQ(g.br, kEntityCapacity - 1);
  EXPECT_EQ(g.B[kEntityCapacity - 1].kind, Kind::kFloater);
}

TEST(EntityTable, ANewRecordIsLiveWhereItIsPutAndAFullTableRefusesIt) {
  GameFixture f;
  Game& g = *f.g;
  auto fields = [](const Entity& e) {
    return std::make_tuple(e.x, e.y, e.vx, e.vy, e.kind, e.tag, e.count, e.var, e.live, int{e.hit});
  };
  // With br at 4 the new record goes to B[5], with live 1, its given position and every other
  // field 0.
  g.br = 4;
  Entity* e = NewRecord(g, Kind::kBomb, 12.5f, 7.25f);
  ASSERT_EQ(e, &g.B[5]);
  EXPECT_EQ(fields(*e), std::make_tuple(12.5f, 7.25f, 0.f, 0.f, int{Kind::kBomb}, 0, 0, 0, 1, 0));
  EXPECT_EQ(g.br, 5);

  constexpr int kLast = kEntityCapacity - 1;
  // A full table makes NewRecord return nullptr, and it changes neither br, dirty nor the last
  // record.
  g.br = kLast;
  g.B[kLast] = Entity{3, 4, 0.5f, 1, Kind::kSpinner, 0, 9, 1, 1, 0};
  const auto last = fields(g.B[kLast]);
  const int dirty = g.dirty;
  EXPECT_EQ(NewRecord(g, Kind::kBomb, 12.5f, 7.25f), nullptr);
  EXPECT_EQ(g.br, kLast);
  EXPECT_EQ(g.dirty, dirty);
  EXPECT_EQ(fields(g.B[kLast]), last);
}

TEST(EntityTable, ClearZeroesEveryRecordWritten) {
  GameFixture f;
  Game& g = *f.g;
  for (int i = 0; i < 50; ++i) {
    int at = Append(g);
    g.B[at].kind = Kind::kSpinner;
    g.B[at].live = 1;
    g.B[at].x = 3.5f;
  }
  ClearTable(g);
  EXPECT_EQ(g.bl, 0);
  EXPECT_EQ(g.br, -1);
  // Fifty appends wrote indices 0 to 49; checking 60 also covers records never written. With br
  // back at -1, the next append gets index 0.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(g.B[i].kind, Kind::kNone) << i;
  EXPECT_EQ(Append(g), 0);
}

}  // namespace
}  // namespace flipline

#include "state/state.h"

#include <gtest/gtest.h>

#include "state/fields.h"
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
      {"X", "18"},     {"Y", "6"},      {"Blo", "100"},   {"Blomax", "100"}, {"Hui", "15"},
      {"Ren", "1"},    {"Lv", "1"},     {"Expmax", "300"}, {"Exp", "0"},      {"Win", "0"},
      {"T", "0"},      {"D", "0"},      {"Boss", "0"},    {"Vx", "0"},       {"Ding", "0"},
      {"bl", "0"},     {"br", "-1"},    {"ib", "0"},      {"Dis", "13880087"}, {"Dis1", "13880087"},
      {"I[0][0]", "-1"}, {"I[19][1]", "-1"}, {"Ll[3]", "0"}, {"Bway[1007][1]", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldValue(g, c.name), c.want) << c.name;
  for (const Entity& e : g.B) {
    if (e.kind != 0 || e.live != 0) FAIL() << "the entity table starts all zero";
  }
}

TEST(Rand, IsTheClassicFifteenBitGenerator) {
  GameFixture f(1);
  // The values the classic C library generator gives after seeding with 1.
  int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int w : want) EXPECT_EQ(Rand(*f.g), w);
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
  g.B[0] = Entity{1, 2, 0, 0, 1, 0, 0, 0, 1, 0};
  g.B[0].live = 0;  // record 0 dies: the next append still goes behind it
  EXPECT_EQ(Append(g), 1);
  EXPECT_EQ(g.br, 1);
}

TEST(EntityTable, RefusesAnAppendPastTheLastRecord) {
  GameFixture f;
  Game& g = *f.g;
  g.br = kEntityCapacity - 2;
  EXPECT_EQ(Append(g), kEntityCapacity - 1);
  g.B[kEntityCapacity - 1].kind = 7;
  EXPECT_EQ(Append(g), -1);
  EXPECT_EQ(g.br, kEntityCapacity - 1);
  EXPECT_EQ(g.B[kEntityCapacity - 1].kind, 7);
}

TEST(EntityTable, ClearZeroesEveryRecordWritten) {
  GameFixture f;
  Game& g = *f.g;
  for (int i = 0; i < 50; ++i) {
    int at = Append(g);
    g.B[at].kind = 2;
    g.B[at].live = 1;
    g.B[at].x = 3.5f;
  }
  ClearTable(g);
  EXPECT_EQ(g.bl, 0);
  EXPECT_EQ(g.br, -1);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(g.B[i].kind, 0) << i;
  EXPECT_EQ(Append(g), 0);
}

TEST(Fields, SetChecksNamesTypesAndRanges) {
  GameFixture f;
  Game& g = *f.g;
  struct Case {
    const char* name;
    const char* value;
    bool ok;
  } cases[] = {
      {"X", "12.5", true},  {"X", "abc", false},  {"Win", "3", true},    {"Win", "3.5", false},
      {"Ll[0]", "2", true}, {"Ll[4]", "2", false}, {"I[3][1]", "7", true}, {"I[3]", "7", false},
      {"bl", "-1", false},  {"br", "-1", true},    {"br", "100001", false}, {"ib", "20", false},
      {"Ren", "6", false},  {"Ren", "5", true},    {"Bgo1[9]", "4", true}, {"Bgo4[0]", "1", false},
      {"Nope", "1", false}, {"Win", "", false},    {"T", "99999999999", false},
  };
  for (const Case& c : cases) {
    FieldRef ref;
    bool ok = FindField(g, c.name, ref) && SetField(ref, c.value);
    EXPECT_EQ(ok, c.ok) << c.name << "=" << c.value;
  }
  EXPECT_EQ(g.X, 12.5f);
  EXPECT_EQ(g.I[3][1], 7);
  EXPECT_EQ(g.Ll[0], 2);
}

}  // namespace
}  // namespace flipline

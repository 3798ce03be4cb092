/*
 * Tests the table of named fields. FindField binds a name, a scalar or an indexed array element,
 * to a Game's field as a FieldRef with its type and int range. LookUpField gives the same
 * description with no game and a null pointer. FieldTakes, FitOf and SetField judge or store a
 * text, FieldValues words the range, and FormatField and FieldValue print a value back. FieldNames
 * and ArrayForm list the names, and StartSetsAnew names the start that overwrites a field, checked
 * here by running AttemptStart and WaveStart.
 */
#include "state/fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/comma_locale.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::CommaLocale;
using testing::GameFixture;
using testing::InCommaLocale;
using testing::KindlessContent;

// Every name once: the scalars and every element of every array.
std::vector<std::string> EveryName() {
  // Scalars come first, then each array element in the table's order.
  std::vector<std::string> names(ScalarNames().begin(), ScalarNames().end());
  struct {
    const char* name;
    int size, inner;
  } arrays[] = {{"Ll", 4, 0},    {"Gd", 10, 0},   {"Bl", 4, 0}, {"Bgo1", 10, 0},
                {"Bgo2", 10, 0}, {"Bgo3", 10, 0}, {"I", 20, 2}, {"Bway", 1008, 2}};
  for (const auto& a : arrays) {
    for (int i = 0; i < a.size; ++i) {
      std::string name = std::string(a.name) + "[" + std::to_string(i) + "]";
      if (a.inner == 0) names.push_back(name);
      for (int j = 0; j < a.inner; ++j) names.push_back(name + "[" + std::to_string(j) + "]");
    }
  }
  return names;
}

TEST(Fields, SetChecksNamesTypesAndRanges) {
  GameFixture f;
  Game& g = *f.g;
  struct Case {
    const char* name;
    const char* value;
    bool ok;
  } cases[] = {
      {"X", "12.5", true},  {"X", "abc", false},   {"Win", "3", true},          {"Win", "3.5", false},
      {"Ll[0]", "2", true}, {"Ll[4]", "2", false}, {"I[3][1]", "7", true},      {"I[3]", "7", false},
      {"bl", "-1", false},  {"br", "-1", true},    {"br", "100001", false},     {"ib", "20", false},
      {"Ren", "6", false},  {"Ren", "5", true},    {"Bgo1[9]", "4", true},      {"Bgo4[0]", "1", false},
      {"Nope", "1", false}, {"Win", "", false},    {"T", "99999999999", false}, {"Win", " 3", false},
      {"Win", "+3", false}, {"X", "", false},      {"X", "1.5x", false},
  };
  for (const Case& c : cases) {
    FieldRef ref;
    // FindField fails for an unknown name or a bad index, and SetField fails for a bad text or an
    // out-of-range value. Either failure makes the case refused.
    bool ok = FindField(g, c.name, ref) && SetField(ref, c.value);
    EXPECT_EQ(ok, c.ok) << c.name << "=" << c.value;
  }
  // Refused sets leave the last accepted value in place: Win stays 3 after 3.5, and X keeps 12.5
  // after abc, 1.5x and the empty text.
  EXPECT_EQ(g.X, 12.5f);
  EXPECT_EQ(g.I[3][1], 7);
  EXPECT_EQ(g.Ll[0], 2);
  EXPECT_EQ(g.Win, 3);
  // Ren last took 5, the highest talent, which is kAntiGravity.
  EXPECT_EQ(g.Ren, Talent::kAntiGravity);
}

// The ranges: each end taken, one past it refused, and the words a message uses.
TEST(Fields, RangesHoldWhatTheGameReachesAndNoMore) {
  constexpr long kMax = 2147483647L, kMin = -2147483648L;
  struct Case {
    const char* name;
    long min, max;
    const char* says;
  } cases[] = {
      {"Win", 0, 6, "a whole number from 0 to 6"},
      {"Ren", 1, 5, "a whole number from 1 to 5"},
      {"L", 0, 4, "a whole number from 0 to 4"},
      {"Boss", 0, 3, "a whole number from 0 to 3"},
      {"Up", 0, 3, "a whole number from 0 to 3"},
      {"Down", 0, 2, "a whole number from 0 to 2"},
      {"u1", 0, 1, "a whole number from 0 to 1"},
      {"u2", 0, 1, "a whole number from 0 to 1"},
      {"Kill", 0, 1, "a whole number from 0 to 1"},
      {"Sy", 0, 1, "a whole number from 0 to 1"},
      {"Fir", 0, 3, "a whole number from 0 to 3"},
      {"Bwhat1", 0, 6, "a whole number from 0 to 6"},
      {"Bwhat2", 0, 6, "a whole number from 0 to 6"},
      {"Bwhat3", 0, 11, "a whole number from 0 to 11"},
      {"Dis", 0, kNoTarget, "a whole number from 0 to 13880087"},
      {"Dis1", 0, kNoTarget, "a whole number from 0 to 13880087"},
      {"ib", 0, 19, "a whole number from 0 to 19"},
      {"Disb", 0, kEntityCapacity - 1, "a whole number from 0 to 100000"},
      {"Disb1", 0, kEntityCapacity - 1, "a whole number from 0 to 100000"},
      {"Bbl", 0, 1008, "a whole number from 0 to 1008"},
      {"Bbr", 0, 1008, "a whole number from 0 to 1008"},
      {"bl", 0, kEntityCapacity, "a whole number from 0 to 100001"},
      {"br", -1, kEntityCapacity - 1, "a whole number from -1 to 100000"},
      {"Ll[3]", 0, 4, "a whole number from 0 to 4"},
      {"Bl[0]", 0, 3, "a whole number from 0 to 3"},
      {"Gd[1]", 0, 1000, "a whole number from 0 to 1000"},
      {"Gd[2]", 0, 8, "a whole number from 0 to 8"},
      {"Gd[3]", 0, 36, "a whole number from 0 to 36"},
      // Counts and timers: never below 0, no end above but an int's.
      {"T", 0, kMax, "a whole number from 0 to 2147483647"},
      {"D", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Upt", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Li", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Killb", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Ice", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Drug", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Exp", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Lvl", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Biao", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Fire", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Water", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Wind", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Thun", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Magne", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Bblomax", 0, kMax, "a whole number from 0 to 2147483647"},
      {"Blomax", 1, kMax, "a whole number from 1 to 2147483647"},
      {"Expmax", 1, kMax, "a whole number from 1 to 2147483647"},
      {"Lv", 1, kMax, "a whole number from 1 to 2147483647"},
      // Any int: hits take the boss below 0; the rest is set anew or unused.
      {"Bblo", kMin, kMax, "a whole number from -2147483648 to 2147483647"},
      {"Gd[0]", kMin, kMax, "a whole number from -2147483648 to 2147483647"},
      {"Bgo2[5]", kMin, kMax, "a whole number from -2147483648 to 2147483647"},
      {"I[19][1]", kMin, kMax, "a whole number from -2147483648 to 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRef f;
    // LookUpField needs no game, so the reference carries the range with a null pointer.
    ASSERT_TRUE(LookUpField(c.name, f));
    ASSERT_EQ(f.type, FieldRef::kInt);
    EXPECT_EQ(f.ptr, nullptr);
    EXPECT_EQ(f.min, c.min);
    EXPECT_EQ(f.max, c.max);
    EXPECT_EQ(FieldValues(f), c.says);
    // Both ends are taken and one past either is refused, which is what the range text promises.
    EXPECT_TRUE(FieldTakes(f, std::to_string(c.min)));
    EXPECT_TRUE(FieldTakes(f, std::to_string(c.max)));
    EXPECT_FALSE(FieldTakes(f, std::to_string(c.min - 1)));
    EXPECT_FALSE(FieldTakes(f, std::to_string(c.max + 1)));
  }
}

// A float takes a number in decimal with an optional exponent, inf and nan,
// and nothing else: no blank on either side, no '+', no hexadecimal, no
// decimal comma; a number past a float's range is refused as such.
TEST(Fields, FloatsTakeDecimalNumbersInfAndNaN) {
  const float kInf = std::numeric_limits<float>::infinity();
  struct Taken {
    const char* text;
    float value;
  } taken[] = {{"-3.5", -3.5f},    {"0", 0.0f},
               {"28.25", 28.25f},  {".5", 0.5f},
               {"5.", 5.0f},       {"1e30", 1e30f},
               {"1E+30", 1e30f},   {"-2.5e-3", -2.5e-3f},
               {"inf", kInf},      {"-inf", -kInf},
               {"Infinity", kInf}, {"12.1000004", 12.1000004f},
               {"1e-40", 1e-40f},  {"3.40282347e+38", std::numeric_limits<float>::max()}};
  struct Refused {
    const char* text;
    FieldFit why;
  } refused[] = {{"", FieldFit::kNotANumber},      {"high", FieldFit::kNotANumber},   {"1.5x", FieldFit::kNotANumber},
                 {"1,5", FieldFit::kNotANumber},   {" 3.5", FieldFit::kNotANumber},   {"3.5 ", FieldFit::kNotANumber},
                 {"\t3.5", FieldFit::kNotANumber}, {"+3", FieldFit::kNotANumber},     {"0x1p3", FieldFit::kNotANumber},
                 {"1e", FieldFit::kNotANumber},    {"-", FieldFit::kNotANumber},      {"1e39", FieldFit::kOutOfRange},
                 {"-1e39", FieldFit::kOutOfRange}, {"3.5e38", FieldFit::kOutOfRange}, {"1e-50", FieldFit::kOutOfRange}};
  for (const char* name : {"X", "Vy", "Hui", "Blo", "Ding", "Bx2", "Bvy3", "Bway[1007][1]"}) {
    SCOPED_TRACE(name);
    GameFixture f;
    FieldRef ref;
    ASSERT_TRUE(FindField(*f.g, name, ref));
    EXPECT_EQ(ref.type, FieldRef::kFloat);
    EXPECT_EQ(FieldValues(ref), "a number");
    // The field is written through the pointer FindField gave, so each accepted text can be read
    // back as a float.
    float& field = *static_cast<float*>(ref.ptr);
    for (const Taken& t : taken) {
      EXPECT_TRUE(SetField(ref, t.text)) << t.text;
      // 1e-40 is below the smallest normal float yet still taken, and 3.40282347e+38 is exactly
      // the largest float.
      EXPECT_EQ(field, t.value) << t.text;
    }
    // NaN compares equal to nothing, itself included, so it is checked with isnan rather than
    // EXPECT_EQ.
    for (const char* nan : {"nan", "-nan", "NaN"}) {
      EXPECT_TRUE(SetField(ref, nan)) << nan;
      EXPECT_TRUE(std::isnan(field)) << nan;
    }
    // Setting a known value before the refusals shows that none of them overwrote it.
    field = 7.0f;
    for (const Refused& r : refused) {
      // FitOf tells a text that is no number from one that is a number but out of a float's range,
      // such as 1e39 or 1e-50.
      EXPECT_EQ(FitOf(ref, r.text), r.why) << "'" << r.text << "'";
      EXPECT_FALSE(SetField(ref, r.text)) << "'" << r.text << "'";
    }
    EXPECT_EQ(field, 7.0f) << "a refused value was stored";
  }
}

// Numbers are read and written with a decimal point whatever the locale
// says, even one that writes a decimal comma.
TEST(Fields, ReadAndWriteNumbersAlikeInADecimalCommaLocale) {
  // The test is skipped where no locale with a decimal comma can be set up.
  if (!CommaLocale::Get().ok()) GTEST_SKIP() << CommaLocale::Get().why_not();
  GameFixture f;
  InCommaLocale comma;
  struct Case {
    const char* name;
    const char* value;
    const char* reads_back;
  } cases[] = {{"X", "3.5", "3.5"},
               {"Blo", "-0.25", "-0.25"},
               {"Y", "0.1", "0.100000001"},
               {"Vx", "1e30", "1.00000002e+30"},
               {"Blomax", "250", "250"}};
  for (const Case& c : cases) {
    FieldRef ref;
    ASSERT_TRUE(FindField(*f.g, c.name, ref)) << c.name;
    EXPECT_TRUE(SetField(ref, c.value)) << c.name << "=" << c.value;
    // Floats read back in the form nine significant digits would print, enough to return the same
    // float: 0.1 becomes 0.100000001.
    EXPECT_EQ(FieldValue(*f.g, c.name), c.reads_back) << c.name << "=" << c.value;
  }
  FieldRef x;
  ASSERT_TRUE(FindField(*f.g, "X", x));
  // 3,5 is refused even while the locale writes numbers that way.
  EXPECT_FALSE(FieldTakes(x, "3,5")) << "the locale's decimal comma";
}

// A state printed with --print state can be set back: no range refuses a
// value the game starts with.
TEST(Fields, EveryRangeHoldsTheProgramStartValue) {
  GameFixture f;
  std::vector<std::string> names = EveryName();
  // The array part is 4 for Ll, 10 for Gd, 4 for Bl, 30 for the three Bgo arrays, 40 for I's 20 by
  // 2 and 2016 for Bway's 1008 by 2.
  ASSERT_EQ(names.size(), ScalarNames().size() + 4 + 10 + 4 + 30 + 40 + 2016);
  for (const std::string& name : names) {
    FieldRef ref, looked;
    ASSERT_TRUE(FindField(*f.g, name, ref)) << name;
    ASSERT_TRUE(LookUpField(name, looked)) << name;
    // The game-free lookup must describe every field just as the bound one does.
    EXPECT_EQ(looked.type, ref.type) << name;
    EXPECT_EQ(looked.min, ref.min) << name;
    EXPECT_EQ(looked.max, ref.max) << name;
    // The fresh game's value, once printed, must be taken back, so no range excludes a start
    // value.
    EXPECT_TRUE(FieldTakes(ref, FormatField(ref))) << name << "=" << FormatField(ref);
  }
}

TEST(Fields, NamesEveryScalarAndTheFormOfEveryArray) {
  std::string names = FieldNames();
  // rfind at position 0 checks that the list starts with these four names.
  EXPECT_EQ(names.rfind("X Y Vx Vy ", 0), 0u) << names;
  for (std::string_view scalar : ScalarNames()) {
    // Padding both the list and the name with blanks matches whole names only, the first and last
    // names included.
    EXPECT_NE((" " + names + " ").find(" " + std::string(scalar) + " "), std::string::npos) << scalar;
  }
  // Right after br, each array appears once in its index form rather than element by element.
  EXPECT_NE(names.find(" br Ll[0..3] Gd[0..9] Bl[0..3] Bgo1[0..9] Bgo2[0..9] Bgo3[0..9] I[0..19][0..1] "
                       "Bway[0..1007][0..1]"),
            std::string::npos)
      << names;
  struct Case {
    const char* name;
    const char* form;
  } cases[] = {{"Ll[4]", "Ll[0..3]"},
               {"I[3]", "I[0..19][0..1]"},
               {"Bway[x]", "Bway[0..1007][0..1]"},
               {"Ll", ""},
               {"Nope[1]", ""},
               {"X[0]", ""}};
  // ArrayForm looks only at the array name, so an index past the end or not a number still gives
  // the form. A bare name, an unknown array or a scalar with an index gives nothing.
  for (const Case& c : cases) EXPECT_EQ(ArrayForm(c.name), c.form) << c.name;
}

// What StartSetsAnew says, checked against what AttemptStart and WaveStart
// do: each field is set to a value other than the one the start would leave
// it at, and is found changed after the start exactly when a start is named.
TEST(Fields, SaysWhichStartSetsAFieldAnewAsTheFlowDoes) {
  std::vector<std::string> names(ScalarNames().begin(), ScalarNames().end());
  for (std::string name : EveryName()) {
    // Of Bway's 1008 elements only the first and last are kept, since each name costs a game per
    // config. Scalars are already in the list, so only bracketed names are added here.
    if (!name.starts_with("Bway") || name.starts_with("Bway[0]") || name.starts_with("Bway[1007]")) {
      if (name.find('[') != std::string::npos) names.push_back(name);
    }
  }
  struct Config {
    int win, d;
  } configs[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 0}, {4, 0}, {6, 1}};
  // A game of the config with one field set, before its first attempt.
  auto game = [](const Config& c, const std::string& name, const std::string& value) {
    // Every game is built the same way, with seed 5 and the same content, so the plain game shows
    // where a start leaves each field when nothing was set.
    auto f = std::make_unique<GameFixture>(5, KindlessContent());
    f->g->Win = c.win;
    f->g->D = c.d;
    FieldRef ref;
    // An empty value builds the plain game, with nothing set.
    if (!value.empty()) {
      EXPECT_TRUE(FindField(*f->g, name, ref) && SetField(ref, value)) << name << "=" << value;
    }
    f->io.keys = {'n'};  // the talent offer of a monster wave after a boss
    return f;
  };
  auto start = [](Game& g) {
    AttemptStart(g);
    WaveStart(g);
  };
  int anew = 0;
  for (const Config& c : configs) {
    SCOPED_TRACE("Win=" + std::to_string(c.win) + " D=" + std::to_string(c.d));
    auto plain = game(c, "", "");
    start(*plain->g);
    for (const std::string& name : names) {
      // Unlike where the start leaves the field when nothing was set.
      std::string left = FieldValue(*plain->g, name);
      FieldRef ref;
      ASSERT_TRUE(LookUpField(name, ref));
      std::string other;
      // Floats move by 1.5 and ints by one, down instead of up at the top of the range, so a Win
      // of 6 would become 5.
      if (ref.type == FieldRef::kFloat) {
        other = std::to_string(std::stof(left) + 1.5f);
      } else {
        long v = std::stol(left);
        other = std::to_string(v + 1 <= ref.max ? v + 1 : v - 1);
      }
      auto set = game(c, name, other);
      // StartSetsAnew is asked before the start runs, with the config's Win and D in place.
      std::string said = StartSetsAnew(*set->g, name);
      start(*set->g);
      std::string after = FieldValue(*set->g, name);
      // Floats are compared as numbers because other came from std::to_string with six decimals, a
      // form FieldValue does not print, so equal values could differ as text.
      bool changed = ref.type == FieldRef::kInt ? after != other : std::stof(after) != std::stof(other);
      EXPECT_EQ(changed, !said.empty()) << name << "=" << other << " became " << after << "; said: " << said;
      anew += changed;
    }
  }
  // Over all configs the starts must change more than 100 fields, so the test cannot pass with
  // both sides saying nothing.
  EXPECT_GT(anew, 100) << "the starts set many fields anew";
}

TEST(Fields, NamesTheStartThatSetsAFieldAnew) {
  struct Case {
    int win, d;
    const char* name;
    const char* said;
  } cases[] = {
      {0, 0, "T", "the start of the attempt"},
      {5, 3, "I[4][1]", "the start of the attempt"},
      {0, 2, "Blo", "the start of the wave"},
      {3, 0, "Bgo3[2]", "the start of the wave"},
      {0, 0, "L", "the start of wave 0 (a monster wave's first try: D=0)"},
      {2, 1, "L", ""},
      {1, 0, "L", ""},
      {4, 0, "Ll[2]", "the start of wave 4 (a monster wave's first try: D=0)"},
      {4, 0, "Ll[1]", ""},
      {3, 0, "Bl[1]", "the start of wave 3 (a boss wave's first try: D=0)"},
      {3, 0, "Bl[2]", ""},
      {1, 0, "Boss", "the start of wave 1 (its first try: D=0)"},
      {2, 0, "Boss", "the start of wave 2 (its first try: D=0)"},
      {1, 1, "Boss", ""},
      {5, 0, "Bx1", "the start of wave 5 (a boss wave's first try: D=0)"},
      {5, 1, "Bwhat3", ""},
      {5, 1, "Bblo", "the start of wave 5 (a boss wave)"},
      {4, 0, "Bblomax", ""},
      {0, 0, "Bvx1", ""},
      {0, 0, "Blomax", ""},
      {0, 0, "Win", ""},
      {0, 0, "Nope", ""},
  };
  // One fixture serves all cases, and only Win and D change between them.
  GameFixture f;
  for (const Case& c : cases) {
    f.g->Win = c.win;
    f.g->D = c.d;
    // Ll's index is half the wave, so wave 4 names Ll[2] and wave 3 names Bl[1]. L is set anew
    // only on an even wave's first try, and Bblo even on a retry of wave 5.
    EXPECT_EQ(StartSetsAnew(*f.g, c.name), c.said) << c.name << " Win=" << c.win << " D=" << c.d;
  }
}

}  // namespace
}  // namespace flipline

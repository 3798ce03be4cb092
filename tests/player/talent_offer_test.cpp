/*
 * Drives TalentOffer with scripted keys from the fixture's io and reads the screen through
 * on_read, which runs each time a key is read, so the offer's rows are captured while it waits.
 * The tests cover the layout and colour, and that only lower-case y and n answer. They also check
 * that the offer is spread evenly over the talents other than the shield and the current one.
 * Finally, WaveStart must make the offer only after a won boss wave that is not a retry.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "flow/flow.h"
#include "player/player.h"
#include "screen/colors.h"
#include "state/io.h"
#include "state/state.h"
#include "state/talents.h"
#include "support/test_io.h"

namespace flipline {
namespace {

using testing::GameFixture;

// The talent named on the offer row.
int OfferedTalent(const Game& g) {
  // The offer sits on console row 12 from column 20, and 0 is returned when no talent name begins
  // it.
  std::string row = g.scr.RowText(12).substr(20);
  for (int t = Talent::kWarp; t <= Talent::kAntiGravity; ++t) {
    if (row.starts_with(TalentName(*g.texts, t))) return t;
  }
  return 0;
}

TEST(TalentOffer, ShowsTheOfferAndTheCurrentTalentInYellow) {
  GameFixture f;
  Game& g = *f.g;
  g.Ren = Talent::kTripleJump;
  std::string rows[4];
  int offered = 0;
  std::uint8_t attr = 0;
  // This runs while the offer waits for a key, before the screen is cleared and the ground
  // redrawn.
  f.io.on_read = [&] {
    for (int i = 0; i < 4; ++i) rows[i] = g.scr.RowText(10 + 2 * i).substr(20);
    offered = OfferedTalent(g);
    attr = g.scr.At(16, 20).attr;
  };
  f.io.keys = {'n'};
  TalentOffer(g);
  EXPECT_TRUE(rows[0].starts_with("新天赋！"));
  EXPECT_NE(offered, 0);
  EXPECT_NE(offered, Talent::kTripleJump);
  EXPECT_EQ(attr, ColorAttr(ColorCode::kYellow));
  EXPECT_TRUE(rows[2].starts_with("当前天赋：三段跳"));
  EXPECT_TRUE(rows[3].starts_with("换否？（y/n）"));
  // Afterwards: a clear screen with the ground line.
  EXPECT_EQ(g.scr.RowText(20), std::string(60, '='));
  EXPECT_EQ(g.scr.RowText(10), std::string(60, ' '));
  EXPECT_EQ(g.Ren, Talent::kTripleJump);
}

TEST(TalentOffer, YTakesTheOfferedTalent) {
  GameFixture f(3);
  Game& g = *f.g;
  int offered = 0;
  f.io.on_read = [&] { offered = OfferedTalent(g); };
  f.io.keys = {'y'};
  TalentOffer(g);
  EXPECT_GE(offered, 2);
  EXPECT_EQ(g.Ren, offered);
}

TEST(TalentOffer, OnlyLowerCaseYAndNAnswer) {
  GameFixture f;
  Game& g = *f.g;
  // Every key before 'n' is ignored, so the talent stays the shield and the final 'y' is never
  // read.
  f.io.keys = {'Y', kKeyUp, ' ', 'N', kKeyLeft, 'x', 'n', 'y'};
  TalentOffer(g);
  EXPECT_EQ(g.Ren, Talent::kShield);
  EXPECT_EQ(f.io.keys.size(), 1u);  // the 'y' after the answer stays unread
}

TEST(TalentOffer, EachOtherTalentEquallyLikely) {
  for (int ren = Talent::kShield; ren <= Talent::kAntiGravity; ++ren) {
    std::array<int, 6> offers{};
    const int kRuns = 3000;
    GameFixture f;
    f.io.on_read = [&] { ++offers[OfferedTalent(*f.g)]; };
    for (int seed = 0; seed < kRuns; ++seed) {
      // The seeds differ per run and per current talent. With 3000 runs over 4 other talents the
      // expectation is 750 each, allowed off by 93; over 3 it is 1000, allowed off by 125.
      f.g->rng = static_cast<std::uint32_t>(seed * 7919 + ren);
      f.g->Ren = ren;
      f.io.keys = {'n'};
      TalentOffer(*f.g);
    }
    EXPECT_EQ(offers[0], 0);                // every offer names a talent
    EXPECT_EQ(offers[Talent::kShield], 0);  // never offered
    EXPECT_EQ(offers[ren == Talent::kShield ? 0 : ren], 0) << "the current talent " << ren;
    int others = ren == Talent::kShield ? 4 : 3;
    for (int t = Talent::kWarp; t <= Talent::kAntiGravity; ++t) {
      if (t == ren) continue;
      EXPECT_NEAR(offers[t], kRuns / others, kRuns / others / 8) << "talent " << t << " with " << ren;
    }
  }
}

TEST(TalentOffer, ComesAfterAWonBossWaveButNotOnARetry) {
  GameFixture f;
  Game& g = *f.g;
  g.Win = 2;
  // D = 1 marks a retry, so no key is read; with D = 0 the 'y' is read and the talent changes.
  g.D = 1;
  f.io.keys = {'y'};
  WaveStart(g);
  EXPECT_EQ(f.io.keys.size(), 1u);
  EXPECT_EQ(g.Ren, Talent::kShield);
  g.D = 0;
  WaveStart(g);
  EXPECT_TRUE(f.io.keys.empty());
  EXPECT_NE(g.Ren, Talent::kShield);
}

TEST(TalentOffer, PressesWaitingFromTheLastWaveAreReadFirst) {
  // A game that wins its boss wave with presses still waiting: they are read
  // by the offer before the answer the player gives.
  GameFixture f;
  Game& g = *f.g;
  g.Win = 1;
  g.Boss = 3;
  g.Bblo = 0;
  f.io.keys = {'x', kKeyDown, 'y'};
  // Winning boss 3's wave with Bblo at 0 moves Win to 2. The offer then reads the waiting keys in
  // order until the 'y' accepts.
  EndWave(g);
  EXPECT_EQ(g.Win, 2);
  WaveStart(g);
  EXPECT_TRUE(f.io.keys.empty());
  EXPECT_NE(g.Ren, Talent::kShield);
}

}  // namespace
}  // namespace flipline

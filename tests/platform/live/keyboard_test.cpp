#include "platform/live/keyboard.h"

#include <gtest/gtest.h>

#include "platform/script/key_script.h"
#include "state/io.h"

namespace flipline {
namespace {

KeyEvent Press(int key) { return {KeyEvent::kPress, key}; }
KeyEvent Repeat(int key) { return {KeyEvent::kRepeat, key}; }
KeyEvent Release(int key) { return {KeyEvent::kRelease, key}; }

// Each step feeds some events, then polls; the table gives the arrows seen.
struct Step {
  std::vector<KeyEvent> events;
  unsigned exact;   // arrows at the poll where releases are reported
  unsigned approx;  // arrows at the poll where they are not
};

TEST(Keyboard, AnArrowIsDownWhileHeldOrWhenItArrivedSinceThePreviousPoll) {
  const std::vector<Step> steps = {
      {{}, 0, 0},
      {{Press(kKeyUp)}, kBitUp, kBitUp},
      {{}, kBitUp, 0},                                                 // still held; nothing arrived
      {{Repeat(kKeyUp)}, kBitUp, kBitUp},                              // auto-repeat
      {{Release(kKeyUp)}, 0, 0},                                       // let go
      {{Press(kKeyRight), Release(kKeyRight)}, kBitRight, kBitRight},  // a tap between polls
      {{}, 0, 0},
      {{Press(kKeyLeft), Press(kKeyDown)}, kBitLeft | kBitDown, kBitLeft | kBitDown},
      {{Release(kKeyLeft)}, kBitDown, 0},
      {{Press('x')}, kBitDown, 0},  // a letter is no arrow
  };
  Keyboard exact(true), approx(false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (const KeyEvent& e : steps[i].events) {
      exact.Take(e);
      approx.Take(e);
    }
    EXPECT_EQ(exact.Poll(), steps[i].exact) << "step " << i;
    EXPECT_EQ(approx.Poll(), steps[i].approx) << "step " << i;
  }
}

TEST(Keyboard, QueuesPressesWithArrowsAsCodesAndNotTheRepeatsOfAHeldArrow) {
  Keyboard kb(true);
  for (const KeyEvent& e :
       {Press(kKeyUp), Repeat(kKeyUp), Repeat(kKeyUp), Press(' '), Repeat('x'), Release(kKeyUp), Release('x')}) {
    kb.Take(e);
  }
  std::vector<int> got;
  while (kb.HasPress()) got.push_back(kb.TakePress());
  EXPECT_EQ(got, (std::vector<int>{kKeyUp, ' ', 'x'}));
}

TEST(Keyboard, TheLettersOfTheHandsAreTheArrows) {
  const struct {
    std::vector<int> letters;
    int arrow;
  } cases[] = {
      {{'w', 'W', 'k', 'K'}, kKeyUp},
      {{'a', 'A', 'h', 'H'}, kKeyLeft},
      {{'s', 'S', 'j', 'J'}, kKeyDown},
      {{'d', 'D', 'l', 'L'}, kKeyRight},
  };
  for (const auto& c : cases) {
    for (int letter : c.letters) {
      Keyboard kb(true);
      kb.Take(Press(letter));
      kb.Take(Repeat(letter));
      EXPECT_EQ(kb.Poll(), BitOf(static_cast<Arrow>(ArrowSet::IndexOf(c.arrow)))) << char(letter);
      EXPECT_EQ(kb.Poll(), BitOf(static_cast<Arrow>(ArrowSet::IndexOf(c.arrow)))) << char(letter) << " held";
      kb.Take(Release(letter));
      EXPECT_EQ(kb.Poll(), 0u) << char(letter) << " let go";
      ASSERT_TRUE(kb.HasPress());
      EXPECT_EQ(kb.TakePress(), c.arrow) << char(letter) << ": read as the arrow";
      EXPECT_FALSE(kb.HasPress()) << char(letter) << ": its repeat is not queued, as an arrow's is not";
    }
  }
  // Where only the arrows' releases come (the kitty protocol), a letter is
  // down while its presses come, as an arrow is without releases.
  Keyboard kitty(true, /*exact_letters=*/false);
  kitty.Take(Press('w'));
  kitty.Take(Press(kKeyLeft));
  EXPECT_EQ(kitty.Poll(), BitOf(Arrow::kUp) | BitOf(Arrow::kLeft));
  EXPECT_EQ(kitty.Poll(), BitOf(Arrow::kLeft)) << "no release of w will come";
  kitty.Take(Press('w'));
  EXPECT_EQ(kitty.Poll(), BitOf(Arrow::kUp) | BitOf(Arrow::kLeft)) << "its repeat, as a press";

  // Other letters stay letters.
  Keyboard kb(true);
  for (int key : {'y', 'n', 'q', 'x'}) kb.Take(Press(key));
  EXPECT_EQ(kb.Poll(), 0u);
  std::vector<int> got;
  while (kb.HasPress()) got.push_back(kb.TakePress());
  EXPECT_EQ(got, (std::vector<int>{'y', 'n', 'q', 'x'}));
}

TEST(Keyboard, ForgetsHeldArrowsAfterASuspend) {
  Keyboard kb(true);
  kb.Take(Press(kKeyDown));
  kb.ForgetHeld();
  EXPECT_EQ(kb.Poll(), 0u);
}

TEST(Keyboard, KeepsTheNewestPressesWhenTheQueueOverflows) {
  Keyboard kb(false);
  for (std::size_t i = 0; i < kMostWaitingPresses + 5; ++i) kb.Take(Press('a' + static_cast<int>(i % 26)));
  EXPECT_EQ(kb.TakePress(), 'a' + 5);
}

// Every front end lets go of everything for its own reason: the console and
// the page when the focus goes (the key-ups go elsewhere), the terminal on a
// suspend. The polls after it, in both modes:
TEST(Keyboard, LettingGoOfEverythingKeepsATapOnlyWhenTheFocusWent) {
  const struct {
    const char* name;
    std::vector<KeyEvent> before;  // then a poll
    std::vector<KeyEvent> after;   // then the let-go, then two polls
    LetGo why;
    unsigned exact[2];
    unsigned approx[2];
  } cases[] = {
      {"held across a poll, focus lost", {Press(kKeyLeft)}, {}, LetGo::kFocusLost, {0, 0}, {0, 0}},
      {"held across a poll, suspended", {Press(kKeyLeft)}, {}, LetGo::kSuspended, {0, 0}, {0, 0}},
      {"pressed since the poll, focus lost",
       {},
       {Press(kKeyUp), Press(kKeyDown)},
       LetGo::kFocusLost,
       {kBitUp | kBitDown, 0},
       {kBitUp | kBitDown, 0}},
      {"pressed since the poll, suspended", {}, {Press(kKeyUp)}, LetGo::kSuspended, {0, 0}, {0, 0}},
      {"repeating, focus lost",
       {Press(kKeyRight)},
       {Repeat(kKeyRight)},
       LetGo::kFocusLost,
       {kBitRight, 0},
       {kBitRight, 0}},
  };
  for (const auto& c : cases) {
    Keyboard exact(true), approx(false);
    for (Keyboard* kb : {&exact, &approx}) {
      for (const KeyEvent& e : c.before) kb->Take(e);
      kb->Poll();
      for (const KeyEvent& e : c.after) kb->Take(e);
      kb->LetGoOfAll(c.why);
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(exact.Poll(), c.exact[i]) << c.name << ", poll " << i;
      EXPECT_EQ(approx.Poll(), c.approx[i]) << c.name << ", poll " << i;
    }
  }
}

TEST(Keyboard, LettingGoOfEverythingKeepsThePressesWaiting) {
  for (LetGo why : {LetGo::kFocusLost, LetGo::kSuspended}) {
    Keyboard kb(true);
    kb.Take(Press(kKeyLeft));
    kb.Take(Press('x'));
    kb.LetGoOfAll(why);
    // Pressed again after the let-go: a new hold, seen at the next polls.
    kb.Take(Press(kKeyLeft));
    EXPECT_EQ(kb.Poll(), kBitLeft);
    EXPECT_EQ(kb.Poll(), kBitLeft);
    std::vector<int> got;
    while (kb.HasPress()) got.push_back(kb.TakePress());
    EXPECT_EQ(got, (std::vector<int>{kKeyLeft, 'x', kKeyLeft}));
  }
}

TEST(ArrowSet, HoldsTheArrowsOnlyAndReleasesThemInArrowBitsOrder) {
  ArrowSet set;
  const int keys[] = {kKeyDown, 'a', kKeyLeft, kKeyEscape};
  for (int key : keys) set.Set(key, true);
  EXPECT_EQ(set.Bits(), static_cast<unsigned>(kBitLeft | kBitDown));
  EXPECT_TRUE(set.Has(kKeyDown));
  EXPECT_FALSE(set.Has('a'));
  std::vector<KeyEvent> releases;
  set.Clear(releases);
  EXPECT_EQ(releases, (std::vector<KeyEvent>{Release(kKeyLeft), Release(kKeyDown)}));
  EXPECT_EQ(set.Bits(), 0u);
  releases.clear();
  set.Clear(releases);
  EXPECT_TRUE(releases.empty());
}

}  // namespace
}  // namespace flipline

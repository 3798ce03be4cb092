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

}  // namespace
}  // namespace flipline

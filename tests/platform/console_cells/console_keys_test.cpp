/*
 * Checks how ConsoleKeys turns console key records into the KeyEvent stream the game reads. Each
 * Take call adds zero or more events for one record, and ConsoleKeys remembers which keys are
 * down, so a second key-down without a key-up between them becomes a repeat. FocusLost adds
 * releases for what is still held. The last test feeds both streams into a Keyboard and checks
 * that the result matches the Keyboard's own LetGoOfAll.
 */
#include "platform/console_cells/console_keys.h"

#include <gtest/gtest.h>

#include "platform/live/keyboard.h"
#include "platform/script/key_script.h"
#include "state/io.h"

namespace flipline {
namespace {

// The braces fill the record as key down, repeat count, virtual key code, character and
// control-key state. A repeat count of 3 is one record standing for three presses, and it must
// come out as one press and two repeats.
ConsoleKeyRecord Down(std::uint16_t code, char16_t ch = 0, std::uint32_t control = 0, std::uint16_t repeat = 1) {
  return {true, repeat, code, ch, control};
}
// A key-up always carries a repeat count of 1 and no control keys.
ConsoleKeyRecord Up(std::uint16_t code, char16_t ch = 0) { return {false, 1, code, ch, 0}; }

KeyEvent Press(int key) { return {KeyEvent::kPress, key}; }
KeyEvent Repeat(int key) { return {KeyEvent::kRepeat, key}; }
KeyEvent Release(int key) { return {KeyEvent::kRelease, key}; }
const KeyEvent kInterrupt{KeyEvent::kInterrupt};

struct KeyCase {
  const char* name;
  std::vector<ConsoleKeyRecord> records;
  std::vector<KeyEvent> events;
};

// In these cases a letter's release is named by the character on its key-up record, so Shift let
// go first turns a 'W' press into a 'w' release. A record with neither a character nor an arrow
// key (0x10, 0x71, or a non-ASCII 'é') adds nothing. Ctrl-C, given either as character 3 or as the
// C key with a Ctrl flag, and Ctrl-Break both interrupt, but Ctrl with Right Alt (AltGr) types the
// character.
TEST(ConsoleKeys, TurnsKeyRecordsIntoPressesRepeatsAndReleases) {
  const std::vector<KeyCase> cases = {
      {"an arrow held and let go",
       {Down(vk::kLeft), Down(vk::kLeft), Down(vk::kLeft), Up(vk::kLeft)},
       {Press(kKeyLeft), Repeat(kKeyLeft), Repeat(kKeyLeft), Release(kKeyLeft)}},
      {"pressed again after its release",
       {Down(vk::kUp), Up(vk::kUp), Down(vk::kUp)},
       {Press(kKeyUp), Release(kKeyUp), Press(kKeyUp)}},
      {"two arrows at once",
       {Down(vk::kRight), Down(vk::kDown), Up(vk::kRight), Down(vk::kDown)},
       {Press(kKeyRight), Press(kKeyDown), Release(kKeyRight), Repeat(kKeyDown)}},
      {"presses folded into one record",
       {Down(vk::kDown, 0, 0, 3)},
       {Press(kKeyDown), Repeat(kKeyDown), Repeat(kKeyDown)}},
      {"letters and space",
       {Down('Y', u'y'), Up('Y', u'y'), Down(' ', u' '), Down(' ', u' '), Up(' ')},
       {Press('y'), Release('y'), Press(' '), Repeat(' ')}},
      {"a letter held, with Shift let go before it: its key's release",
       {Down('W', u'W'), Down('W', u'w'), Up('W', u'w')},
       {Press('W'), Repeat('w'), Release('w')}},
      {"escape", {Down(vk::kEscape, 0x1B)}, {Press(kKeyEscape)}},
      {"enter, tab, backspace",
       {Down(0x0D, u'\r'), Down(0x09, u'\t'), Down(0x08, u'\b')},
       {Press('\r'), Press('\t'), Press('\b')}},
      {"F1 for the help", {Down(vk::kF1), Up(vk::kF1)}, {Press(kKeyF1)}},
      {"ctrl-c as its character", {Down(vk::kC, 3, kLeftCtrlPressed)}, {kInterrupt}},
      {"ctrl-c by its key", {Down(vk::kC, 0, kRightCtrlPressed)}, {kInterrupt}},
      {"ctrl-break", {Down(vk::kCancel, 0, kLeftCtrlPressed)}, {kInterrupt}},
      {"altgr types, does not interrupt", {Down(vk::kC, u'c', kLeftCtrlPressed | kRightAltPressed)}, {Press('c')}},
      {"no character, no arrow", {Down(0x10), Down(0x71), Up(0x71), Down('E', u'é')}, {}},
  };
  for (const KeyCase& c : cases) {
    // A fresh ConsoleKeys per case, so no key held in one case is still down in the next.
    ConsoleKeys keys;
    std::vector<KeyEvent> got;
    for (const ConsoleKeyRecord& r : c.records) keys.Take(r, got);
    EXPECT_EQ(got, c.events) << c.name;
  }
}

TEST(ConsoleKeys, LosingTheFocusReleasesEveryHeldArrow) {
  ConsoleKeys keys;
  std::vector<KeyEvent> got;
  keys.Take(Down(vk::kLeft), got);
  keys.Take(Down(vk::kUp), got);
  keys.Take(Up(vk::kUp), got);
  // Only Left is still held here, because Up was released, so only Left should be released.
  got.clear();
  keys.FocusLost(got);
  EXPECT_EQ(got, (std::vector<KeyEvent>{Release(kKeyLeft)}));
  // Back in focus, the arrow's next key-down is a new press.
  got.clear();
  keys.Take(Down(vk::kLeft), got);
  EXPECT_EQ(got, (std::vector<KeyEvent>{Press(kKeyLeft)}));
}

// The releases the console gives when the focus goes are what the one
// keyboard's own let-go does: the same polls either way.
TEST(ConsoleKeys, FocusLostGivesTheKeyboardWhatItsOwnLetGoDoes) {
  // Cases, in order: one arrow held; one held with another pressed and let go; a folded triple
  // press plus an arrow and a letter held; nothing held at all.
  const std::vector<std::vector<ConsoleKeyRecord>> cases = {
      {Down(vk::kLeft)},
      {Down(vk::kLeft), Down(vk::kUp), Up(vk::kUp)},
      {Down(vk::kRight, 0, 0, 3), Down(vk::kDown), Down('Y', u'y')},
      {},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Polling before the focus goes also checks that a poll taken earlier does not change what the
    // two keyboards report afterwards.
    for (bool polled_before : {false, true}) {
      ConsoleKeys keys;
      Keyboard by_releases(true), by_let_go(true);
      std::vector<KeyEvent> events;
      for (const ConsoleKeyRecord& r : cases[i]) keys.Take(r, events);
      for (const KeyEvent& e : events) {
        by_releases.Take(e);
        by_let_go.Take(e);
      }
      if (polled_before) {
        EXPECT_EQ(by_releases.Poll(), by_let_go.Poll()) << "case " << i << ", the poll before";
      }
      events.clear();
      keys.FocusLost(events);
      for (const KeyEvent& e : events) by_releases.Take(e);
      // The keyboard's own let-go is the reference that the console's releases must match.
      by_let_go.LetGoOfAll(LetGo::kFocusLost);
      // Two polls, because a key released since the previous poll can read differently on the
      // first poll than on the next.
      for (int poll = 0; poll < 2; ++poll) {
        EXPECT_EQ(by_releases.Poll(), by_let_go.Poll()) << "case " << i << ", poll " << poll;
      }
    }
  }
}

}  // namespace
}  // namespace flipline

// The pages a live front end draws over the game, in the game's own 60 x 37
// screen and its language: the start page before the first tick, the help
// pages (? or F1), and the question before quitting (q or Esc). They are the
// front end's, not the game's: no key that opens or closes one reaches the
// game or its recording.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/texts.h"

namespace flipline {

class Screen;

// How the player changes the language and the pace where the game started:
// on its command line, or in the page's address.
enum class OptionForm : std::uint8_t { kCommandLine, kPageAddress };

// What the start page says is in force, and how to change it.
struct StartFacts {
  Language language = Language::kZh;
  int speed = 100;  // in percent of the game's own pace
  OptionForm form = OptionForm::kCommandLine;
};

// The talent offer the game shows after a boss: the talent offered and the
// player's, as the game's talent numbers.
struct ShownOffer {
  int offered = 0;
  int current = 0;
};

// The talent offer, where the game's screen shows one (in its language).
std::optional<ShownOffer> TalentOfferOn(const Screen& game, const Texts& texts);

// Each Draw clears s and draws its page; false when one of its texts ran
// past the end of its row (a fault of the page's texts, which the tests
// look for in every page and language).
bool DrawStartPage(Screen& s, const StartFacts& facts);

constexpr int kHelpPages = 5;  // keys, what hurts, what helps, bosses, talents
// Help page `page`, 0 to kHelpPages - 1; at a talent offer the talents page
// puts the two talents of the offer first.
bool DrawHelpPage(Screen& s, Language language, OptionForm form, int page, const std::optional<ShownOffer>& offer);
// The page to open the help at: the talents at an offer, else the keys.
int FirstHelpPage(const std::optional<ShownOffer>& offer);
// What a key does on a help page: another page to show, or -1 for back to
// the game. Left and right (and the letters that stand for them) turn the
// page, a digit picks one; any other key goes back.
int HelpPageAfter(int page, int key);

// The question "Quit? (y/n)" drawn in a box over s, the game's screen as it
// stands (not cleared).
bool DrawQuitQuestion(Screen& s, Language language);
// Whether a key answers the question with yes.
bool QuitYes(int key);

}  // namespace flipline

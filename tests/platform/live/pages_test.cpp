/*
 * Tests the page drawing of the live front ends on a Screen: the start page, the help pages, the
 * quit question, and finding a talent offer on the game's own screen. Most tests draw into a fresh
 * Screen, flatten it with Text and look for expected pieces in both languages and both option
 * forms. OfferLook is an Io that lets TalentOffer run with no terminal: when the game waits for
 * the answer, it reads the offer off the game's screen and then declines. HelpPageAfter and
 * QuitYes are checked as plain mappings from keys to results.
 */
#include "platform/live/pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/game_content.h"
#include "platform/live/key_event.h"
#include "player/player.h"
#include "screen/screen.h"
#include "state/io.h"
#include "state/state.h"
#include "state/talents.h"

namespace flipline {
namespace {

// Joins all rows with newlines, so a piece is found on any row. A piece split across two rows
// would not match.
std::string Text(const Screen& s) {
  std::string all;
  for (int row = 0; row < kScreenRows; ++row) all += s.RowText(row) + "\n";
  return all;
}

TEST(Pages, EveryPageFitsItsRowsInBothLanguagesAndBothForms) {
  const std::optional<ShownOffer> offers[] = {std::nullopt, ShownOffer{Talent::kAntiGravity, Talent::kShield}};
  for (Language language : {Language::kZh, Language::kEn}) {
    for (OptionForm form : {OptionForm::kCommandLine, OptionForm::kPageAddress}) {
      const char* what = language == Language::kEn ? "en" : "zh";
      Screen s;
      EXPECT_TRUE(DrawStartPage(s, {language, 100, form})) << what << " start page";
      for (const auto& offer : offers) {
        for (int page = 0; page < kHelpPages; ++page) {
          EXPECT_TRUE(DrawHelpPage(s, language, form, page, offer)) << what << " help page " << page;
          // The footer on row 36 names the digits 1-5, the same keys with which HelpPageAfter
          // picks a page.
          EXPECT_NE(s.RowText(36).find("1-5"), std::string::npos) << what << " help page " << page << ": its footer";
        }
      }
      EXPECT_TRUE(DrawQuitQuestion(s, language)) << what;
    }
  }
}

TEST(Pages, TheStartPageSaysTheLanguageAndThePaceAndHowToChangeThem) {
  struct Case {
    StartFacts facts;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {{Language::kEn, 100, OptionForm::kCommandLine},
       {"F L I P L I N E", "Language: English", "--lang zh", "Pace: 100%", "--speed 50", "Press a key to start",
        "q or Esc: quit", "Ctrl-C"}},
      {{Language::kEn, 40, OptionForm::kPageAddress},
       {"Language: English", "?lang=zh", "Pace: 40%", "?speed=50", "Press a key to start"}},
      {{Language::kZh, 100, OptionForm::kCommandLine},
       {"F L I P L I N E", "语言：中文", "--lang en", "速度：100%", "按任意键开始"}},
  };
  for (const Case& c : cases) {
    Screen s;
    DrawStartPage(s, c.facts);
    std::string text = Text(s);
    for (const std::string& piece : c.says) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    // The page-address form must offer the "?lang="/"?speed=" spellings only, with no "--" options
    // and no Ctrl-C.
    if (c.facts.form == OptionForm::kPageAddress) {
      EXPECT_EQ(text.find("--"), std::string::npos) << "no option the page has no place for\n" << text;
      EXPECT_EQ(text.find("Ctrl-C"), std::string::npos) << text;
    }
  }
}

// An Io that looks at the talent offer the game draws while it waits for
// the answer, then declines.
class OfferLook : public Io {
 public:
  OfferLook(const Game& g, const Texts& texts) : g_(g), texts_(texts) {}
  bool KeyDown(Arrow) override { return false; }
  bool KeyWaiting() override { return false; }
  // ReadKey is where the game waits for the answer, so the offer is still drawn on g_.scr at that
  // moment. Answering 'n' declines it.
  int ReadKey() override {
    seen = TalentOfferOn(g_.scr, texts_);
    return 'n';
  }
  // Sleep does nothing, so the offer runs without real delays.
  void Sleep(int) override {}
  std::optional<ShownOffer> seen;

 private:
  const Game& g_;
  const Texts& texts_;
};

TEST(Pages, FindsTheTalentOfferTheGameShowsInEitherLanguage) {
  for (Language language : {Language::kZh, Language::kEn}) {
    for (int current : {static_cast<int>(Talent::kShield), static_cast<int>(Talent::kHover)}) {
      for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        auto g = NewGame(seed, nullptr, GameContent());
        g->texts = &TextsIn(language);
        // Ren is set to the current talent. The seen offer must report it as current, offer a
        // different talent, and stay within kWarp..kAntiGravity.
        g->Ren = current;
        OfferLook look(*g, *g->texts);
        g->io = &look;
        TalentOffer(*g);
        ASSERT_TRUE(look.seen.has_value()) << seed;
        EXPECT_EQ(look.seen->current, current) << seed;
        EXPECT_NE(look.seen->offered, current) << seed;
        EXPECT_GE(look.seen->offered, static_cast<int>(Talent::kWarp)) << seed;
        EXPECT_LE(look.seen->offered, static_cast<int>(Talent::kAntiGravity)) << seed;
        // After the answer the screen is the game's again.
        EXPECT_FALSE(TalentOfferOn(g->scr, *g->texts).has_value()) << seed;
      }
    }
  }
  // The help at an offer opens on the talents, the offer first.
  Screen s;
  ShownOffer offer{Talent::kWarp, Talent::kShield};
  // FirstHelpPage picks the talents page when there is an offer, and page 0 when there is none.
  DrawHelpPage(s, Language::kEn, OptionForm::kCommandLine, FirstHelpPage(offer), offer);
  std::string text = Text(s);
  EXPECT_NE(text.find("The offer:"), std::string::npos) << text;
  EXPECT_LT(text.find("Warp"), text.find("Shield")) << text;
  EXPECT_EQ(FirstHelpPage(std::nullopt), 0);
}

TEST(Pages, ArrowsTurnTheHelpPagesDigitsPickOneAnyOtherKeyGoesBack) {
  struct Case {
    int page;
    int key;
    int next;
  };
  const Case cases[] = {
      {0, kKeyRight, 1},   {0, kKeyDown, 1},
      {0, 'd', 1},         {0, 'l', 1},
      {2, kKeyLeft, 1},    {2, kKeyUp, 1},
      {2, 'a', 1},         {2, 'h', 1},
      {0, kKeyLeft, 0},    {kHelpPages - 1, kKeyRight, kHelpPages - 1},
      {0, '5', 4},         {3, '1', 0},
      {0, '6', -1},        {0, '0', -1},
      {1, 'x', -1},        {1, ' ', -1},
      {1, kKeyEscape, -1}, {1, 'q', -1},
      {1, '?', -1},        {1, kKeyF1, -1},
  };
  // Arrows and the hand letters turn one page, clamped at both ends: page 0 with Left stays 0.
  // Digits 1-5 jump to page digit-1, and -1 (leave help) is returned for 0, 6 and every other key.
  for (const Case& c : cases) EXPECT_EQ(HelpPageAfter(c.page, c.key), c.next) << c.page << " " << c.key;
}

TEST(Pages, OnlyYesQuits) {
  // Only y and Y quit; every other key, Escape and Enter included, keeps the game.
  for (int key : {int{'y'}, int{'Y'}}) EXPECT_TRUE(QuitYes(key)) << key;
  for (int key : {int{'n'}, int{'N'}, int{'q'}, kKeyEscape, int{'\r'}, int{' '}}) EXPECT_FALSE(QuitYes(key)) << key;
}

}  // namespace
}  // namespace flipline

/*
 * Draws the pages shown over the game onto a Screen: the start page, five help pages and the
 * question before quitting. Each text is held in English and Chinese and picked by the Language.
 * All drawing goes through a PageWriter, which writes every text at its row and column and notes
 * whether any ran past the row's end; each Draw function returns that as whether the page fits.
 * TalentOfferOn reads a talent offer back out of the game's screen text, so the last help page can
 * describe it. HelpPageAfter and FirstHelpPage give the help's page turning by key.
 */
#include "platform/live/pages.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/live/key_event.h"
#include "platform/live/keyboard.h"
#include "player/player.h"
#include "screen/colors.h"
#include "screen/screen.h"
#include "state/io.h"
#include "state/talents.h"

namespace flipline {

namespace {

// The attributes of the pages' own texts.
constexpr std::uint8_t kTitle = 0x0E;    // yellow
constexpr std::uint8_t kHeading = 0x0B;  // cyan
constexpr std::uint8_t kText = 0x07;     // grey
constexpr std::uint8_t kKey = 0x0F;      // white
constexpr std::uint8_t kDim = 0x08;      // dark grey

// Narrows ColorAttr's result to the byte the Screen's attributes take.
std::uint8_t Colour(int code) { return static_cast<std::uint8_t>(ColorAttr(code)); }

// One text in each language.
struct Words {
  std::string_view en;
  std::string_view zh;
  // Any language other than kEn gets the Chinese text.
  std::string_view In(Language l) const { return l == Language::kEn ? en : zh; }
};

// A piece of a glyph sample, in its colour.
struct Piece {
  std::string_view text;
  std::uint8_t attr;
};

// Writes a page's texts, each where it belongs, and remembers whether one
// ran past the end of its row.
class PageWriter {
 public:
  PageWriter(Screen& s, Language language) : s_(s), language_(language) {}

  void Clear() {
    s_.SetAttr(kText);
    s_.Clear();
  }
  // Writes text at (row, col); returns the column after it.
  int At(int row, int col, std::uint8_t attr, std::string_view text) {
    // fits_ only ever turns false; the text is still written, so an overlong row shows clipped or
    // wrapped however the Screen handles it, and the Draw functions report false.
    if (TextWidth(text) + col > kScreenCols) fits_ = false;
    s_.MoveCursor(row, col);
    s_.SetAttr(attr);
    s_.Write(text);
    // Returning the column after the text lets Pieces and HelpFrame chain texts along one row.
    return col + TextWidth(text);
  }
  int At(int row, int col, std::uint8_t attr, const Words& w) { return At(row, col, attr, w.In(language_)); }
  void Pieces(int row, int col, const std::vector<Piece>& pieces) {
    // Each piece starts where the one before ended, so a glyph built of several colours stays
    // contiguous.
    for (const Piece& p : pieces) col = At(row, col, p.attr, p.text);
  }
  // Lines of text from `row` down, each at col; returns the row after them.
  int Lines(int row, int col, std::uint8_t attr, const std::vector<Words>& lines) {
    for (const Words& w : lines) At(row++, col, attr, w);
    return row;
  }

  Language language() const { return language_; }
  std::string_view In(const Words& w) const { return w.In(language_); }
  bool fits() const { return fits_; }

 private:
  Screen& s_;
  Language language_;
  bool fits_ = true;
};

// The keys, as the start page and the first help page list them, from row.
int KeyList(PageWriter& w, int row, OptionForm form) {
  struct KeyLine {
    std::string_view keys;
    Words what;
  };
  // An entry with empty keys continues the description of the entry above it on its own row.
  static const KeyLine kKeys[] = {
      {"↑  w  k", {"jump; again in the air: the next stage", "跳跃；空中再按：下一段"}},
      {"", {"under the line: back on top", "在线下：翻回线上"}},
      {"↓  s  j", {"flip under the ground line", "翻到地线下方"}},
      {"← → a d h l", {"nudge left, right (back when let go)", "些微移动（松手即返回）"}},
      {"space", {"pause; any key goes on", "暂停，任意键继续"}},
      {"y  n", {"take or keep a new talent after a boss", "BOSS 后：换或不换新天赋"}},
      {"?  F1", {"help: what hurts, what helps, bosses", "帮助：伤害、道具、BOSS、天赋"}},
      {"q  Esc", {"quit (asks first)", "退出（先询问）"}},
  };
  for (const KeyLine& k : kKeys) {
    w.At(row, 3, kKey, k.keys);
    w.At(row++, 18, kText, k.what);
  }
  // Ctrl-C is listed only where options are given on a command line, so the list is one row longer
  // there.
  if (form == OptionForm::kCommandLine) {
    w.At(row, 3, kKey, "Ctrl-C");
    w.At(row++, 18, kText, Words{"quit at once", "立即退出"});
  }
  return row;
}

void Centered(PageWriter& w, int row, std::uint8_t attr, std::string_view text) {
  // Integer halving: when the leftover width is odd, the extra column goes to the right.
  w.At(row, (kScreenCols - TextWidth(text)) / 2, attr, text);
}

// The title row of a help page and its footer.
void HelpFrame(PageWriter& w, int page, const Words& name) {
  // The page number is shown from 1: page index 0 reads "1/" followed by kHelpPages.
  std::string title = std::string(w.In({"flipline help", "flipline 帮助"})) + "  " + std::to_string(page + 1) + "/" +
                      std::to_string(kHelpPages) + "  ";
  int col = w.At(0, 1, kTitle, title);
  w.At(0, col, kHeading, name);
  w.At(36, 1, kDim,
       Words{"← → pages   1-5 a page   other keys: back to the game", "← → 翻页   1-5 选页   其他键：回到游戏"});
}

void KeysPage(PageWriter& w, OptionForm form) {
  HelpFrame(w, 0, {"Keys", "按键"});
  // KeyList from row 3 writes eight rows, or nine with Ctrl-C, so the game section starts at row
  // 13 or 14.
  int row = KeyList(w, 3, form) + 2;
  w.At(row, 1, kHeading, Words{"The game", "游戏"});
  w.Lines(row + 2, 3, kText,
          {
              {"Seven waves: monsters in waves 1, 3, 5 and 7, a boss", "共七波：第 1、3、5、7 波是怪物，"},
              {"in waves 2, 4 and 6. Survive wave 7 and you win.", "第 2、4、6 波是 BOSS。撑过第 7 波即胜利。"},
              {"At 0 HP the wave starts again: you keep your level,", "血量为 0 时本波重来：级别、经验、天赋"},
              {"XP, talent and power-ups; the deaths are counted.", "和特殊效果都保留；死亡次数会记下。"},
              {"XP comes by itself, from gems, boxes and what you", "经验会自己增长，宝石、道具和撞碎的东西"},
              {"smash; 300 XP give a level (more HP, more harm).", "也给经验；满 300 升一级。"},
              {"Row 1: HP and deaths. Row 2: level and XP.", "第 1 行：血量和死亡次数。第 2 行：级别和经验。"},
          });
}

struct Danger {
  std::vector<Piece> glyph;
  Words what;
  // A cost of 0 is drawn as "-" rather than a number.
  int cost;  // 0: harmless itself
};

void HurtsPage(PageWriter& w) {
  HelpFrame(w, 1, {"What hurts", "伤害"});
  w.At(2, 3, kText, Words{"A touch costs the hit points on the right.", "碰到会掉右边那么多血。"});
  const std::vector<Danger> dangers = {
      {{{"●", Colour(ColorCode::kDarkGrey)}, {" ", kText}, {"●", Colour(ColorCode::kRed)}},
       {"charger: halts, turns red, charges", "冲锋怪：停下、变红、冲过来"},
       15},
      {{{"←┼ →", Colour(ColorCode::kYellow)}}, {"spinner: spins as it crosses", "旋转怪：边转边穿过"}, 20},
      {{{"◎", Colour(ColorCode::kRed)}}, {"turret: harmless, fires a beam", "炮台：本身无害，会发射光束"}, 0},
      {{{"═══", Colour(ColorCode::kBlue)}}, {"beam: also pushes you left", "光束：还会把你推向左边"}, 25},
      {{{"﹝○﹞", Colour(ColorCode::kCyan)}}, {"floater: a monster, not an item!", "浮游怪：是怪物，不是道具！"}, 15},
      {{{"﹝○﹞", Colour(ColorCode::kYellow)}},
       {"homing shot (boss 1): follows you", "追踪弹（BOSS 1）：会跟着你"},
       10},
      {{{"﹝○﹞", Colour(ColorCode::kRed)}}, {"splitting shot: bursts into four", "分裂弹：会裂成四个"}, 15},
      {{{"▃", Colour(ColorCode::kWhite)}, {" ", kText}, {"▍", Colour(ColorCode::kCyan)}},
       {"bombs (boss 2): bounce on the floor", "炸弹（BOSS 2）：在地上弹跳"},
       15},
      {{{"●", Colour(ColorCode::kGreen)}}, {"shot (boss 3)", "子弹（BOSS 3）"}, 10},
      {{{"●*", Colour(ColorCode::kCyan)}}, {"frost shot: slow motion, 100 ticks", "冰冻弹：减速 100 刻"}, 15},
      {{{"●", Colour(ColorCode::kRed)}}, {"heavy shot", "重弹"}, 20},
      {{{"●<", Colour(ColorCode::kYellow)}}, {"seeking shot: turns to your row", "寻踪弹：转向你所在的行"}, 10},
      {{{"●X", Colour(ColorCode::kMagenta)}},
       {"poison: no healing, -1 HP / 10 ticks", "毒弹：不回血，每 10 刻掉 1 血"},
       5},
      {{{"██", Colour(ColorCode::kYellow)}},
       {"taunt banner (boss 3): jump or flip", "嘲讽横幅（BOSS 3）：跳过或翻下"},
       25},
      {{{"███", kText}}, {"a boss's strike: beam, cross, line", "BOSS 的打击：光束、十字、直线"}, 20},
  };
  int row = 4;
  for (const Danger& d : dangers) {
    w.Pieces(row, 3, d.glyph);
    w.At(row, 14, kText, d.what);
    std::string cost = d.cost > 0 ? std::to_string(d.cost) : "-";
    // Costs are right-aligned to end before column 57: "15" starts at 55 and "-" at 56.
    w.At(row, 57 - static_cast<int>(cost.size()), kKey, cost);
    row += 2;
  }
  w.Lines(row, 3, kText,
          {
              {"After a hit nothing hurts for 6 ticks (Shield: 20).", "受伤后 6 刻内无伤（小无敌：20 刻）。"},
              {"Wind or thunder on: you smash what you touch (+2 XP).", "风或雷生效时：碰到的都被撞碎（经验 +2）。"},
          });
}

// label is a Text key looked up in the language's texts, so the box is drawn as the game itself
// draws it.
struct Help {
  Text label;
  int colour;
  Words what;
  Words more;
};

void HelpsPage(PageWriter& w, const Texts& texts) {
  HelpFrame(w, 2, {"What helps", "道具"});
  w.At(2, 3, kText,
       Words{"Boxes come in from the right, blinking. Touch one.", "道具从右边飘来，一闪一闪，碰到就拿到。"});
  const std::vector<Help> helps = {
      {Text::kBloodItem, ColorCode::kGreen, {"20 HP; ends poison and slow motion", "血量 +20；解除中毒和减速"}, {}},
      {Text::kExpItem, ColorCode::kDarkCyan, {"20 XP", "经验 +20"}, {}},
      {Text::kDartItem,
       ColorCode::kMagenta,
       {"5 darts that fly at the boss; 5 XP", "5 支飞镖射向 BOSS；经验 +5"},
       {"(boss waves only)", "（只在 BOSS 波出现）"}},
      {Text::kFireItem,
       ColorCode::kRed,
       {"fire, 300 ticks: orbs circle you and", "火，300 刻：火球绕着你转，"},
       {"kill monsters ahead or hurt the boss", "烧死前方怪物或打 BOSS"}},
      {Text::kWaterItem,
       ColorCode::kCyan,
       {"water, 200 ticks: drops kill what they", "水，200 刻：水滴打掉碰到的"},
       {"meet, or hurt the boss", "怪物和子弹，或打 BOSS"}},
      {Text::kWindItem,
       ColorCode::kWhite,
       {"wind, 70 ticks: you smash what you", "风，70 刻：碰到的都被撞碎；"},
       {"touch; a blast clears the screen", "中途一阵风扫清全屏"}},
      {Text::kThunderItem,
       ColorCode::kBlue,
       {"thunder, 200 ticks: you smash what you", "雷，200 刻：碰到的都被撞碎；"},
       {"touch; a strike at its end clears all", "结束时一击扫清全屏"}},
      {Text::kMagnetItem, ColorCode::kYellow, {"magnet, 300 ticks: gems fly to you", "磁，300 刻：宝石都飞向你"}, {}},
  };
  int row = 4;
  for (const Help& h : helps) {
    w.At(row, 3, Colour(h.colour), texts[h.label]);
    w.At(row, 14, kText, h.what);
    // A second line is written only when the English one is given, and it pushes the next item
    // down one more row.
    if (!h.more.en.empty()) w.At(++row, 14, kText, h.more);
    row += 2;
  }
  // Two gem samples side by side with their XP, in the colours the game gives them.
  w.Pieces(row, 3, {{"◆", Colour(ColorCode::kYellow)}, {"2 ", kText}, {"◆", Colour(ColorCode::kGrey)}, {"1", kText}});
  w.At(row, 14, kText, Words{"gems, in runs of five: XP each", "宝石，五个一排：各加经验"});
  w.Lines(row + 2, 3, kText,
          {
              {"Taking a power-up again starts it over; different", "再拿同一种道具会重新计时；"},
              {"ones run side by side.", "不同的道具可以同时生效。"},
          });
}

void BossesPage(PageWriter& w) {
  HelpFrame(w, 3, {"The bosses", "BOSS"});
  std::vector<Words> lines = {
      {"A boss comes in waves 2, 4 and 6, with 500, 1000 and", "第 2、4、6 波各来一个 BOSS，血量 500、"},
      {"1500 HP (its bar on row 4). Only darts, fire orbs,", "1000、1500（第 4 行是它的血条）。只有飞镖、"},
      {"water drops, the wind's blast and the thunder's strike", "火球、水滴、风的冲击和雷的一击能伤它；"},
      {"hurt it; their harm grows with your level. Its body", "你的级别越高伤害越大。BOSS 本体不伤人。"},
      {"hurts nobody.", ""},
  };
  // Lines returns the row after the intro; the + 1 leaves a blank row before the first boss.
  int row = w.Lines(2, 3, kText, lines) + 1;
  struct Boss {
    std::vector<std::string_view> picture;
    std::vector<Words> about;
  };
  const Boss bosses[] = {
      {{" ●●", ")██(", " ……"},
       {
           {"Boss 1 roams. Its colour tells what comes:", "BOSS 1 到处游走，颜色预告攻击："},
           {"cyan floaters, yellow homing shots, dark", "青色：浮游怪；黄色：追踪弹；"},
           {"red splitting shots. A crosshair ︻【】︼", "暗红：分裂弹。准星 ︻【】︼ 锁定"},
           {"locks on you, then a beam: be elsewhere.", "你之后射出光束：赶快离开。"},
       }},
      {{"\\ ●", "◥JJJ>", "◢█◣"},
       {
           {"Boss 2 is artillery. Marks × ＋ blink, then", "BOSS 2 是炮兵。× ＋ 标记闪烁后，"},
           {"their rows and columns fill. ▼ ▲ follow you,", "那些行和列被打满。▼ ▲ 跟着你，"},
           {"stop, and the column fills: move away.", "停下后整列被打：快走开。"},
           {"It also throws bombs at where you stand.", "它还会朝你扔炸弹。"},
       }},
      {{" ●-", "  ┃", "●●●"},
       {
           {"Boss 3 follows your row and fires shots,", "BOSS 3 跟着你的行开火，"},
           {"fans and bursts. Taunting, it sends a", "有散射和连发。嘲讽时放出一条"},
           {"banner racing left: jump over it or flip", "横幅向左冲：跳过去或翻到线下。"},
           {"under the line.", ""},
       }},
  };
  for (const Boss& b : bosses) {
    for (int i = 0; i < static_cast<int>(b.picture.size()); ++i) w.At(row + i, 3, kKey, b.picture[i]);
    for (int i = 0; i < static_cast<int>(b.about.size()); ++i) {
      // Empty lines, such as the Chinese halves left blank where the English needs an extra row,
      // are skipped.
      if (!w.In(b.about[i]).empty()) w.At(row + i, 14, kText, b.about[i]);
    }
    // Each boss takes five rows: up to four text lines and a gap, whatever its picture's height.
    row += 5;
  }
  w.At(row, 3, kText,
       Words{"After a boss a new talent is offered: y takes it.", "打败 BOSS 后会给一个新天赋：y 换上。"});
}

// Any value that is not one of the five talents gets empty texts.
Words TalentWords(int talent) {
  switch (talent) {
    case Talent::kShield: return {"after a hit, 20 safe ticks instead of 6", "受伤后 20 刻无伤（平时 6 刻）"};
    case Talent::kWarp: return {"jumps and flips move you at once", "跳跃和下翻瞬间到位"};
    case Talent::kHover: return {"a third stage that floats 30 ticks", "第三段：在空中悬停 30 刻"};
    case Talent::kTripleJump: return {"a third, strong jump stage", "第三段：有力的一跳"};
    case Talent::kAntiGravity: return {"under the line, down jumps away", "在线下按下：背离地线跳开"};
    default: return {"", ""};
  }
}

// Only spaces are trimmed, from both ends.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

void TalentsPage(PageWriter& w, const Texts& texts, const std::optional<ShownOffer>& offer) {
  HelpFrame(w, 4, {"Talents and levels", "天赋和级别"});
  int row = 2;
  // With an offer shown, the offered talent and the player's own take the top rows, and the rest
  // of the page moves down by six.
  if (offer) {
    w.At(row, 3, kTitle, Words{"The offer:", "现在的选择："});
    w.At(row + 1, 3, kKey, Trimmed(TalentName(texts, offer->offered)));
    w.At(row + 1, 17, kTitle, TalentWords(offer->offered));
    w.At(row + 2, 3, kKey, Trimmed(TalentName(texts, offer->current)));
    w.At(row + 2, 17, kText, TalentWords(offer->current));
    w.At(row + 3, 3, kTitle,
         Words{"y takes the new one, n keeps yours (back in the game)", "回到游戏后：y 换上新的，n 保留你的"});
    row += 6;
  }
  row = w.Lines(row, 3, kText,
                {
                    {"You start with Shield. After each boss one of the", "开始时是小无敌。每打败一个 BOSS，"},
                    {"others is offered; a talent stays through deaths.", "会给另一个天赋；死了也不会丢。"},
                }) +
        1;
  // Walks each int from kShield to kAntiGravity, one row per talent.
  for (int t = Talent::kShield; t <= Talent::kAntiGravity; ++t) {
    w.At(row, 3, kKey, Trimmed(TalentName(texts, t)));
    w.At(row++, 17, kText, TalentWords(t));
  }
  w.Lines(row + 1, 3, kText,
          {
              {"Levels: 300 XP give a level: 5 more HP at most,", "级别：满 300 经验升一级：血量上限 +5，"},
              {"faster healing, and darts, orbs, drops, blasts and", "回血更快，飞镖、火球、水滴、风和雷"},
              {"strikes hurt bosses more.", "打 BOSS 更疼。"},
          });
}

}  // namespace

// Both names must match a talent's trimmed name exactly; otherwise the screen is not taken as
// showing an offer.
std::optional<ShownOffer> TalentOfferOn(const Screen& game, const Texts& texts) {
  // The offer's screen: its heading on row 10, the talent offered on row
  // 12, the player's after its label on row 14, each alone on its row.
  auto text_at = [&](int row) { return std::string(Trimmed(game.RowText(row))); };
  // Compared after trimming both sides, so padding around the heading on screen or in the text
  // does not matter.
  if (text_at(10) != Trimmed(texts[Text::kNewTalent])) return std::nullopt;
  std::string current_line = text_at(14);
  std::string_view label = texts[Text::kCurrentTalent];
  // The row, already trimmed, must begin with the label; the talent's name is whatever follows it.
  if (current_line.compare(0, label.size(), label) != 0) return std::nullopt;
  std::string offered_name = text_at(12);
  std::string current_name(Trimmed(std::string_view(current_line).substr(label.size())));
  ShownOffer offer;
  for (int t = Talent::kShield; t <= Talent::kAntiGravity; ++t) {
    std::string_view name = Trimmed(TalentName(texts, t));
    if (name == offered_name) offer.offered = t;
    if (name == current_name) offer.current = t;
  }
  // A name that matches no talent leaves its field as ShownOffer starts it, and a 0 in either
  // field refuses the offer.
  if (offer.offered == 0 || offer.current == 0) return std::nullopt;
  return offer;
}

bool DrawStartPage(Screen& s, const StartFacts& facts) {
  PageWriter w(s, facts.language);
  w.Clear();
  Centered(w, 2, kTitle, "F L I P L I N E");
  w.Lines(4, 3, kText,
          {
              {"A figure on a ground line dodges monsters, shots and", "小人站在地线上，躲开怪物、子弹"},
              {"three bosses over seven waves. Survive wave 7 to win.", "和三个 BOSS。撑过七波即胜利。"},
          });
  w.At(7, 1, kHeading, Words{"Keys", "按键"});
  // One blank row follows the key list before the language and pace lines.
  int row = KeyList(w, 9, facts.form) + 1;
  // The page address form tells the player to edit the query string instead of passing
  // command-line options.
  const bool address = facts.form == OptionForm::kPageAddress;
  const bool en = facts.language == Language::kEn;
  std::string language = std::string(w.In({"Language: ", "语言："})) + (en ? "English" : "中文");
  std::string change_language = en ? (address ? "(?lang=zh in the address: Chinese)" : "(--lang zh: Chinese)")
                                   : (address ? "（地址加 ?lang=en：英文）" : "（--lang en：英文）");
  w.At(row, 3, kKey, language);
  w.At(row + 1, 5, kText, change_language);
  std::string pace = std::string(w.In({"Pace: ", "速度："})) + std::to_string(facts.speed) + "%";
  std::string_view change_pace =
      address ? w.In({"(?speed=50 in the address: half pace; 10 to 100)", "（地址加 ?speed=50：半速；10 到 100）"})
              : w.In({"(--speed 50: half pace; 10 to 100)", "（--speed 50：半速；10 到 100）"});
  w.At(row + 3, 3, kKey, pace);
  w.At(row + 4, 5, kText, change_pace);
  Centered(w, 31, kTitle, w.In({"Press a key to start", "按任意键开始"}));
  Centered(w, 33, kDim, w.In({"? or F1: help     q or Esc: quit", "? 或 F1：帮助     q 或 Esc：退出"}));
  return w.fits();
}

// Pages 0 to 3 are drawn by their own functions; any other value, including a negative one, draws
// the talents page.
bool DrawHelpPage(Screen& s, Language language, OptionForm form, int page, const std::optional<ShownOffer>& offer) {
  PageWriter w(s, language);
  w.Clear();
  const Texts& texts = TextsIn(language);
  switch (page) {
    case 0: KeysPage(w, form); break;
    case 1: HurtsPage(w); break;
    case 2: HelpsPage(w, texts); break;
    case 3: BossesPage(w); break;
    default: TalentsPage(w, texts, offer); break;
  }
  return w.fits();
}

// With an offer on screen the help opens on its last page, the talents, where the offer is
// described.
int FirstHelpPage(const std::optional<ShownOffer>& offer) { return offer ? kHelpPages - 1 : 0; }

// Returns the page to show next, or -1 to leave the help. The digits choose a page directly, so
// '3' gives index 2. Left and up, and right and down, step one page and stop at the ends. Any
// other key gives -1.
int HelpPageAfter(int page, int key) {
  if (key >= '1' && key < '1' + kHelpPages) return key - '1';
  switch (ArrowOfLetter(key)) {
    case kKeyLeft:
    case kKeyUp: return page > 0 ? page - 1 : page;
    case kKeyRight:
    case kKeyDown: return page + 1 < kHelpPages ? page + 1 : page;
    default: return -1;
  }
}

// Draws a box over whatever the Screen already holds, without clearing it. The box is the
// question's width plus 8, with the question four columns in, on rows 15 to 19; a question 11
// cells wide gives a box 19 wide at column (kScreenCols - 19) / 2.
bool DrawQuitQuestion(Screen& s, Language language) {
  PageWriter w(s, language);
  std::string_view question = w.In({"Quit? (y/n)", "退出？（y/n）"});
  const int width = TextWidth(question) + 8;
  const int col = (kScreenCols - width) / 2;
  const std::string edge = "+" + std::string(static_cast<std::size_t>(width - 2), '-') + "+";
  const std::string blank = "|" + std::string(static_cast<std::size_t>(width - 2), ' ') + "|";
  w.At(15, col, kTitle, edge);
  w.At(16, col, kTitle, blank);
  w.At(17, col, kTitle, blank);
  w.At(17, col + 4, kKey, question);
  w.At(18, col, kTitle, blank);
  w.At(19, col, kTitle, edge);
  return w.fits();
}

// Only y or Y confirms; every other key counts as no.
bool QuitYes(int key) { return key == 'y' || key == 'Y'; }

}  // namespace flipline

// --lang en changes the texts and nothing else. A Chinese and an English game
// play the same recording in step: at every moment a terminal would show
// (each sleep, each wait for a key, each tick's end) both hold the same state,
// and their screens differ only in cells that both games last wrote with one
// of their texts. The English screen never shows a glyph that only the
// Chinese texts use.
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flow/flow.h"
#include "flow/game_content.h"
#include "monsters/monster_rules.h"
#include "platform/game_setup.h"
#include "platform/headless/headless_io.h"
#include "platform/script/command_line.h"
#include "platform/script/key_script.h"
#include "state/fields.h"
#include "state/state.h"

namespace flipline {
namespace {

constexpr int kCells = kScreenRows * kScreenCols;

// Which cells of a screen one of the game's texts wrote last, and which texts
// were written at all. Told of each write before it lands, it lays the text
// out the way the Screen does.
class TextCells : public ScreenObserver {
 public:
  TextCells(const Screen& screen, const Texts& texts) : screen_(screen) {
    for (std::string_view t : texts.text) texts_.insert(t);
    for (int kind = 100; kind <= 599; ++kind) letters_.insert(BannerGlyph(texts, kind));
  }

  bool At(int row, int col) const { return text_[row * kScreenCols + col]; }
  const std::set<std::string_view>& Written() const { return written_; }
  bool WroteALetter() const { return wrote_letter_; }

  void OnWrite(std::string_view utf8) override {
    bool text = texts_.contains(utf8);
    bool letter = !text && letters_.contains(utf8);
    if (text) written_.insert(*texts_.find(utf8));
    wrote_letter_ = wrote_letter_ || letter;
    int i = screen_.CursorRow() * kScreenCols + screen_.CursorCol();
    for (std::string_view rest = utf8; !rest.empty() && i < kCells;) {
      int width = GlyphWidth(NextCodePoint(rest));
      // A wide glyph that would start in the last column blanks it and goes
      // whole to the next line.
      if (width == 2 && i % kScreenCols == kScreenCols - 1) text_[i++] = text || letter;
      for (int k = 0; k < width && i < kCells; ++k) text_[i++] = text || letter;
    }
  }
  void OnClear() override { text_.fill(false); }
  void OnMove(int, int) override {}
  void OnAttr(std::uint8_t) override {}
  void OnRecolor() override {}

 private:
  const Screen& screen_;
  std::set<std::string_view> texts_;
  std::set<std::string_view> letters_;
  std::array<bool, kCells> text_{};
  std::set<std::string_view> written_;
  bool wrote_letter_ = false;
};

// A headless Io that stops at every moment a terminal would show the screen.
class SteppedIo : public HeadlessIo {
 public:
  SteppedIo(KeyScript script, long tick_limit) : HeadlessIo(std::move(script), tick_limit) {}

  int ReadKey() override {
    at("a wait for a key");
    return HeadlessIo::ReadKey();
  }
  void Sleep(int ms) override {
    at("a sleep of " + std::to_string(ms) + " ms");
    HeadlessIo::Sleep(ms);
  }
  void TickDone(const Game& g) override {
    at("the end of tick " + std::to_string(ticks() + 1));
    HeadlessIo::TickDone(g);
  }

  std::function<void(std::string)> at;
};

struct Recording {
  std::string name;
  std::uint32_t seed = 0;
  std::vector<std::string> sets;
  KeyScript script;
  long tick_limit = 1000000;
};

// A golden recording as golden_lib.sh runs it: its seed, the sets of its
// "# args:" line, its keys.
Recording Golden(const std::string& name) {
  std::string path = std::string(FLIPLINE_GOLDEN_DIR) + "/" + name;
  Recording r;
  r.name = name;
  std::string error;
  EXPECT_TRUE(LoadKeyScript(path, r.script, error)) << error;
  std::ifstream in(path);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("# args: ")) continue;
    std::istringstream words(line.substr(8));
    for (std::string w; words >> w;) args.push_back(w);
  }
  args.push_back("--keys=" + path);
  CommandLine cl;
  EXPECT_TRUE(ParseCommandLine(args, true, cl, error)) << error;
  r.sets = cl.sets;
  r.seed = cl.seed.value_or(r.script.seed.value_or(0));
  return r;
}

struct Side {
  Side(const Recording& r, Language language) : io(r.script, r.tick_limit), g(NewGame(r.seed, &io, GameContent())) {
    g->texts = &TextsIn(language);
    std::string error;
    EXPECT_TRUE(ApplySets(*g, r.sets, error)) << error;
    cells = std::make_unique<TextCells>(g->scr, *g->texts);
    g->scr.SetObserver(cells.get());
    for (std::string_view name : ScalarNames()) {
      FindField(*g, name, fields.emplace_back());
    }
  }

  // The raw bits of the n-th scalar global.
  std::uint32_t Field(std::size_t n) const {
    const FieldRef& f = fields[n];
    return f.type == FieldRef::kFloat ? std::bit_cast<std::uint32_t>(*static_cast<const float*>(f.ptr))
                                      : static_cast<std::uint32_t>(*static_cast<const int*>(f.ptr));
  }

  SteppedIo io;
  std::unique_ptr<Game> g;
  std::unique_ptr<TextCells> cells;
  std::vector<FieldRef> fields;  // every scalar global
  std::string at;                // the moment it stopped at last
  bool done = false;
};

bool SameRecord(const Entity& a, const Entity& b) {
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.vx) == bits(b.vx) && bits(a.vy) == bits(b.vy) &&
         a.kind == b.kind && a.tag == b.tag && a.count == b.count && a.var == b.var && a.live == b.live &&
         a.hit == b.hit;
}

std::string Glyph(const Cell& c) {
  std::string s;
  AppendUtf8(s, c.ch);
  return s;
}

// What the two games showed, moment by moment.
struct Findings {
  std::vector<std::string> faults;  // the first few
  long moments = 0;
  long screens_differing = 0;

  void Fault(const std::string& at, const std::string& what) {
    if (faults.size() < 10) faults.push_back(at + ": " + what);
  }
};

// The glyphs of the Chinese texts that no English text has.
std::set<char32_t> ChineseOnlyGlyphs() {
  auto glyphs = [](const Texts& texts) {
    std::set<char32_t> out;
    for (std::string_view t : texts.text) {
      while (!t.empty()) out.insert(NextCodePoint(t));
    }
    return out;
  };
  std::set<char32_t> zh = glyphs(TextsIn(Language::kZh)), en = glyphs(TextsIn(Language::kEn)), only;
  for (char32_t ch : zh) {
    if (!en.contains(ch)) only.insert(ch);
  }
  return only;
}

void Compare(Side& zh, Side& en, Findings& found, const std::set<char32_t>& chinese_only) {
  if (zh.done || en.done) {
    if (zh.done != en.done) {
      const char* ended = zh.done ? "Chinese" : "English";
      found.Fault(zh.done ? en.at : zh.at, std::string("only the ") + ended + " game has ended");
    }
    return;
  }
  const std::string& at = zh.at;
  ++found.moments;
  if (zh.at != en.at) return found.Fault(at, "the English game is at " + en.at);
  for (std::size_t n = 0; n < zh.fields.size(); ++n) {
    if (zh.Field(n) == en.Field(n)) continue;
    std::string_view name = ScalarNames()[n];
    found.Fault(at, std::string(name) + " is " + FieldValue(*zh.g, name) + " in Chinese, " + FieldValue(*en.g, name) +
                        " in English");
  }
  for (int i = zh.g->bl; i <= zh.g->br && i < kEntityCapacity; ++i) {
    if (!SameRecord(zh.g->B[i], en.g->B[i])) found.Fault(at, "record " + std::to_string(i) + " differs");
  }
  bool differ = false;
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const Cell& a = zh.g->scr.At(r, c);
      const Cell& b = en.g->scr.At(r, c);
      auto cell = [&] { return "(" + std::to_string(r) + ", " + std::to_string(c) + ")"; };
      if (b.ch >= 0x80 && chinese_only.contains(b.ch)) {
        found.Fault(at, "the English screen shows " + Glyph(b) + " at " + cell());
      }
      if (a == b) continue;
      differ = true;
      if (!zh.cells->At(r, c) || !en.cells->At(r, c)) {
        found.Fault(at, "cell " + cell() + " is '" + Glyph(a) + "' in Chinese, '" + Glyph(b) +
                            "' in English, and not both from a text");
      }
    }
  }
  found.screens_differing += differ;
}

Findings PlayInStep(Side& zh, Side& en) {
  Findings found;
  std::set<char32_t> chinese_only = ChineseOnlyGlyphs();
  std::barrier step(2, [&]() noexcept { Compare(zh, en, found, chinese_only); });
  auto play = [&](Side& side) {
    side.io.at = [&](std::string at) {
      side.at = std::move(at);
      step.arrive_and_wait();
    };
    try {
      RunGame(*side.g);
    } catch (const RunStopped&) {
      // The script's end or the tick limit.
    }
    side.done = true;
    step.arrive_and_drop();
  };
  std::thread english(play, std::ref(en));
  play(zh);
  english.join();
  return found;
}

Recording Scripted(std::string name, std::uint32_t seed, std::vector<std::string> sets, const char* keys,
                   long tick_limit) {
  Recording r;
  r.name = std::move(name);
  r.seed = seed;
  r.sets = std::move(sets);
  std::string error;
  EXPECT_TRUE(ParseKeyScript(keys, r.script, error)) << error;
  r.tick_limit = tick_limit;
  return r;
}

TEST(Languages, EnglishChangesOnlyTheTextsOnTheScreen) {
  // Every golden recording (the whole game won among them), and what they
  // never show: a pause, a death with the retry after it, an offer that
  // names talents 3 and 5, and the water item.
  std::vector<Recording> recordings;
  for (const auto& entry : std::filesystem::directory_iterator(FLIPLINE_GOLDEN_DIR)) {
    if (entry.path().extension() == ".keys") recordings.push_back(Golden(entry.path().filename().string()));
  }
  ASSERT_GE(recordings.size(), 13u);
  // The figure stands still and dies at tick 523.
  recordings.push_back(Scripted("a pause, a death and the retry", 1, {}, "3 type space\n4 type x\n", 800));
  recordings.push_back(Scripted("talent 3 offered to talent 5", 1, {"Win=2", "Ren=5"}, "1 type y\n", 5));
  recordings.push_back(Scripted("the water item", 1, {"Gd[1]=2", "Gd[3]=12"}, "", 40));

  std::set<std::string_view> written;  // by the Chinese games
  bool letters = false;
  for (const Recording& r : recordings) {
    SCOPED_TRACE(r.name);
    Side zh(r, Language::kZh), en(r, Language::kEn);
    Findings found = PlayInStep(zh, en);
    for (const std::string& fault : found.faults) ADD_FAILURE() << fault;
    EXPECT_TRUE(zh.done && en.done);
    // The texts were on the screen, and in English.
    EXPECT_GT(found.screens_differing, found.moments / 2);
    written.insert(zh.cells->Written().begin(), zh.cells->Written().end());
    letters = letters || zh.cells->WroteALetter();
  }
  EXPECT_TRUE(letters) << "no taunt";
  // Every text but the taunts, which the banner writes a letter at a time.
  const Texts& chinese = TextsIn(Language::kZh);
  std::string missing;
  for (int i = 0; i < kTextCount; ++i) {
    Text t = static_cast<Text>(i);
    if (t >= Text::kTaunt1 && t <= Text::kTaunt5) continue;
    if (!written.contains(chinese[t])) missing += " " + std::string(chinese[t]);
  }
  EXPECT_EQ(missing, "");
}

}  // namespace
}  // namespace flipline

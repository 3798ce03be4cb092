// The "How to play" section of README.md and of the man page shows every
// glyph a player meets on the screen, so that a new sprite, item or talent
// cannot arrive without a word on what it does. The glyphs are taken from
// the game itself: the art strings of the core's drawing code (every string
// literal there that holds more than ASCII) and the item boxes' labels and
// the talents' names of both languages' tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "state/texts.h"

namespace flipline {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = FLIPLINE_SOURCE_DIR;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HasNonAscii(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The string literals of a C++ source, escapes resolved, comments and
// character literals skipped. The core has no raw strings.
std::vector<std::string> StringLiterals(const std::string& code) {
  std::vector<std::string> found;
  std::size_t i = 0;
  const std::size_t n = code.size();
  while (i < n) {
    if (code.compare(i, 2, "//") == 0) {
      i = code.find('\n', i);
      if (i == std::string::npos) break;
    } else if (code.compare(i, 2, "/*") == 0) {
      i = code.find("*/", i + 2);
      if (i == std::string::npos) break;
      i += 2;
    } else if (code[i] == '\'' || code[i] == '"') {
      char quote = code[i++];
      std::string text;
      while (i < n && code[i] != quote) {
        if (code[i] == '\\' && i + 1 < n) {
          char e = code[i + 1];
          text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          i += 2;
        } else {
          text += code[i++];
        }
      }
      ++i;
      if (quote == '"') found.push_back(text);
    } else {
      ++i;
    }
  }
  return found;
}

// Every piece of glyph art the core draws, with the files that draw it. The
// core is src/ but for the platform and the app; the texts table is left to
// the checks of the texts below (its help lines and taunts are sentences,
// not art).
std::map<std::string, std::set<std::string>> CoreArt() {
  std::map<std::string, std::set<std::string>> art;
  const fs::path src = kSource / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    std::string name = path.lexically_relative(src).generic_string();
    if (!entry.is_regular_file() || name.starts_with("platform/") || name.starts_with("app/") ||
        name == "state/texts.cpp" || (path.extension() != ".cpp" && path.extension() != ".h")) {
      continue;
    }
    for (const std::string& literal : StringLiterals(ReadAll(path))) {
      if (HasNonAscii(literal)) art[literal].insert("src/" + name);
    }
  }
  return art;
}

// The lines from the first that `starts` matches up to the next heading of
// the same kind (`ends`), or nothing.
std::string Section(const std::string& text, const std::string& starts, const std::string& ends) {
  std::istringstream lines(text);
  std::string line, section;
  bool in = false;
  while (std::getline(lines, line)) {
    if (in && line.starts_with(ends)) break;
    if (!in && line.starts_with(starts)) in = true;
    if (in) section += line + "\n";
  }
  return section;
}

// The man page's text as a reader sees the characters: a glyph written as
// \[uXXXX] in UTF-8, and the escapes of a backslash, a minus and a blank
// that cannot break resolved.
std::string ManText(const std::string& roff) {
  std::string out;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] != '\\' || i + 1 >= roff.size()) {
      out += roff[i];
      continue;
    }
    char e = roff[i + 1];
    if (e == 'e') {
      out += '\\';
      ++i;
    } else if (e == '-' || e == ' ') {
      out += e;
      ++i;
    } else if (e == '[' && roff.compare(i + 2, 1, "u") == 0) {
      std::size_t close = roff.find(']', i);
      unsigned long cp = std::stoul(roff.substr(i + 3, close - i - 3), nullptr, 16);
      if (cp < 0x80) {
        out += static_cast<char>(cp);
      } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
      }
      i = close;
    } else {
      out += roff[i];
    }
  }
  return out;
}

// A talent's English name is padded with blanks to the cells of the Chinese
// one; the docs name it without them.
std::string Trimmed(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

int LastOffset(Text first, Text last) { return static_cast<int>(last) - static_cast<int>(first); }

// The labels of the eight item boxes and the names of the five talents, in
// Chinese and in English.
std::vector<std::string> LabelsAndNames() {
  std::vector<std::string> texts;
  for (Language language : {Language::kZh, Language::kEn}) {
    const Texts& t = TextsIn(language);
    for (int i = 0; i <= LastOffset(Text::kDartItem, Text::kExpItem); ++i) {
      texts.push_back(Trimmed(t[TextAfter(Text::kDartItem, i)]));
    }
    for (int i = 0; i <= LastOffset(Text::kTalent1, Text::kTalent5); ++i) {
      texts.push_back(Trimmed(t[TextAfter(Text::kTalent1, i)]));
    }
  }
  return texts;
}

struct Doc {
  const char* name;
  std::string section;
};

std::vector<Doc> Docs() {
  return {
      {"README.md's \"## How to play\"", Section(ReadAll(kSource / "README.md"), "## How to play", "## ")},
      {"docs/flipline.6's HOW TO PLAY",
       ManText(Section(ReadAll(kSource / "docs/flipline.6"), ".SH \"HOW TO PLAY\"", ".SH "))},
  };
}

TEST(HowToPlay, BothDocsHaveTheSection) {
  for (const Doc& doc : Docs()) EXPECT_FALSE(doc.section.empty()) << doc.name << " is missing";
}

TEST(HowToPlay, ShowsEveryGlyphArtTheGameDraws) {
  auto art = CoreArt();
  ASSERT_FALSE(art.empty()) << "no glyph art found under " << (kSource / "src");
  for (const Doc& doc : Docs()) {
    for (const auto& [glyphs, files] : art) {
      std::string where;
      for (const std::string& f : files) where += " " + f;
      EXPECT_NE(doc.section.find(glyphs), std::string::npos)
          << doc.name << " does not show \"" << glyphs << "\", drawn in" << where;
    }
  }
}

TEST(HowToPlay, NamesEveryItemLabelAndTalentInBothLanguages) {
  for (const Doc& doc : Docs()) {
    for (const std::string& text : LabelsAndNames()) {
      EXPECT_NE(doc.section.find(text), std::string::npos) << doc.name << " does not name \"" << text << "\"";
    }
  }
}

}  // namespace
}  // namespace flipline

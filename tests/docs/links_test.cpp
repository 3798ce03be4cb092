// The README and the pages under docs/ link to each other: every link to a
// file of the tree reaches a file that is there, and every #anchor names a
// heading of the page it points into, so that a page moved or a heading
// renamed cannot leave a reader in front of a dead link.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The lines of a Markdown text outside its fenced code blocks.
std::vector<std::string> ProseLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  bool fenced = false;
  while (std::getline(in, line)) {
    if (line.starts_with("```")) {
      fenced = !fenced;
    } else if (!fenced) {
      lines.push_back(line);
    }
  }
  return lines;
}

// The anchor a heading gets, as GitHub makes it: lower case, blanks as
// hyphens, punctuation but hyphens and underscores left out.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (char c : heading) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x80 || c == '-' || c == '_') {
      anchor += c;
    } else if (std::isalnum(u)) {
      anchor += static_cast<char>(std::tolower(u));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::set<std::string> Anchors(const std::string& text) {
  std::set<std::string> anchors;
  for (const std::string& line : ProseLines(text)) {
    std::size_t hashes = line.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string::npos || line[hashes] != ' ') continue;
    anchors.insert(Anchor(line.substr(hashes + 1)));
  }
  return anchors;
}

// The targets of the links of a Markdown text, `[text](target)`, but for
// those in code.
std::vector<std::string> LinkTargets(const std::string& text) {
  std::vector<std::string> targets;
  for (std::string line : ProseLines(text)) {
    if (line.starts_with("    ")) continue;
    std::string prose;
    bool code = false;
    for (char c : line) {
      if (c == '`') {
        code = !code;
      } else if (!code) {
        prose += c;
      }
    }
    for (std::size_t at = prose.find("]("); at != std::string::npos; at = prose.find("](", at + 2)) {
      std::size_t end = prose.find(')', at + 2);
      if (end != std::string::npos) targets.push_back(prose.substr(at + 2, end - at - 2));
    }
  }
  return targets;
}

// What is wrong with each link of `text`, a page at `page`: a file that is
// not there, or an anchor that no heading of its page makes.
std::vector<std::string> DeadLinks(const fs::path& page, const std::string& text) {
  std::vector<std::string> dead;
  for (const std::string& target : LinkTargets(text)) {
    if (target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:")) continue;
    std::size_t hash = target.find('#');
    std::string file = target.substr(0, hash);
    fs::path reached = file.empty() ? page : page.parent_path() / file;
    if (!fs::exists(reached)) {
      dead.push_back(target + ": no such file");
      continue;
    }
    if (hash == std::string::npos) continue;
    std::string anchor = target.substr(hash + 1);
    std::string reached_text = file.empty() ? text : ReadAll(reached);
    if (!Anchors(reached_text).contains(anchor)) dead.push_back(target + ": no heading makes #" + anchor);
  }
  return dead;
}

std::vector<fs::path> Pages() {
  std::vector<fs::path> pages{kSource / "README.md"};
  for (const auto& entry : fs::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  return pages;
}

TEST(DocLinks, EveryLinkReachesItsFileAndHeading) {
  for (const fs::path& page : Pages()) {
    std::string text = ReadAll(page);
    for (const std::string& dead : DeadLinks(page, text)) ADD_FAILURE() << page.filename() << " links to " << dead;
  }
}

TEST(DocLinks, TheReadmeLinksToThePagesUnderDocs) {
  std::set<std::string> linked;
  for (const std::string& target : LinkTargets(ReadAll(kSource / "README.md"))) {
    linked.insert(target.substr(0, target.find('#')));
  }
  for (const fs::path& page : Pages()) {
    if (page.parent_path().filename() != "docs") continue;
    EXPECT_TRUE(linked.contains("docs/" + page.filename().string()))
        << "README.md does not link to docs/" << page.filename().string();
  }
}

// The check itself, on a page of its own: a file that is not there, a
// heading that is not there, and links in code, which are not links.
TEST(DocLinks, FindsADeadFileAndADeadAnchor) {
  const fs::path page = kSource / "README.md";
  const std::string text =
      "# A page\n"
      "## How to play, quickly\n"
      "[ok](#how-to-play-quickly) [ok](docs/architecture.md) [ok](docs/architecture.md#the-io-port)\n"
      "[gone](docs/no_such_page.md) [renamed](#how-to-play)\n"
      "`[code](docs/no_such_page.md)`\n"
      "```\n[fenced](docs/no_such_page.md)\n```\n";
  EXPECT_EQ(DeadLinks(page, text), (std::vector<std::string>{"docs/no_such_page.md: no such file",
                                                             "#how-to-play: no heading makes #how-to-play"}));
}

}  // namespace
}  // namespace flipline

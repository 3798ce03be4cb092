/*
 * Tests the terminfo lookup against hand-built compiled entries in a temporary folder and against
 * the machine's own database. Entry builds each test entry, and every case is written under its
 * first-letter folder before any lookup. CursorAddressingOf should give kYes, kNo or kUnknown;
 * TerminalCannotPlay turns a kNo, or TERM=dumb, into a message; TerminfoDirs fixes the search
 * order.
 */
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/posix/pty_harness.h"

namespace flipline {
namespace {

// A compiled entry: the header, one name, no booleans or numbers, and
// `strings` string offsets of which cup (the 11th) is `cup`.
std::string Entry(int magic, int strings, int cup) {
  std::string b;
  auto u16 = [&](int v) {
    // Each field is little-endian: the low byte comes first.
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>((v >> 8) & 0xff);
  };
  // The six header shorts are: magic, names size (2, for "t" and its NUL), booleans (0), numbers
  // (1), strings, and string table size (1).
  u16(magic), u16(2), u16(0), u16(1), u16(strings), u16(1);
  b += "t";
  b += '\0';
  u16(80);  // the one number: 80 columns, 16 or 32 bits by the magic
  // The 32-bit format widens the number to four bytes, so its high half is added here.
  if (magic == 01036) u16(0);
  // Index 10 holds cup; every other offset is 0xffff, meaning absent.
  for (int i = 0; i < strings; ++i) u16(i == 10 ? cup : 0xffff);
  // A one-byte table, so offset 0 points to an empty string, which still counts as present.
  b += '\0';
  return b;
}

TEST(Terminfo, FindsWhetherAnEntryCanPlaceTheCursor) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.File("x"));
  std::filesystem::create_directories(dir.File("7a"));  // 'z' filed by its byte in hex
  struct Case {
    const char* name;
    std::string bytes;
    CursorAddressing want;
  };
  const Case cases[] = {
      {"x/xcup", Entry(0432, 20, 0), CursorAddressing::kYes},
      {"x/xcup32", Entry(01036, 20, 0), CursorAddressing::kYes},
      {"x/xabsent", Entry(0432, 20, 0xffff), CursorAddressing::kNo},
      {"x/xcancelled", Entry(0432, 20, 0xfffe), CursorAddressing::kNo},
      {"x/xfew", Entry(0432, 5, 0), CursorAddressing::kNo},
      {"x/xcut", Entry(0432, 20, 0).substr(0, 20), CursorAddressing::kUnknown},
      {"x/xtext", "xterm|some text\n", CursorAddressing::kUnknown},
      {"7a/zhex", Entry(0432, 20, 0xffff), CursorAddressing::kNo},
  };
  for (const Case& c : cases) std::ofstream(dir.File(c.name), std::ios::binary) << c.bytes;
  const std::vector<std::string> dirs = {dir.path()};
  for (const Case& c : cases) {
    // The name looked up is the bare file name; the folder it sits in is the one the lookup must
    // pick, either by first letter or by hex byte.
    std::string term = std::filesystem::path(c.name).filename();
    EXPECT_EQ(CursorAddressingOf(term, dirs), c.want) << c.name;
  }
  // Names that could leave the folders are not looked up.
  std::filesystem::create_directories(dir.File("x/sub"));
  std::ofstream(dir.File("x/sub/x"), std::ios::binary) << Entry(0432, 20, 0xffff);
  // The target holds an entry with cup absent, so kUnknown shows the name was refused rather than
  // read.
  EXPECT_EQ(CursorAddressingOf("x/../x/sub/x", dirs), CursorAddressing::kUnknown);
  EXPECT_EQ(CursorAddressingOf("no-such", dirs), CursorAddressing::kUnknown);
  // The machine's own database: dumb cannot, xterm can.
  auto system = TerminfoDirs(nullptr, nullptr, nullptr);
  EXPECT_EQ(CursorAddressingOf("dumb", system), CursorAddressing::kNo);
  EXPECT_EQ(CursorAddressingOf("xterm", system), CursorAddressing::kYes);
}

TEST(Terminfo, RefusesOnlyATerminalKnownToBeUnableToPlaceItsCursor) {
  testing::TempDir dir;
  std::filesystem::create_directories(dir.File("p"));
  std::ofstream(dir.File("p/printer"), std::ios::binary) << Entry(0432, 20, 0xffff);
  const std::vector<std::string> dirs = {dir.path()};
  EXPECT_NE(TerminalCannotPlay("dumb", {}), "") << "dumb, whatever the database holds";
  EXPECT_NE(TerminalCannotPlay("printer", dirs), "");
  // Only a known kNo refuses: an unset, empty or unfound TERM plays on.
  for (const char* term : {static_cast<const char*>(nullptr), "", "unknown-here", "xterm-kitty"}) {
    EXPECT_EQ(TerminalCannotPlay(term, dirs), "") << (term ? term : "(unset)");
  }
  // The message quotes the name safely, whatever TERM holds.
  std::ofstream(dir.File("p/p\x1b]0;owned\x07"), std::ios::binary) << Entry(0432, 20, 0xffff);
  std::string said = TerminalCannotPlay("p\x1b]0;owned\x07", dirs);
  // Each control byte in the name is shown as '?'.
  EXPECT_NE(said.find("TERM=p?]0;owned?"), std::string::npos) << said;
}

TEST(Terminfo, LooksWhereNcursesLooksInItsOrder) {
  // Each empty part of the list, such as the one between "/a" and "/b", stands for the three
  // system folders.
  EXPECT_EQ(
      TerminfoDirs("/ti", "/home/u", "/a::/b"),
      (std::vector<std::string>{"/ti", "/home/u/.terminfo", "/a", "/etc/terminfo", "/lib/terminfo",
                                "/usr/share/terminfo", "/b", "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}));
}

}  // namespace
}  // namespace flipline

#include "platform/terminal/terminfo.h"

#include "platform/file_reading.h"
#include "platform/text/quote.h"

namespace flipline {

namespace {

// The system's folders, as Debian's ncurses has them.
constexpr const char* kSystemDirs[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// The compiled form: a header of six little-endian 16-bit numbers, the
// names, the booleans, the numbers (16 or 32 bits each by the magic), the
// offsets of the strings (16 bits, negative for absent) and their table.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
constexpr int kCursorAddress = 10;  // the index of cup among the strings
// No terminfo entry comes near this.
constexpr std::size_t kMostEntryBytes = 1 << 16;

CursorAddressing Parse(const std::string& b) {
  auto u16 = [&](std::size_t at) -> int {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
  };
  if (b.size() < 12) return CursorAddressing::kUnknown;
  int magic = u16(0);
  if (magic != kMagic16 && magic != kMagic32) return CursorAddressing::kUnknown;
  std::size_t names = static_cast<std::size_t>(u16(2));
  std::size_t bools = static_cast<std::size_t>(u16(4));
  std::size_t nums = static_cast<std::size_t>(u16(6));
  std::size_t strings = static_cast<std::size_t>(u16(8));
  std::size_t at = 12 + names + bools;
  at += at % 2;  // the numbers start at an even offset
  at += nums * (magic == kMagic32 ? 4 : 2);
  if (strings <= kCursorAddress) return CursorAddressing::kNo;
  at += 2 * kCursorAddress;
  if (at + 2 > b.size()) return CursorAddressing::kUnknown;
  int offset = u16(at);
  // 0xffff: absent, 0xfffe: cancelled.
  return offset >= 0xfffe ? CursorAddressing::kNo : CursorAddressing::kYes;
}

}  // namespace

std::vector<std::string> TerminfoDirs(const char* terminfo, const char* home, const char* terminfo_dirs) {
  std::vector<std::string> dirs;
  auto add_system = [&] {
    for (const char* d : kSystemDirs) dirs.emplace_back(d);
  };
  if (terminfo != nullptr && *terminfo != '\0') dirs.emplace_back(terminfo);
  if (home != nullptr && *home != '\0') dirs.push_back(std::string(home) + "/.terminfo");
  if (terminfo_dirs != nullptr && *terminfo_dirs != '\0') {
    std::string_view rest = terminfo_dirs;
    for (;;) {
      auto colon = rest.find(':');
      std::string_view dir = rest.substr(0, colon);
      if (dir.empty()) {
        add_system();
      } else {
        dirs.emplace_back(dir);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  add_system();
  return dirs;
}

CursorAddressing CursorAddressingOf(std::string_view term, const std::vector<std::string>& dirs) {
  if (term.empty() || term == "." || term == ".." || term.find('/') != std::string_view::npos ||
      term.find('\0') != std::string_view::npos) {
    return CursorAddressing::kUnknown;
  }
  char first[3];
  const char hex[] = "0123456789abcdef";
  first[0] = hex[static_cast<unsigned char>(term[0]) >> 4];
  first[1] = hex[static_cast<unsigned char>(term[0]) & 15];
  first[2] = '\0';
  for (const std::string& dir : dirs) {
    // By its first letter, or (as some systems file them) its first byte in hex.
    for (std::string sub : {std::string(1, term[0]), std::string(first)}) {
      std::string bytes, why;
      std::string path = dir + "/" + sub + "/" + std::string(term);
      if (ReadFileText(path, kMostEntryBytes, "terminfo entry", bytes, why) == FileRead::kRead) {
        return Parse(bytes);
      }
    }
  }
  return CursorAddressing::kUnknown;
}

std::string TerminalCannotPlay(const char* term, const std::vector<std::string>& dirs) {
  if (term == nullptr || *term == '\0') return {};
  std::string_view name = term;
  if (name != "dumb" && CursorAddressingOf(name, dirs) != CursorAddressing::kNo) return {};
  return "this terminal (TERM=" + Printable(name) +
         ") cannot move its cursor, and flipline draws all over its screen; play in a terminal "
         "emulator such as xterm, or run flipline --headless";
}

}  // namespace flipline

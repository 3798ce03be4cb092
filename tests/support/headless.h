// Runs the headless runner in-process: arguments, an optional key script,
// and what it printed.
#pragma once
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/runner.h"

namespace flipline::testing {

struct HeadlessResult {
  int status = 0;
  std::string out, err;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.push_back(out.substr(start, nl - start));
    }
    return lines;
  }

  // The --trace lines as maps from name to value, indexed by tick - 1.
  std::vector<std::map<std::string, std::string>> Trace() const {
    std::vector<std::map<std::string, std::string>> ticks;
    for (const std::string& line : Lines()) {
      if (!line.starts_with("tick=")) continue;
      std::map<std::string, std::string> fields;
      std::size_t pos = 0;
      while (pos < line.size()) {
        std::size_t space = line.find(' ', pos);
        if (space == std::string::npos) space = line.size();
        std::string word = line.substr(pos, space - pos);
        auto eq = word.find('=');
        fields[word.substr(0, eq)] = word.substr(eq + 1);
        pos = space + 1;
      }
      ticks.push_back(fields);
    }
    return ticks;
  }

  // The rows of the --print screen section.
  std::vector<std::string> Screen() const {
    auto lines = Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "--- screen" && i + 37 < lines.size() + 1) {
        return {lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(i) + 38};
      }
    }
    return {};
  }
};

// A file with the given text, removed with the object.
struct TempFile {
  explicit TempFile(const std::string& text) {
#ifdef _WIN32
    path = (std::filesystem::temp_directory_path() / "flipline-test-XXXXXX").string();
    _mktemp_s(path.data(), path.size() + 1);
#else
    char name[] = "/tmp/flipline-test-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) ::close(fd);
    path = name;
#endif
    // Binary: the script's lines end in "\n" on every system.
    std::ofstream(path, std::ios::binary) << text;
  }
  ~TempFile() { std::remove(path.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  std::string path;
};

inline std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  std::fclose(f);
  return s;
}

// Runs `flipline --headless <args>`, with `keys` as the key script when given.
inline HeadlessResult Headless(std::vector<std::string> args, const std::string& keys = "") {
  std::unique_ptr<TempFile> key_file;
  if (!keys.empty()) {
    key_file = std::make_unique<TempFile>(keys);
    args.push_back("--keys");
    args.push_back(key_file->path);
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  HeadlessResult r;
  r.status = RunHeadless(args, 7, out, err);
  r.out = ReadAll(out);
  r.err = ReadAll(err);
  return r;
}

}  // namespace flipline::testing

// A locale that writes numbers with a decimal comma, for the tests that
// numbers are read and written alike in every locale. A machine need not
// have one generated, so de_DE.UTF-8 is made once with localedef into a
// folder of the tests' own, which LOCPATH points glibc to.
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace flipline::testing {

class CommaLocale {
 public:
  static constexpr const char* kName = "de_DE.UTF-8";

  // Made on the first call; why not when it could not be.
  static const CommaLocale& Get() {
    static const CommaLocale made;
    return made;
  }
  bool ok() const { return why_not_.empty(); }
  const std::string& why_not() const { return why_not_; }
  const std::string& dir() const { return dir_; }

  ~CommaLocale() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

 private:
  CommaLocale() {
    if (std::system("command -v localedef > /dev/null 2>&1") != 0) {
      why_not_ = "localedef is missing (Debian's locales package): no decimal-comma locale to try";
      return;
    }
    char dir[] = "/tmp/flipline-locale-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
      why_not_ = "no folder for the locale";
      return;
    }
    dir_ = dir;
    // Its status tells warnings from errors only loosely: the locale is tried instead.
    std::string make = "localedef -i de_DE -f UTF-8 " + dir_ + "/" + kName + " > /dev/null 2>&1";
    (void)std::system(make.c_str());
    setenv("LOCPATH", dir_.c_str(), 1);
    bool made = std::setlocale(LC_ALL, kName) != nullptr && std::string(std::localeconv()->decimal_point) == ",";
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    if (!made) why_not_ = "localedef made no de_DE.UTF-8 with a decimal comma";
  }

  std::string dir_, why_not_;
};

// The whole process in the decimal-comma locale (LC_ALL) while it lives,
// then back in "C". A test skips itself first when there is none:
//   if (!CommaLocale::Get().ok()) GTEST_SKIP() << CommaLocale::Get().why_not();
class InCommaLocale {
 public:
  InCommaLocale() {
    setenv("LOCPATH", CommaLocale::Get().dir().c_str(), 1);
    EXPECT_NE(std::setlocale(LC_ALL, CommaLocale::kName), nullptr) << "the decimal-comma locale could not be set";
  }
  ~InCommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
  }
  InCommaLocale(const InCommaLocale&) = delete;
  InCommaLocale& operator=(const InCommaLocale&) = delete;
};

}  // namespace flipline::testing

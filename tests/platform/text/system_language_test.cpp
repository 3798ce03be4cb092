/*
 * Checks which language the game picks from the system's locale: a locale whose language part is
 * exactly zh gives Chinese, the C and POSIX locales and an empty one give Chinese too, and any
 * other gives English. Of LC_ALL, LC_MESSAGES and LANG, the first one set and not empty decides.
 */
#include "platform/text/system_language.h"

#include <gtest/gtest.h>

namespace flipline {
namespace {

TEST(SystemLanguage, ChineseForChineseEnglishForAnyOtherChineseForNone) {
  const struct {
    const char* locale;
    Language language;
  } cases[] = {
      {"zh_CN.UTF-8", Language::kZh},
      {"zh_TW.Big5", Language::kZh},
      {"zh", Language::kZh},
      {"zh_CN.GBK", Language::kZh},
      {"zh@pinyin", Language::kZh},
      {"en_US.UTF-8", Language::kEn},
      {"de_DE.UTF-8", Language::kEn},
      {"ja_JP", Language::kEn},
      {"zha_CN", Language::kEn},
      {"C", Language::kZh},
      {"C.UTF-8", Language::kZh},
      {"POSIX", Language::kZh},
      {"", Language::kZh},
  };
  // zha_CN gives English: only zh followed by _, . or @, or nothing, counts as Chinese.
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

TEST(SystemLanguage, TheFirstVariableSetAndNotEmptyDecides) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
  } cases[] = {
      {"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::kEn},
      {nullptr, "en_GB", "zh_CN.UTF-8", Language::kEn},
      {"", "", "en_US.UTF-8", Language::kEn},
      {"C", "en_US.UTF-8", "en_US.UTF-8", Language::kZh},
      {"zh_CN.UTF-8", nullptr, "en_US.UTF-8", Language::kZh},
      {nullptr, nullptr, nullptr, Language::kZh},
      {"", nullptr, "", Language::kZh},
  };
  // nullptr is an unset variable; an LC_ALL of C still decides, even with English after it.
  for (const auto& c : cases) {
    // Unset variables print as "-", since streaming a null char pointer is undefined.
    EXPECT_EQ(LanguageOfEnvironment(c.lc_all, c.lc_messages, c.lang), c.language)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace flipline

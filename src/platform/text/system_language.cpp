/*
 * Picks the game's language from a POSIX locale name, or from the first set and non-empty of three
 * locale variables: Chinese for "zh" and where no language is named, English for any other.
 */
#include "platform/text/system_language.h"

namespace flipline {

Language LanguageOfLocale(std::string_view locale) {
  // With none of '_', '.' or '@', find_first_of gives npos and the whole name is kept: "de" stays
  // "de", while "C.UTF-8" becomes "C".
  std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.empty() || language == "C" || language == "POSIX") return Language::kZh;
  return language == "zh" ? Language::kZh : Language::kEn;
}

Language LanguageOfEnvironment(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return Language::kZh;
}

}  // namespace flipline

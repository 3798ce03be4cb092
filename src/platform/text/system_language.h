// The language a live game plays in when its command line names none: the
// one the player's system asks for. Chinese for Chinese, English for any
// other language, and Chinese, the game's own, where the system names none.
#pragma once
#include <string_view>

#include "state/texts.h"

namespace flipline {

// Of a POSIX locale name ("zh_CN.UTF-8", "en_US", "de"): its language, the
// letters before '_', '.' or '@'. "C", "POSIX" ("C.UTF-8" too) and an empty
// name name no language.
Language LanguageOfLocale(std::string_view locale);

// Of the environment's locale variables, the first one set and not empty
// deciding, as for messages: LC_ALL, then LC_MESSAGES, then LANG (null:
// not set).
Language LanguageOfEnvironment(const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace flipline

#pragma once
// The desktop package's language when the player has chosen none: the desktop's own, from the
// locale variables as the C library reads them for messages (LC_ALL, then LC_MESSAGES, then LANG;
// an empty variable counts as unset).
#include <string>
#include <string_view>

#include "engine/settings.h"

// "zh_CN…" and "zh_SG…" → "sch", "zh_TW…" and "zh_HK…" → "tch", "ja…" → "jp", anything else
// (other Chinese regions, "C", "POSIX", nothing at all) → "en". The codeset and modifier
// ("zh_TW.Big5", "ja_JP.UTF-8@cjk") do not matter.
std::string languageOfLocale(std::string_view locale);
std::string desktopLanguage(const engine::Settings::Environment& env = engine::Settings::processEnvironment);

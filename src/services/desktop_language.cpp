/*
 * Slices a locale name into language and territory and maps them to a short code; the environment
 * lookup only picks which value to map.
 */
#include "services/desktop_language.h"

std::string languageOfLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const size_t end = locale.find_first_of(".@");
    // Without '.' or '@', end is npos and the whole string stays; "zh_TW.Big5" becomes "zh_TW",
    // then "zh" and "TW".
    const std::string_view name = locale.substr(0, end);
    const size_t underscore = name.find('_');
    const std::string_view lang = name.substr(0, underscore);
    const std::string_view territory = underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
    if (lang == "ja") return "jp";
    if (lang == "zh") {
        if (territory == "CN" || territory == "SG") return "sch";
        if (territory == "TW" || territory == "HK") return "tch";
    }
    return "en";
}

std::string desktopLanguage(const engine::Settings::Environment& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = env(name); value && !value->empty()) return languageOfLocale(*value);
    return "en";
}

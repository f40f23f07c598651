// The desktop package's language when the profile holds none: the desktop's locale.
#include "services/desktop_language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/save_store.h"
#include "support/game_fixture.h"

namespace {

// For Chinese the region decides, and a bare zh or an unlisted region such as MO falls to en. The
// codeset after the dot and the modifier after @ do not count. The match is exact and minds case:
// jap is not ja, and zh_cn is not zh_CN.
TEST(DesktopLanguage, TheLocaleNamesTheLanguage) {
    struct Case {
        const char* locale;
        const char* language;
    };
    const Case cases[] = {
        {"zh_CN.UTF-8", "sch"}, {"zh_CN", "sch"},        {"zh_SG.GB2312", "sch"}, {"zh_TW.UTF-8", "tch"},
        {"zh_TW.Big5", "tch"},  {"zh_HK.UTF-8", "tch"},  {"ja_JP.UTF-8", "jp"},   {"ja", "jp"},
        {"ja_JP.eucJP@cjk", "jp"}, {"zh_MO.UTF-8", "en"}, {"zh", "en"},           {"en_GB.UTF-8", "en"},
        {"de_DE@euro", "en"},   {"C", "en"},             {"C.UTF-8", "en"},       {"POSIX", "en"},
        {"", "en"},             {"jap", "en"},           {"zh_cn.UTF-8", "en"},
    };
    for (const Case& c : cases) EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
}

TEST(DesktopLanguage, LcAllThenLcMessagesThenLang) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        const char* language;
    };
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "ja_JP.UTF-8"}}, "jp"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, "tch"},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}, {"LC_ALL", "zh_SG"}}, "sch"},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "C"}}, "en"},       // set wins, whatever it names
        {{{"LANG", "zh_HK.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, "tch"},  // empty counts as unset
        {{{"LC_CTYPE", "ja_JP.UTF-8"}}, "en"},                     // only the message categories count
    };
    for (const Case& c : cases) {
        // Stands in for the process environment, so the machine's own locale cannot leak in. It
        // tells an unset variable (nullopt) from one set to an empty string, which the LC_ALL row
        // needs.
        const std::string language = desktopLanguage([&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        EXPECT_EQ(language, c.language) << c.env.size() << " variables";
    }
}

// Start-up: a saved language wins in every flavour; without one flavour 3 takes the desktop's and
// the others the base language, and nothing is saved either way.
TEST(DesktopLanguage, StartUpTakesItOnlyInFlavourThreeWithoutASavedOne) {
    struct Case {
        int flavour;
        const char* saved;  // nullptr: none
        const char* language;
    };
    // The locale is Japanese for every row, so sch in flavours 2 and 4 shows that it was not
    // consulted, and tch in flavour 3 that the saved language beat it.
    const Case cases[] = {{3, nullptr, "jp"}, {3, "tch", "tch"}, {2, nullptr, "sch"}, {4, nullptr, "sch"}, {0, "en", "en"}};
    // The process id keeps test processes running at the same time out of each other's store.
    const auto dir = std::filesystem::temp_directory_path() / ("threefold-desktop-language-" + std::to_string(::getpid()));
    const char* before = std::getenv("LC_ALL");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    // LC_ALL outranks LC_MESSAGES and LANG, so whatever the machine has in those cannot change the
    // result.
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("flavour " + std::to_string(c.flavour));
        // Each row starts with an empty store; otherwise the language saved by the row before
        // would win.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto opened = engine::SaveStore::open(dir / "profile.db", "testpass");
        if (c.saved) opened.store.save("language", std::string(c.saved));
        engine::Settings settings = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
        // Set after loading, so the row's flavour replaces the one from the settings file, and
        // before initData, which picks the language.
        settings.setPackageType(c.flavour);
        GameFixture g;
        g.tools.settings = &settings;
        g.tools.store = &opened.store;
        g.tools.initData(&GameFixture::parsedTables(THREEFOLD_SOURCE_DIR "/assets"));
        EXPECT_EQ(g.tools.language, c.language);
        // True only for the rows that saved one themselves: a language taken from the desktop or
        // the base must not be written back.
        EXPECT_EQ(opened.store.exists("language"), c.saved != nullptr);
        // Both point at locals of this pass of the loop, so they are dropped before those end.
        g.tools.store = nullptr;
        g.tools.settings = nullptr;
    }
    if (kept) setenv("LC_ALL", kept->c_str(), 1);
    else unsetenv("LC_ALL");
    std::filesystem::remove_all(dir);
}

}  // namespace

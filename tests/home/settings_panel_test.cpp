// The settings panel of the home screen, pressed through the input queue: the volumes, the
// language list (which builds the home screen again, without start-up's one-time set-up) and the
// gift codes with their rewards.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/key_derivation.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "home/gift_codes.h"
#include "home/settings_panel.h"
#include "services/tools.h"
#include "support/home_fixture.h"

namespace {

using Act = HomeLaunch::Act;

constexpr const char* settingButton = "home/Canvas/settingButton";
constexpr const char* panel = "home/Canvas/setting";
constexpr const char* codeInput = "home/Canvas/setting/settingGroup/codeGroup/codeInput";
constexpr const char* match = "home/Canvas/setting/settingGroup/codeGroup/match";
constexpr const char* drop = "home/Canvas/setting/settingGroup/languageGroup/languageDrop";

std::string labelText(HomeLaunch& l, const std::string& path) {
    engine::Node* n = l.node(path);
    engine::Label* label = n ? n->getComponent<engine::Label>() : nullptr;
    return label ? label->text : "(no label at " + path + ")";
}

// Takes the tips shown so far away, so the next one is the only one.
void clearTips(HomeLaunch& l) {
    if (engine::Node* box = l.tools.tipsContainer.get())
        for (auto& tip : box->children()) l.t.world.destroy(tip.get());
    l.t.world.flushDestroyed();
}

// The tips shown so far, oldest first.
std::vector<std::string> tips(HomeLaunch& l) {
    std::vector<std::string> out;
    if (engine::Node* box = l.tools.tipsContainer.get())
        for (auto& tip : box->children())
            if (!tip->destroyPending())
                if (engine::Node* t = tip->find("text")) out.push_back(t->getComponent<engine::Label>()->text);
    return out;
}

Act type(std::string text) {
    return {[text](HomeLaunch& l) {
                auto* input = l.node(codeInput)->getComponent<engine::TextInput>();
                input->setText("");
                input->typeText(text);
            },
            0.1f};
}

// The digests a build would ship for the test's own codes.
engine::GiftCodeHashes codesOf(const std::vector<std::string>& codes) {
    engine::GiftCodeHashes h;
    h.salt = "c0ffee";
    h.rounds = 2;
    for (const auto& c : codes)
        h.hashes.push_back(engine::toHex(engine::pbkdf2Sha256(c, *engine::fromHex(h.salt), h.rounds)));
    return h;
}

void earlierLaunch(const ProfileFolder& folder, const std::function<void(engine::SaveStore&)>& change = {}) {
    HomeLaunch l(folder.profile());
    l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    l.play();
    if (change) change(l.store);
}

TEST(SettingsPanel, TheHomeButtonOpensItAndCloseTakesItAway) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) { s.save("language", std::string("en")); });
    HomeLaunch l(folder.profile());
    l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    l.play({HomeLaunch::click(settingButton)});
    ASSERT_TRUE(l.shown(panel));
    EXPECT_EQ(labelText(l, std::string(panel) + "/title"), "Settings");
    EXPECT_EQ(labelText(l, std::string(drop) + "/text"), "English");
    l.play({HomeLaunch::click(std::string(panel) + "/settingGroup/close")});
    EXPECT_FALSE(l.node(panel));
}

TEST(SettingsPanel, TheSlidersSaveTheVolumesAndTheMusicChangesAtOnce) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) { s.save("bgmVolume", 0.5f); });
    HomeLaunch l(folder.profile());
    l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    l.play({HomeLaunch::click(settingButton)});
    auto slider = [&](const char* name) {
        return l.node(std::string(panel) + "/settingGroup/" + name)->getComponent<engine::Slider>();
    };
    EXPECT_FLOAT_EQ(slider("bgm")->value(), 0.5f);
    EXPECT_FLOAT_EQ(slider("sfx")->value(), 1.0f);
    // A press at a quarter of the music track, and at three quarters of the sound track.
    auto pressAt = [&](const char* name, float t) {
        return Act{[name, t, &slider](HomeLaunch& h) {
                       const engine::ScreenRect r = engine::screenRect(slider(name)->node());
                       h.t.world.input().click({r.x + r.w * t, r.y + r.h / 2});
                   },
                   0.1f};
    };
    l.play({pressAt("bgm", 0.25f), pressAt("sfx", 0.75f)});
    EXPECT_NEAR(l.store.load<float>("bgmVolume"), 0.25f, 0.01f);
    EXPECT_NEAR(l.store.load<float>("sfxVolume"), 0.75f, 0.01f);
    EXPECT_NEAR(l.sc().bgmVolume, 0.25f, 0.01f);
    auto& audio = static_cast<engine::RecordingAudio&>(l.t.world.audio());
    EXPECT_NEAR(audio.musicVolume, 0.25f, 0.01f);
    // The fill shows the value.
    EXPECT_NEAR(l.node(std::string(panel) + "/settingGroup/bgm/fill")->getComponent<engine::Image>()->fillAmount, 0.25f,
                0.01f);
    // The next sound plays at the new volume.
    audio.played.clear();
    l.play({HomeLaunch::click(std::string(panel) + "/settingGroup/close")});
    ASSERT_FALSE(audio.played.empty());
    EXPECT_EQ(audio.played.back().name, "click");
    EXPECT_NEAR(audio.played.back().volume, 0.75f, 0.01f);
}

TEST(SettingsPanel, GiftCodesPayTheirRewardOnceAndMatchExactly) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) { s.save("language", std::string("en")); });
    struct Case {
        const char* typed;
        const char* tip;    // nullptr: a reward is shown
        const char* shown;  // the child of "getNode" that shows it
        const char* number;
        int keys, gems;     // the profile after it
    };
    const Case cases[] = {
        {"QWERTYUI", nullptr, "goods", "x100", 0, 100},
        {"QWERTYUI", "That code has already been used", nullptr, nullptr, 0, 100},
        {"qwertyui", "That code is not valid", nullptr, nullptr, 0, 100},
        {"QWERTYUI ", "That code is not valid", nullptr, nullptr, 0, 100},
        {"", "That code is not valid", nullptr, nullptr, 0, 100},
        {"ASDFGHJKLZ", nullptr, "keys", nullptr, 1, 100},
        {"ZXCVBNMASDFG", nullptr, "all", "x500", 2, 600},
        {"ASDFGHJKLZ", "That code has already been used", nullptr, nullptr, 2, 600},
    };
    HomeLaunch l(folder.profile());
    l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    l.settings.setGiftCodes(codesOf({"QWERTYUI", "ASDFGHJKLZ", "ZXCVBNMASDFG"}));
    l.play({HomeLaunch::click(settingButton)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        clearTips(l);
        auto& audio = static_cast<engine::RecordingAudio&>(l.t.world.audio());
        audio.played.clear();
        l.play({type(c.typed), HomeLaunch::click(match)});
        const std::vector<std::string> shown = tips(l);
        if (c.tip) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown.back(), c.tip);
            EXPECT_FALSE(l.node("home/Canvas/getNode"));
        } else {
            EXPECT_TRUE(shown.empty());
            ASSERT_TRUE(l.shown("home/Canvas/getNode"));
            for (const char* child : {"keys", "goods", "all"})
                EXPECT_EQ(l.shown(std::string("home/Canvas/getNode/") + child), std::string(child) == c.shown) << child;
            if (c.number) EXPECT_EQ(labelText(l, std::string("home/Canvas/getNode/") + c.shown + "/stoneNum"), c.number);
            EXPECT_EQ(audio.played.back().name, "drawStartSkill");
            l.play({HomeLaunch::click("home/Canvas/getNode")});
            EXPECT_FALSE(l.node("home/Canvas/getNode"));
        }
        EXPECT_EQ(l.store.load<int>("key"), c.keys);
        EXPECT_EQ(l.store.load<int>("Cny"), c.gems);
    }
    const std::vector<std::string> done{"QWERTYUI", "ASDFGHJKLZ", "ZXCVBNMASDFG"};
    EXPECT_EQ(l.store.load<std::vector<std::string>>("codeDoneList"), done);
    EXPECT_EQ(l.sc().codeDoneList, done);
}

TEST(SettingsPanel, ARedeemedCodeStaysRedeemedAfterARestart) {
    ProfileFolder folder;
    earlierLaunch(folder);
    const engine::GiftCodeHashes codes = codesOf({"QWERTYUI"});
    {
        HomeLaunch l(folder.profile());
        l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
        l.settings.setGiftCodes(codes);
        l.play({HomeLaunch::click(settingButton), type("QWERTYUI"), HomeLaunch::click(match)});
        EXPECT_EQ(l.store.load<int>("Cny"), 100);
    }
    HomeLaunch again(folder.profile());
    again.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    again.settings.setGiftCodes(codes);
    again.play({HomeLaunch::click(settingButton), type("QWERTYUI"), HomeLaunch::click(match)});
    EXPECT_EQ(again.store.load<int>("Cny"), 100);
    EXPECT_FALSE(again.node("home/Canvas/getNode"));
}

TEST(SettingsPanel, TheShippedSettingsHoldNoCodeAsText) {
    // The codes are eight or ten upper-case letters; the file the build ships holds none such,
    // only their digests.
    std::ifstream file(THREEFOLD_SOURCE_DIR "/assets/settings.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(std::regex_search(text, std::regex("[A-Z]{8,}"))) << text;
    EXPECT_EQ(shippedSettings(3).giftCodes().hashes.size(), 30u);
}

TEST(SettingsPanel, ChoosingALanguageSavesItAndBuildsTheHomeScreenAgainOnce) {
    // Flavour 1 runs the play-time limiter, which holds the first frame at start-up: it must not
    // hold the game again, and the tables must not be read again, when the home screen comes back.
    struct Case {
        const char* before;
        int entry;
        const char* after;
        const char* start;
    };
    const Case cases[] = {
        {"en", 0, "sch", "开始冒险"},
        {"sch", 2, "en", "Start"},
        {"en", 2, "en", "Start"},  // the language in use: still saved, still built again
        {"jp", 1, "tch", "開始冒險"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> entry " + std::to_string(c.entry));
        ProfileFolder folder;
        earlierLaunch(folder, [&](engine::SaveStore& s) { s.save("language", std::string(c.before)); });
        HomeLaunch::Options o;
        o.packageType = 1;
        HomeLaunch l(folder.profile(), o);
        l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
        l.play({HomeLaunch::click(settingButton)});
        if (std::string(c.before) == "jp") EXPECT_EQ(labelText(l, std::string(drop) + "/text"), "日本語");
        systemControl* first = &l.sc();
        // A mark in the loaded tables: reading them again would lose it.
        localMeta mark;
        mark.key = "testMark";
        l.tools.localConfig.insert("testMark", mark);
        std::vector<float> steps;
        auto sample = [&](HomeLaunch& h) { steps.push_back(h.t.world.time.deltaTime); };
        l.play({HomeLaunch::click(drop),
                HomeLaunch::click(std::string(drop) + "/list/item" + std::to_string(c.entry)),
                {sample, 0.1f},
                {sample, 0.1f}});
        EXPECT_EQ(l.store.load<std::string>("language"), c.after);
        EXPECT_EQ(l.tools.language, c.after);
        EXPECT_NE(&l.sc(), first) << "the home screen was not built again";
        EXPECT_TRUE(l.sc().startedUp);
        EXPECT_FALSE(l.sc().reloadRequested);
        EXPECT_FALSE(l.node(panel));
        EXPECT_EQ(labelText(l, "home/Canvas/startButton/text"), c.start);
        EXPECT_TRUE(l.tools.localConfig.find("testMark")) << "the tables were read again";
        EXPECT_EQ(steps, (std::vector<float>{TestWorld::frameSeconds, TestWorld::frameSeconds}))
            << "the limiter held the game again";
        // One home screen, with its team.
        int homes = 0;
        for (auto& n : l.t.world.root().children()) homes += n->name == "home";
        EXPECT_EQ(homes, 1);
        EXPECT_EQ(l.node("home/threeParent")->childCount(), 3u);
    }
}

TEST(SettingsPanel, TheLanguageListOpensWithTheDropAndShowsEachLanguageInItsOwnScript) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) { s.save("language", std::string("en")); });
    HomeLaunch l(folder.profile());
    l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    l.play({HomeLaunch::click(settingButton)});
    const std::string list = std::string(drop) + "/list";
    EXPECT_FALSE(l.shown(list));
    l.play({HomeLaunch::click(drop)});
    EXPECT_TRUE(l.shown(list));
    const char* names[] = {"简体中文", "繁體中文", "English"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(labelText(l, list + "/item" + std::to_string(i) + "/text"), names[i]);
    l.play({HomeLaunch::click(drop)});
    EXPECT_FALSE(l.shown(list));
}

}  // namespace

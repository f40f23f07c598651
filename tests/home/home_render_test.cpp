// The home screen drawn offscreen by the SDL front end: the start button and the step selector
// land where the template puts them. THREEFOLD_HOME_PNG names a file to write the picture to.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/render_assets.h"
#include "client/client.h"
#include "services/guide.h"
#include "support/home_fixture.h"

namespace {

uint32_t pixelAt(const std::vector<uint32_t>& pixels, engine::Vec2 logical) {
    // Logical y counts up from the bottom; the read-back rows run from the top.
    const size_t x = static_cast<size_t>(logical.x), y = static_cast<size_t>(720 - 1 - logical.y);
    return pixels[y * 1280 + x];
}

TEST(HomeRender, TheStartButtonAndTheSelectorAreDrawnWhereTheTemplatePutsThem) {
    ProfileFolder folder;
    HomeLaunch l(folder.profile());
    l.play();
    endTutorial(l.tools);  // the guide's veil is drawn in the guide's own test
    l.play({HomeLaunch::wait(0.5f)});
    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    client::ClientWindow window(l.t.world, renderAssetsOf(l.tools), o);
    l.play({HomeLaunch::wait(1.0f)});
    window.render();
    const std::vector<uint32_t> pixels = window.readLogical();
    ASSERT_EQ(pixels.size(), 1280u * 720u);
    if (const char* file = std::getenv("THREEFOLD_HOME_PNG")) EXPECT_TRUE(window.savePng(file));

    // The start button's green and the arrow's slate, a little off their centres (the labels).
    const engine::Vec2 start = TestWorld::centreOf(*l.node("home/Canvas/startButton"));
    EXPECT_EQ(pixelAt(pixels, start + engine::Vec2{-150, 0}), 0x38855200u | 0xffu);
    const engine::Vec2 info = TestWorld::centreOf(*l.node("home/Canvas/hardStep/info"));
    EXPECT_EQ(pixelAt(pixels, info + engine::Vec2{-16, -16}), 0x4d5c8000u | 0xffu);
}

}  // namespace

namespace {

// The settings panel in English over the home screen: the title, both volume tracks filled to
// their values, the caption of the language drop. THREEFOLD_SETTING_PNG names a file to write to.
TEST(HomeRender, TheSettingsPanelDrawsItsControls) {
    ProfileFolder folder;
    {
        HomeLaunch first(folder.profile());
        first.play();
        first.store.save("language", std::string("en"));
        first.store.save("bgmVolume", 0.5f);
    }
    HomeLaunch l(folder.profile());
    l.store.save("guideStep", 1);  // past the tutorial: its guide would cover the panel
    l.play({HomeLaunch::wait(0.5f), HomeLaunch::click("home/Canvas/settingButton")});
    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    client::ClientWindow window(l.t.world, renderAssetsOf(l.tools), o);
    const bool listOpen = std::getenv("THREEFOLD_SETTING_LIST") != nullptr;
    std::vector<HomeLaunch::Act> acts{HomeLaunch::wait(0.5f)};
    if (listOpen) acts.push_back(HomeLaunch::click("home/Canvas/setting/settingGroup/languageGroup/languageDrop"));
    l.play(acts);
    window.render();
    const std::vector<uint32_t> pixels = window.readLogical();
    ASSERT_EQ(pixels.size(), 1280u * 720u);
    if (const char* file = std::getenv("THREEFOLD_SETTING_PNG")) EXPECT_TRUE(window.savePng(file));

    // The music track: filled (green) left of its middle, empty (dark) right of it.
    const engine::Node* bgm = l.node("home/Canvas/setting/settingGroup/bgm");
    ASSERT_TRUE(bgm);
    const engine::ScreenRect r = engine::screenRect(*bgm);
    EXPECT_EQ(pixelAt(pixels, {r.x + r.w * 0.25f, r.y + 3}), 0x38855200u | 0xffu);
    EXPECT_EQ(pixelAt(pixels, {r.x + r.w * 0.8f, r.y + 3}), 0x14141f00u | 0xffu);
}

}  // namespace

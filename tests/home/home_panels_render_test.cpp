// The team, talent and achievement panels drawn offscreen by the SDL front end. THREEFOLD_PANELS_PNG
// names a file prefix: each panel is written to <prefix>home.png, <prefix>team.png,
// <prefix>talents.png, <prefix>achievements.png and
// <prefix>achievement-claimed.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/render_assets.h"
#include "client/client.h"
#include "home/achievements.h"
#include "support/home_fixture.h"

namespace {

// Logical y counts up from the bottom while the rows are stored from the top, so y 0 reads row 719
// and y 719 reads row 0. Fractions are cut off, and the point has to lie inside the 1280 by 720
// picture, since the index is not checked.
uint32_t pixelAt(const std::vector<uint32_t>& pixels, engine::Vec2 logical) {
    const size_t x = static_cast<size_t>(logical.x), y = static_cast<size_t>(720 - 1 - logical.y);
    return pixels[y * 1280 + x];
}

TEST(HomePanelsRender, TheThreePanelsAreDrawnOverTheHomeScreen) {
    ProfileFolder folder;
    {
        // The first launch lives in its own block: its start-up makes the profile, the saves below
        // change it, and the launch is gone before the second one opens the same profile.
        HomeLaunch first(folder.profile());
        first.play();
        engine::SaveStore& s = first.store;
        s.save("language", std::string("en"));
        s.save("guideStep", 1);  // past the tutorial: its guide would cover the panels
        s.save("Cny", 137);
        s.save("key", 1);
        auto acc = s.load<std::map<int, bool>>("acc");
        // Ids 18 and 19 are the first two nodes of the battle branch, which leaves treeIcon2 open
        // and treeIcon3 closed for the colour checks below.
        for (int id : {1, 2, 9, 18, 19}) acc[id] = true;
        s.save("acc", acc);
        auto three = s.load<std::map<int, int>>("threeCount");
        // One win with three heroes of group 1 makes achievement 1 reached, so that its entry can
        // be claimed at the end.
        three[1] = 1;
        s.save("threeCount", three);
        auto fetters = s.load<std::map<int, int>>("fetterPassCount");
        fetters[0] = 2;
        s.save("fetterPassCount", fetters);
        auto kills = s.load<std::map<int, std::vector<int>>>("killCount");
        kills[1000] = {41, 6, 1};
        kills[1001] = {35, 4, 0};
        kills[1002] = {52, 7, 2};
        s.save("killCount", kills);
        s.save("purchase", 412);
        s.save("earn", 498);
    }
    HomeLaunch l(folder.profile());
    l.play({HomeLaunch::wait(0.5f)});
    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    client::ClientWindow window(l.t.world, renderAssetsOf(l.tools), o);
    const char* prefix = std::getenv("THREEFOLD_PANELS_PNG");
    // The half second lets the last press take effect before the picture is drawn. The pixels are
    // returned with or without a prefix, so the checks do not depend on the environment variable.
    auto shot = [&](const char* name) {
        l.play({HomeLaunch::wait(0.5f)});
        window.render();
        if (prefix) EXPECT_TRUE(window.savePng(std::string(prefix) + name + ".png"));
        return window.readLogical();
    };
    shot("home");
    // head6 is hero 906, still locked here, so the picture shows the panel with a locked hero
    // picked.
    l.play({HomeLaunch::click("home/Canvas/homeButtons/teamButton"),
            HomeLaunch::click("home/Canvas/chooseHero/heros/Viewport/Content/layout/head6")});
    const auto team = shot("team");
    l.play({HomeLaunch::click("home/Canvas/chooseHero/close"), HomeLaunch::click("home/Canvas/homeButtons/talentButton"),
            HomeLaunch::click("home/Canvas/talentTree/battleBranch/treeIcon2")});
    const auto talents = shot("talents");
    // An owned slot is drawn yellow, an open one white, a closed one grey (the icon's corner).
    auto corner = [&](const char* slot) {
        // With y counting up, (-31, -31) from the centre is the lower left corner of the slot,
        // clear of the picture in its middle.
        return pixelAt(talents, TestWorld::centreOf(*l.node(std::string("home/Canvas/talentTree/") + slot)) + engine::Vec2{-31, -31});
    };
    // The colours are only compared with each other: owned against open, then open against closed.
    EXPECT_NE(corner("battleBranch/treeIcon0"), corner("battleBranch/treeIcon2"));
    EXPECT_NE(corner("battleBranch/treeIcon2"), corner("battleBranch/treeIcon3"));
    l.play({HomeLaunch::click("home/Canvas/talentTree/exitImage"), HomeLaunch::click("home/Canvas/homeButtons/achieveButton")});
    const auto achievements = shot("achievements");
    // The first entry is the reached hero group: claimed, its award shows.
    l.play({{[](HomeLaunch& h) {
                 // The entry is looked up by achievement id through the panel, and its centre is
                 // clicked wherever the list has placed it.
                 auto* panel = h.node("home/Canvas/achievement")->getComponent<achievement>();
                 h.t.world.input().click(TestWorld::centreOf(*panel->entryOf(1)));
             },
             0.1f}});
    shot("achievement-claimed");
    EXPECT_TRUE(l.shown("home/Canvas/achievement/reward/get"));
    EXPECT_EQ(team.size(), 1280u * 720u);
    EXPECT_EQ(achievements.size(), 1280u * 720u);
    EXPECT_EQ(l.t.world.faultCount(), 0);
}

}  // namespace

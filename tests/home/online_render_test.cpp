// The leaderboard screen and a rewarded video drawn offscreen by the SDL front end.
// THREEFOLD_ONLINE_PNG names a file prefix: <prefix>leaderboard.png and <prefix>video.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/render_assets.h"
#include "client/client.h"
#include "home/rewarded_video.h"
#include "services/online_services.h"
#include "support/home_fixture.h"

namespace {

// Logical y grows upward while the pixel rows run from the top, so y is flipped: y = 0 reads row
// 719 and y = 719 reads row 0. A fraction is cut off after the flip, so y = 0.5 gives 718.5 and
// reads row 718. The point must lie inside the 1280 by 720 picture, as nothing here checks it.
uint32_t pixelAt(const std::vector<uint32_t>& pixels, engine::Vec2 logical) {
    const size_t x = static_cast<size_t>(logical.x), y = static_cast<size_t>(720 - 1 - logical.y);
    return pixels[y * 1280 + x];
}

// Stands in for the server and picks its answer by URL alone. Any other address still counts as
// reached but gets a 404, so an unexpected request cannot pass for a board.
HttpAnswer boards(const HttpRequest& r, const std::atomic<bool>*) {
    HttpAnswer a;
    a.reached = true;
    a.status = 200;
    if (r.url.find("/v1/boards/gem_top_day") != std::string::npos)
        a.body = R"({"rows": [{"rank": 0, "entity": "sichuan", "region": "四川", "value": 420},
                             {"rank": 1, "entity": "beijing", "region": "北京", "value": 318},
                             {"rank": 2, "entity": "guangdong", "region": "广东", "value": 240},
                             {"rank": 3, "entity": "shanghai", "region": "上海", "value": 97},
                             {"rank": 4, "entity": "other", "region": "其他", "value": 12}]})";
    else if (r.url.find("/v1/boards/gem_all_day") != std::string::npos)
        a.body = R"({"rows": [{"rank": 0, "entity": "beijing", "region": "北京", "value": 9120},
                             {"rank": 1, "entity": "hongkong", "region": "香港", "value": 7311},
                             {"rank": 2, "entity": "taiwan", "region": "台湾", "value": 5002},
                             {"rank": 3, "entity": "mars", "region": "Mars", "value": 160}]})";
    else
        a.status = 404;
    return a;
}

TEST(OnlineRender, TheLeaderboardAndAVideoAreDrawnOverTheHomeScreen) {
    ProfileFolder folder;
    {
        // The inner scope ends this launch before the next one opens the same profile, which then
        // starts with the saved language and guide step.
        HomeLaunch first(folder.profile());
        first.play();
        first.store.save("language", std::string("en"));
        first.store.save("guideStep", 1);
    }
    HomeLaunch::Options o;
    o.packageType = 0;
    HomeLaunch l(folder.profile(), o);
    l.tools.startOnline(boards);
    l.play({HomeLaunch::wait(0.5f)});
    client::WindowOptions w;
    w.hidden = true;
    w.vsync = false;
    client::ClientWindow window(l.t.world, renderAssetsOf(l.tools), w);
    const char* prefix = std::getenv("THREEFOLD_ONLINE_PNG");
    // Renders first, so the PNG and the returned pixels both show the state at the moment of the
    // call. Without the environment variable no file is written, but the pixel checks still run.
    auto shot = [&](const char* name) {
        window.render();
        if (prefix) EXPECT_TRUE(window.savePng(std::string(prefix) + name + ".png"));
        return window.readLogical();
    };
    // Taken before any panel opens: both later pictures are compared with this one.
    window.render();
    const auto home = window.readLogical();
    l.play({HomeLaunch::click("home/Canvas/homeButtons/rankButton")});
    // The answer needs real time as well as game frames, so each round sleeps 5 ms and then plays
    // one frame. The limit of 200 rounds turns an answer that never comes into a failed assertion
    // instead of a hang.
    for (int i = 0; i < 200 && l.shown("home/Canvas/rank/loading"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        l.play({HomeLaunch::wait(1.0f / 60)});
    }
    ASSERT_FALSE(l.shown("home/Canvas/rank/loading"));
    const auto board = shot("leaderboard");
    const engine::Vec2 firstRow = TestWorld::centreOf(*l.node("home/Canvas/rank/maxRank/viewport/content/layout")->child(0));
    EXPECT_NE(pixelAt(board, firstRow), pixelAt(home, firstRow));

    l.play({HomeLaunch::click("home/Canvas/rank/close"), HomeLaunch::wait(1), HomeLaunch::click("home/Canvas/homeButtons/talentButton"),
            HomeLaunch::click("home/Canvas/talentTree/adButton", 2.3f)});
    ASSERT_TRUE(l.shown("tools/toolsCanvas/rewardVideo"));
    const auto video = shot("video");
    // The comparison is with the bare home screen, not the talent tree the video covers, so the
    // assertion that the video node is shown is needed too.
    const engine::Vec2 centre = TestWorld::centreOf(*l.node("tools/toolsCanvas/rewardVideo/screen"));
    EXPECT_NE(pixelAt(video, centre), pixelAt(home, centre));
}

}  // namespace

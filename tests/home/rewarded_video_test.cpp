// The rewarded videos' local stand-in and the leaderboard screen, pressed through the input
// queue in an online flavour: "noAdv" before the first video has loaded, a video watched to the
// end grants once, one closed early grants nothing, the next loads when one closes; the
// leaderboard's free views, its video offer and its rows.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ui.h"
#include "home/rewarded_video.h"
#include "run/run_context.h"
#include "services/online_services.h"
#include "services/tools.h"
#include "support/home_fixture.h"

namespace {

using Act = HomeLaunch::Act;
constexpr const char* tree = "home/Canvas/talentTree";
constexpr const char* video = "tools/toolsCanvas/rewardVideo";
constexpr const char* rankPanel = "home/Canvas/rank";

std::string lastTip(HomeLaunch& l) {
    engine::Node* tips = l.tools.tipsContainer.get();
    if (!tips || tips->childCount() == 0) return "";
    engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
    return text ? engine::getComponentInChildren<engine::Label>(*text)->text : "";
}

engine::Label* labelAt(HomeLaunch& l, const std::string& path) {
    engine::Node* n = l.node(path);
    return n ? n->getComponent<engine::Label>() : nullptr;
}

void pastTheTutorial(const ProfileFolder& folder, int rankAdvTimes = 10) {
    HomeLaunch l(folder.profile());
    l.play();
    l.store.save("guideStep", 1);
    l.store.save("rankAdvTimes", rankAdvTimes);
}

HomeLaunch::Options flavour(int n) {
    HomeLaunch::Options o;
    o.packageType = n;
    return o;
}

TEST(RewardedVideo, NoAdvBeforeTheFirstLoadThenAWatchedVideoGrantsOnce) {
    ProfileFolder folder;
    pastTheTutorial(folder);
    HomeLaunch l(folder.profile(), flavour(0));
    l.play({HomeLaunch::click("home/Canvas/homeButtons/talentButton"), HomeLaunch::click(std::string(tree) + "/adButton")});
    EXPECT_EQ(lastTip(l), l.tools.getLocalString("noAdv"));
    EXPECT_FALSE(l.shown(video));
    // Loaded a second later: the same offer plays the video, which grants at its end, once.
    l.play({HomeLaunch::wait(rewardedVideoAds::loadSeconds), HomeLaunch::click(std::string(tree) + "/adButton", 1)});
    ASSERT_TRUE(l.shown(video));
    EXPECT_EQ(l.store.load<int>("Cny"), 0);
    rewardedVideoAds& ads = *rewardedVideoAdsOf(l.t.world);
    const int playing = ads.onScreenAd;
    l.play({HomeLaunch::wait(rewardedVideoAds::videoSeconds)});
    EXPECT_EQ(l.store.load<int>("Cny"), 20);
    EXPECT_EQ(l.store.load<int>("advDiamondTimes"), 4);
    EXPECT_EQ(labelAt(l, std::string(video) + "/countdown")->text, l.tools.getLocalString("videoDone"));
    // A repeated completion grants nothing more, and the video on screen is still the one held.
    ads.onVideoComplete(playing);
    EXPECT_EQ(l.store.load<int>("Cny"), 20);
    EXPECT_EQ(ads.rewardAd, playing);
    EXPECT_TRUE(l.shown(video));
    // Closing it lets it go and loads the next.
    l.play({HomeLaunch::click(std::string(video) + "/close")});
    EXPECT_FALSE(l.shown(video));
    EXPECT_EQ(ads.rewardAd, 0);
    l.play({HomeLaunch::wait(rewardedVideoAds::loadSeconds + 0.1f)});
    EXPECT_NE(ads.rewardAd, 0);
    EXPECT_NE(ads.rewardAd, playing);
}

TEST(RewardedVideo, AVideoClosedEarlyGrantsNothingAndTheOfferStaysOpen) {
    ProfileFolder folder;
    pastTheTutorial(folder);
    HomeLaunch l(folder.profile(), flavour(1));
    l.play({HomeLaunch::wait(rewardedVideoAds::loadSeconds + 0.2f), HomeLaunch::click("home/Canvas/homeButtons/talentButton"),
            HomeLaunch::click(std::string(tree) + "/adButton", 2), HomeLaunch::click(std::string(video) + "/close", 0.1f)});
    EXPECT_FALSE(l.shown(video));
    EXPECT_EQ(l.store.load<int>("Cny"), 0);
    EXPECT_EQ(l.store.load<int>("advDiamondTimes"), 5);
    EXPECT_FALSE(rewardedVideoAdsOf(l.t.world)->rewardWaiting());
}

TEST(RewardedVideo, TheRunsOffersPlayThroughTheSameService) {
    ProfileFolder folder;
    pastTheTutorial(folder);
    for (int n : {0, 3}) {
        HomeLaunch l(folder.profile(), flavour(n));
        l.play({HomeLaunch::click("home/Canvas/startButton", 2)});
        RunContext* run = l.sc().run();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->rewardedVideo.get() != nullptr, n == 0) << n;
    }
}

// ---------------------------------------------------------------- the leaderboard screen

// The service as a sender: two boards, the second with a region the game's table lacks.
HttpAnswer boards(const HttpRequest& r, const std::atomic<bool>*) {
    HttpAnswer a;
    a.reached = true;
    a.status = 200;
    if (r.url.find("/v1/boards/gem_top_day") != std::string::npos)
        a.body = R"({"rows": [{"rank": 0, "entity": "sichuan", "region": "四川", "value": 200},
                             {"rank": 1, "entity": "beijing", "region": "北京", "value": 120},
                             {"rank": 2, "entity": "other", "region": "其他", "value": 90},
                             {"rank": 3, "entity": "shanghai", "region": "上海", "value": 10}]})";
    else if (r.url.find("/v1/boards/gem_all_day") != std::string::npos)
        a.body = R"({"rows": [{"rank": 0, "entity": "mars", "region": "火星", "value": 999}]})";
    else
        a.status = 404, a.body = "{}";
    return a;
}

// Frames (and a little real time for the worker) until the panel's boards arrive.
void untilBoards(HomeLaunch& l) {
    for (int i = 0; i < 200 && l.shown(std::string(rankPanel) + "/loading"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        l.play({HomeLaunch::wait(1.0f / 60)});
    }
}

TEST(Leaderboard, AFreeViewShowsBothBoardsThenTheVideoOfferOpensIt) {
    ProfileFolder folder;
    pastTheTutorial(folder, 1);
    HomeLaunch l(folder.profile(), flavour(0));
    l.tools.startOnline(boards);
    l.play({HomeLaunch::click("home/Canvas/homeButtons/rankButton")});
    ASSERT_TRUE(l.shown(rankPanel));
    untilBoards(l);
    EXPECT_FALSE(l.shown(std::string(rankPanel) + "/loading"));
    EXPECT_EQ(l.store.load<int>("rankAdvTimes"), 0);
    engine::Node* day = l.node(std::string(rankPanel) + "/maxRank/viewport/content/layout");
    engine::Node* all = l.node(std::string(rankPanel) + "/allRank/viewport/content/layout");
    ASSERT_EQ(day->childCount(), 4u);
    ASSERT_EQ(all->childCount(), 1u);
    auto text = [](engine::Node* row, const char* part) { return row->find(part)->getComponent<engine::Label>()->text; };
    auto colour = [](engine::Node* row) { return row->find("num")->getComponent<engine::Label>()->color; };
    EXPECT_EQ(text(day->child(0), "rank"), "1");
    EXPECT_EQ(text(day->child(0), "city"), "四川");
    EXPECT_EQ(text(day->child(0), "num"), "200");
    EXPECT_EQ(colour(day->child(2)).b, 0.0f);  // the first three rows are yellow
    EXPECT_EQ(colour(day->child(3)).b, 1.0f);
    EXPECT_EQ(text(all->child(0), "city"), "火星");  // a region the table lacks: the row's own text

    // No free view left: the question, and its yes plays a video whose end opens the panel.
    l.play({HomeLaunch::click(std::string(rankPanel) + "/close"), HomeLaunch::click("home/Canvas/homeButtons/rankButton")});
    EXPECT_FALSE(l.shown(rankPanel));
    ASSERT_TRUE(l.shown("home/Canvas/askNode"));
    EXPECT_EQ(labelAt(l, "home/Canvas/askNode/des")->text, l.tools.getLocalString("rankAdv"));
    l.play({HomeLaunch::wait(rewardedVideoAds::loadSeconds), HomeLaunch::click("home/Canvas/askNode/yes"),
            HomeLaunch::wait(rewardedVideoAds::videoSeconds + 0.2f)});
    EXPECT_TRUE(l.shown(rankPanel));
    EXPECT_FALSE(l.shown("home/Canvas/askNode"));
    untilBoards(l);
    EXPECT_EQ(l.store.load<int>("rankAdvTimes"), 0);  // never below 0
}

TEST(Leaderboard, FlavourThreeHasNoButton) {
    ProfileFolder folder;
    pastTheTutorial(folder);
    for (int n : {0, 3}) {
        HomeLaunch l(folder.profile(), flavour(n));
        l.play();
        EXPECT_EQ(l.shown("home/Canvas/homeButtons/rankButton"), n != 3) << n;
    }
}

}  // namespace

// Several runs in a row on one profile (autoplay --runs): the home screen's panels between them,
// the same bytes twice, run k the same whatever the number of runs, and a talent bought between
// two runs read by the next run.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "home/profile.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "support/saved_run.h"
#include "support/temp_store.h"

namespace {

std::string play(AutoplayOptions o, int& status) {
    std::ostringstream out;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(o);
    o.out = &out;
    status = runAutoplay(o);
    return out.str();
}

std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(AutoplayRuns, TheSameBytesTwiceAndRunKWhateverTheNumberOfRuns) {
    AutoplayOptions o;
    o.seed = 3;
    o.runs = 4;
    int status = -1;
    const std::string a = play(o, status);
    EXPECT_EQ(status, 0) << a;
    EXPECT_EQ(a, play(o, status));
    const auto lines = linesOf(a);
    ASSERT_EQ(lines.size(), 5u) << a;
    EXPECT_EQ(lines[0].rfind("run  1: step  0 team 1000,1001,1002 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[4].rfind("profile: ", 0), 0u);
    EXPECT_EQ(lines[4].find(" 0/27 talents"), std::string::npos) << "no talent bought: " << lines[4];
    o.runs = 2;
    const auto two = linesOf(play(o, status));
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0], lines[0]);
    EXPECT_EQ(two[1], lines[1]);
}

// A player who owns the first node of rows 0 and 1 and holds 19 gems: nothing is bought before
// the first run (the cheapest open node, row 2's +20 health, costs 20); its gems buy it after, and
// the second run's heroes are made with 20 more health.
// A profile of the bot's, made before it plays and changed as a test needs.
void prepareProfile(const std::string& file, const std::function<void(engine::SaveStore&)>& change) {
    const engine::Settings settings = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
    auto opened = engine::SaveStore::open(file, settings.storePassword());
    engine::SaveStore& s = opened.store;
    AutoplayOptions parsed;
    parsed.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(parsed);
    createProfile(s, *parsed.tables, appVersionNumber(settings.appVersion()), engine::SystemClock().now(), {});
    s.save("guideStep", 1);
    change(s);
}

// A key in the profile: before the first run the bot opens the first locked hero it can (906)
// and takes it into the team.
TEST(AutoplayRuns, AKeyOpensAHeroThatGoesIntoTheNextRun) {
    TempStore folder;
    const std::string file = (folder.dir / "key.db").string();
    prepareProfile(file, [](engine::SaveStore& s) { s.save("key", 1); });
    AutoplayOptions o;
    o.seed = 3;
    o.runs = 1;
    o.profile = file;
    int status = -1;
    const std::string out = play(o, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out.rfind("run  1: step  0 team 906,1000,1001 ", 0), 0u) << out;
    EXPECT_NE(out.find(", 0 keys, 7/12 heroes open,"), std::string::npos) << out;
}

// Achievements reached before (a win with three of the first hero group, a Vanguard win): the bot
// claims both through the panel before the first run; the hero and the blessing are the profile's.
TEST(AutoplayRuns, TheBotClaimsEveryClaimableAchievement) {
    TempStore folder;
    const std::string file = (folder.dir / "claims.db").string();
    prepareProfile(file, [](engine::SaveStore& s) {
        auto three = s.load<std::map<int, int>>("threeCount");
        three[1] = 1;
        s.save("threeCount", three);
        auto fetters = s.load<std::map<int, int>>("fetterPassCount");
        fetters[0] = 1;
        s.save("fetterPassCount", fetters);
    });
    AutoplayOptions o;
    o.seed = 3;
    o.runs = 1;
    o.profile = file;
    int status = -1;
    const std::string out = play(o, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(" achievements  2\n"), std::string::npos) << out;
    EXPECT_NE(out.find(", 7/12 heroes open, 2/21 achievement stages claimed,"), std::string::npos) << out;
    EXPECT_NE(out.find(", 1 blessing unlocks,"), std::string::npos) << out;
}

TEST(AutoplayRuns, ATalentBoughtBetweenRunsIsReadByTheNextRun) {
    TempStore folder;
    const std::string file = (folder.dir / "long.db").string();
    prepareProfile(file, [](engine::SaveStore& s) {
        auto acc = s.load<std::map<int, bool>>("acc");
        acc[1] = acc[9] = true;
        s.save("acc", acc);
        s.save("Cny", 19);
    });
    AutoplayOptions o;
    o.seed = 3;
    o.runs = 2;
    o.profile = file;
    std::vector<int> health;  // hero 0's max health in each run, as the run made it
    bool inRun = false;
    o.frame = [&](engine::World& w) {
        w.step(1.0f / 60.0f);
        engine::Node* canvas = w.find("mainGame/Canvas");
        mainGame* mg = canvas ? canvas->getComponent<mainGame>() : nullptr;
        if (!mg) inRun = false;
        if (mg && !inRun && mg->heroAt(0)) {
            inRun = true;
            health.push_back(mg->heroAt(0)->bloodMax);
        }
        return true;
    };
    int status = -1;
    const std::string out = play(o, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(health, (std::vector<int>{200, 220})) << out;
    const auto lines = linesOf(out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" talents  2 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" talents  3 "), std::string::npos) << lines[1];
}

}  // namespace

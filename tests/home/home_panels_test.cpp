// The home screen's team, talent and achievement panels, pressed through the input queue: the
// grid with its hidden heroes, unlocking with a key, pick and remove, "needChoose3" and the saved
// team; a talent bought with gems; an achievement claimed and the red dot.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/back_key.h"
#include "battle/main_player.h"
#include "engine/ui.h"
#include "engine/subtree.h"
#include "home/achievements.h"
#include "home/talent_tree.h"
#include "home/team_select.h"
#include "items/solider.h"
#include "run/run_context.h"
#include "support/home_fixture.h"

namespace {

using Flags = std::map<int, bool>;
using States = std::map<int, std::vector<int>>;

constexpr const char* team = "home/Canvas/chooseHero";
constexpr const char* tree = "home/Canvas/talentTree";
constexpr const char* achieve = "home/Canvas/achievement";

std::string labelText(HomeLaunch& l, const std::string& path) {
    engine::Node* n = l.node(path);
    engine::Label* label = n ? n->getComponent<engine::Label>() : nullptr;
    return label ? label->text : "(no label at " + path + ")";
}

HomeLaunch::Act click(const std::string& path) { return HomeLaunch::click(path); }
std::string head(int j) { return std::string(team) + "/heros/Viewport/Content/layout/head" + std::to_string(j); }

// A profile of an earlier launch past the tutorial (whose guide would cover the panels), changed
// as the test needs.
void earlier(const ProfileFolder& f, const std::function<void(engine::SaveStore&)>& change = {}) {
    HomeLaunch l(f.profile());
    l.play();
    l.store.save("guideStep", 1);
    if (change) change(l.store);
}

TEST(HomePanels, TheTeamPanelShowsHiddenHeroesUnlocksPicksAndSavesTheTeam) {
    ProfileFolder folder;
    earlier(folder, [](engine::SaveStore& s) {
        s.save("key", 1);
        s.save("language", std::string("en"));
    });
    HomeLaunch l(folder.profile());
    l.play({click("home/Canvas/homeButtons/teamButton")});
    ASSERT_TRUE(l.shown(team));
    EXPECT_EQ(labelText(l, std::string(team) + "/key/text"), "1");
    // heroList: 1000 1001 1002 1003 | 1004 1005 906 907 | 1008 909 910 911.
    EXPECT_EQ(labelText(l, head(3) + "/name"), "????");  // 1003, hidden and locked
    EXPECT_EQ(labelText(l, head(6) + "/name"), l.tools.getLocalString("heroName906"));
    EXPECT_TRUE(l.shown(head(6) + "/lock"));
    EXPECT_FALSE(l.shown(head(0) + "/lock"));
    EXPECT_FLOAT_EQ(l.node(std::string(team) + "/heros/Viewport/Content")->rect().sizeDelta.y, 375);
    // The first of the team shows at once; a hidden hero offers no key, only its achievement.
    EXPECT_EQ(labelText(l, std::string(team) + "/name"), l.tools.getLocalString("heroName1002"));
    l.play({click(head(3))});
    EXPECT_FALSE(l.shown(std::string(team) + "/unlock"));
    EXPECT_TRUE(l.shown(std::string(team) + "/achieveUnlock"));
    EXPECT_EQ(labelText(l, std::string(team) + "/name"), "????");
    // 906: the key opens it, and it can be picked at once; three chosen: "needChoose3" after a removal.
    l.play({click(head(6))});
    EXPECT_TRUE(l.shown(std::string(team) + "/unlock"));
    l.play({click(std::string(team) + "/unlock")});
    EXPECT_EQ(l.store.load<int>("key"), 0);
    EXPECT_TRUE(l.store.load<Flags>("heroLock").at(906));
    EXPECT_FALSE(l.shown(head(6) + "/lock"));
    l.play({click(std::string(team) + "/chooseHead0"), click(std::string(team) + "/choose")});  // 1002 out
    l.play({click(std::string(team) + "/start")});
    EXPECT_TRUE(l.shown(team)) << "confirmed with two heroes";
    EXPECT_EQ(l.store.load<std::vector<int>>("team"), (std::vector<int>{1002, 1001, 1000}));
    l.play({click(head(6)), click(std::string(team) + "/choose"), click(std::string(team) + "/start")});
    EXPECT_FALSE(l.node(team));
    EXPECT_EQ(l.store.load<std::vector<int>>("team"), (std::vector<int>{1001, 1000, 906}));
    EXPECT_EQ(l.sc().team, (std::vector<int>{1001, 1000, 906}));
    // The new hero walks on the home screen and goes into the next run.
    l.play({HomeLaunch::wait(0.2f)});
    EXPECT_EQ(l.sc().teamNode[2]->getComponent<mainPlayer>()->id, 906);
    l.play({click("home/Canvas/startButton"), HomeLaunch::wait(1.5f)});
    RunContext* mg = l.sc().run();
    ASSERT_TRUE(mg);
    EXPECT_EQ(mg->heroAt(0)->id, 906);
    EXPECT_EQ(l.t.world.faultCount(), 0);
}

TEST(HomePanels, ClosingDropsPicksButKeepsAKeyUnlock) {
    ProfileFolder folder;
    earlier(folder, [](engine::SaveStore& s) { s.save("key", 0); });
    HomeLaunch l(folder.profile());
    l.play({click("home/Canvas/homeButtons/teamButton"), click(std::string(team) + "/chooseHead0"),
            click(std::string(team) + "/choose"), click(head(6)), click(std::string(team) + "/unlock")});
    EXPECT_FALSE(l.store.load<Flags>("heroLock").at(906)) << "no key, no hero";
    l.play({click(std::string(team) + "/close")});
    EXPECT_FALSE(l.node(team));
    EXPECT_EQ(l.store.load<std::vector<int>>("team"), (std::vector<int>{1002, 1001, 1000}));
}

TEST(HomePanels, ATalentIsBoughtWithGemsAndTheHomeScreenShowsWhatIsLeft) {
    ProfileFolder folder;
    earlier(folder, [](engine::SaveStore& s) { s.save("Cny", 45); });
    HomeLaunch l(folder.profile());
    l.play();
    EXPECT_EQ(labelText(l, "home/Canvas/homeButtons/gem/text"), "45");
    EXPECT_FALSE(l.shown(tree));
    const std::string slot0 = std::string(tree) + "/battleBranch/treeIcon0";
    const std::string slot1 = std::string(tree) + "/battleBranch/treeIcon1";
    l.play({click("home/Canvas/homeButtons/talentButton")});
    // No node picked, no price: a bare "0" would read as a free node.
    EXPECT_FALSE(l.shown(std::string(tree) + "/price"));
    EXPECT_FALSE(l.shown(std::string(tree) + "/priceIcon"));
    l.play({click(slot1)});
    EXPECT_TRUE(l.shown(std::string(tree) + "/price"));
    EXPECT_FALSE(l.shown(std::string(tree) + "/buy")) << "column 1 is not open yet";
    l.play({click(slot0)});
    EXPECT_EQ(labelText(l, std::string(tree) + "/price"), "20");
    l.play({click(std::string(tree) + "/buy")});
    EXPECT_EQ(l.store.load<int>("Cny"), 25);
    EXPECT_TRUE(l.store.load<Flags>("acc").at(18));
    EXPECT_EQ(labelText(l, "home/Canvas/homeButtons/gem/text"), "25");
    EXPECT_FALSE(l.shown(std::string(tree) + "/buy"));
    // The next node is open now, and too dear.
    l.play({click(slot1), click(std::string(tree) + "/buy")});
    EXPECT_EQ(l.store.load<int>("Cny"), 25);
    EXPECT_FALSE(l.store.load<Flags>("acc").at(19));
    l.play({click(std::string(tree) + "/exitImage")});
    EXPECT_FALSE(l.shown(tree));
    EXPECT_EQ(l.sc().reCountAccEffect().at(16.0f), 20.0f);
}

// After a restart the last column's owned node shows owned and offers no purchase.
TEST(HomePanels, AnOwnedNodeOfTheLastColumnIsNotForSaleAfterARestart) {
    ProfileFolder folder;
    earlier(folder, [](engine::SaveStore& s) {
        auto acc = s.load<Flags>("acc");
        for (int id : {1, 2, 3, 4, 5, 26, 6, 7, 8}) acc[id] = true;  // row 0, columns 0 … 8
        s.save("acc", acc);
        s.save("Cny", 500);
    });
    HomeLaunch l(folder.profile());
    l.play({click("home/Canvas/homeButtons/talentButton"), click(std::string(tree) + "/goldBranch/treeIcon8")});
    auto* panel = l.node(tree)->getComponent<talentTree>();
    EXPECT_EQ(panel->layout.shade[0][8], talentShade::yellow);
    EXPECT_FALSE(l.shown(std::string(tree) + "/buy"));
    EXPECT_EQ(l.store.load<int>("Cny"), 500);
}

// Esc closes the panel on top: the award over the achievements, then each panel.
TEST(HomePanels, EscClosesThePanelOnTop) {
    ProfileFolder folder;
    earlier(folder, [](engine::SaveStore& s) { s.save("threeCount", std::map<int, int>{{1, 1}, {2, 0}, {3, 0}}); });
    HomeLaunch l(folder.profile());
    HomeLaunch::Act esc{[](HomeLaunch& h) { EXPECT_TRUE(backOnEsc(h.t.world)); }, 0.1f};
    l.play({click("home/Canvas/homeButtons/teamButton"), esc});
    EXPECT_FALSE(l.node(team));
    l.play({click("home/Canvas/homeButtons/talentButton"), esc});
    EXPECT_FALSE(l.shown(tree));
    l.play({click("home/Canvas/homeButtons/achieveButton")});
    engine::Node* entry = l.node(achieve)->getComponent<achievement>()->entryOf(1);
    l.play({{[entry](HomeLaunch& h) { h.t.world.input().click(TestWorld::centreOf(*entry)); }, 0.1f}, esc});
    EXPECT_TRUE(l.shown(achieve));
    EXPECT_FALSE(l.shown(std::string(achieve) + "/reward"));
    l.play({esc});
    EXPECT_FALSE(l.node(achieve));
}

std::string lastTip(HomeLaunch& l) {
    engine::Node* tips = l.tools.tipsContainer.get();
    if (!tips || tips->childCount() == 0) return "";
    engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
    return text ? engine::getComponentInChildren<engine::Label>(*text)->text : "";
}

// Flavour 3 hides the gem offer; elsewhere it goes to the rewarded video (none loads on the
// desktop, so nothing is granted), and with no views left today it says so.
TEST(HomePanels, TheGemOfferByVideo) {
    for (int flavour : {3, 4}) {
        ProfileFolder folder;
        earlier(folder);
        HomeLaunch::Options o;
        o.packageType = flavour;
        HomeLaunch l(folder.profile(), o);
        l.play({click("home/Canvas/homeButtons/talentButton")});
        EXPECT_EQ(l.shown(std::string(tree) + "/adButton"), flavour != 3) << flavour;
        if (flavour == 3) continue;
        EXPECT_EQ(labelText(l, std::string(tree) + "/adButton/times"), "5/5");
        l.play({click(std::string(tree) + "/adButton")});
        EXPECT_EQ(lastTip(l), l.tools.getLocalString("noAdv"));
        EXPECT_EQ(l.store.load<int>("Cny"), 0);
        EXPECT_EQ(l.store.load<int>("advDiamondTimes"), 5);
        l.store.save("advDiamondTimes", 0);
        l.play({click(std::string(tree) + "/adButton")});
        EXPECT_EQ(lastTip(l), l.tools.getLocalString("todayAdvFull"));
    }
}

TEST(HomePanels, AReachedAchievementShowsTheRedDotAndIsClaimedInThePanel) {
    ProfileFolder folder;
    earlier(folder, [](engine::SaveStore& s) {
        auto three = s.load<std::map<int, int>>("threeCount");
        three[1] = 1;  // a win with three of the first group: hero 1003
        s.save("threeCount", three);
    });
    HomeLaunch l(folder.profile());
    l.play();
    EXPECT_TRUE(l.shown("home/Canvas/homeButtons/achieveButton/red"));
    l.play({click("home/Canvas/homeButtons/achieveButton")});
    ASSERT_TRUE(l.shown(achieve));
    auto* panel = l.node(achieve)->getComponent<achievement>();
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->achieveList[0], (std::vector<int>{1}));
    engine::Node* entry = panel->entryOf(1);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->find("red")->activeSelf());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(labelText(l, std::string(achieve) + "/bossKillRank/rank" + std::to_string(i)), l.tools.getLocalString("noRank"));
    l.play({{[entry](HomeLaunch& h) { h.t.world.input().click(TestWorld::centreOf(*entry)); }, 0.1f}});
    EXPECT_TRUE(l.shown(std::string(achieve) + "/reward/get"));
    EXPECT_EQ(labelText(l, std::string(achieve) + "/reward/get/name"), l.tools.getLocalString("heroName1003"));
    EXPECT_TRUE(l.store.load<Flags>("heroLock").at(1003));
    EXPECT_EQ(l.store.load<States>("achieveState").at(1)[0], 2);
    EXPECT_FALSE(l.shown("home/Canvas/homeButtons/achieveButton/red"));
    l.play({click(std::string(achieve) + "/reward/close"), click(std::string(achieve) + "/exitButton")});
    EXPECT_FALSE(l.node(achieve));
    // The hidden hero now shows in the grid, open.
    l.play({click("home/Canvas/homeButtons/teamButton")});
    EXPECT_EQ(labelText(l, head(3) + "/name"), l.tools.getLocalString("heroName1003"));
    EXPECT_FALSE(l.shown(head(3) + "/lock"));
}

}  // namespace

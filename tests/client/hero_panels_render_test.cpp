// The hero detail panel, the odds panel on each tab, the profession roll and the start wheel drawn
// offscreen over the run screen. The pictures go to the build folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.h"
#include "rooms/start_wheel.h"
#include "support/drawn_run.h"
#include "support/test_world.h"
#include "ui/hero_tips.h"
#include "ui/profession_roll.h"

namespace {


// The button at the path is drawn where its node is: its middle differs from the panel beside it.
void expectFace(DrawnRun& d, const std::string& path) {
    engine::Node* n = d.f.world.find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->activeInHierarchy()) << path;
    const engine::ScreenRect r = engine::screenRect(*n);
    EXPECT_NE(d.at(r.centre()), d.at({r.x - 6, r.centre().y})) << path;
}

}  // namespace

TEST(HeroPanelsDrawn, DetailOddsRollAndWheel) {
    DrawnRun d({1000, 1001, 1002}, "en");
    RunFixture& f = d.f;
    f.advance(3);  // the banner has gone, the start wheel is open
    d.shoot("panels_start_wheel.png");
    expectFace(d, "mainGame/Canvas/roomNode/startWheel/rollButton");
    auto* wheel = f.world.find("mainGame/Canvas/roomNode/startWheel")->getComponent<startWheel>();
    wheel->times = 1;
    wheel->startCommonRoll();
    f.advance(1.5f);
    d.shoot("panels_start_wheel_turning.png");
    f.advance(4);
    d.shoot("panels_start_wheel_prize.png");
    for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());

    f.hero(0).fetter = {{0, 1}, {7, 0}};
    f.hero(0).changeProfession(3, false);
    heroTipsPanels* panels = heroTipsOf(f.mg);
    ASSERT_NE(panels, nullptr);
    panels->showSoliderTips(0);
    d.shoot("panels_hero_detail.png");
    expectFace(d, "mainGame/Canvas/soliderTips/soliderTips/re");
    panels->showSoliderTips(2);
    d.shoot("panels_hero_detail_right.png");
    panels->closeSoliderTips();

    panels->showRatioTips(0);
    d.shoot("panels_odds_equipment.png");
    engine::Node* ratio = f.world.find("mainGame/Canvas/windowPool/ratioTips");
    ASSERT_NE(ratio, nullptr);
    engine::Node* icon = ratio->find("layer0/layout/element4/equipIcon3");
    ASSERT_NE(icon, nullptr);
    f.world.input().pointerDown(TestWorld::centreOf(*icon));
    d.shoot("panels_odds_tooltip.png");
    f.world.input().pointerUp(TestWorld::centreOf(*icon));
    for (int tab = 1; tab < 3; ++tab) {
        f.world.input().click(TestWorld::centreOf(*ratio->find("label" + std::to_string(tab))));
        d.shoot("panels_odds_tab" + std::to_string(tab) + ".png");
        EXPECT_TRUE(ratio->find("layer" + std::to_string(tab))->activeInHierarchy());
    }
    f.world.destroy(ratio);

    f.mg.purse().talentNum = 3;
    panels->showSoliderTips(1);
    panels->rollProfession(1);
    f.advance(1.2f);
    d.shoot("panels_profession_rolling.png");
    f.advance(3.5f);
    d.shoot("panels_profession_stopped.png");
    expectFace(d, "mainGame/Canvas/randomProfession/panel/yesButton");
    expectFace(d, "mainGame/Canvas/randomProfession/panel/noButton");
}

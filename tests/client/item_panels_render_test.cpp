// The run screen's item panels drawn offscreen: the blessing row, the curse button and list, the
// item tooltip and the curse offer. The pictures go to the build folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "app/render_assets.h"
#include "client/client.h"
#include "support/drawn_run.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

namespace {

using Drawn = DrawnRun;

}  // namespace

TEST(ItemPanels, DrawnWhereTheirNodesAre) {
    Drawn d;
    RunFixture& f = d.f;
    for (int id : {1, 12, 34, 46}) f.mg.blessings().getABless(id, false);
    f.mg.curses().evilEnergy.clear();
    f.mg.curses().evilEnergyPool = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int k = 0; k < 7; ++k) {
        f.mg.getARandomEvilEnergy(false);
        f.frame();
        f.world.input().click(TestWorld::centreOf(*f.world.find("mainGame/Canvas/getEvilEnergy")));
        f.frame();
    }
    f.mg.itemView().openEvilEnergyList();
    engine::Node* icon = f.world.find("mainGame/Canvas/itemBar/blessIconParent/blessIcon1");
    ASSERT_NE(icon, nullptr);
    f.world.input().pointerDown(TestWorld::centreOf(*icon));
    d.shoot("item_panels_bag_list_tooltip.png");
    engine::Node* tip = f.world.find("mainGame/Canvas/blessTips");
    ASSERT_TRUE(tip && tip->activeSelf());
    const uint32_t onTip = d.at(TestWorld::centreOf(*tip));
    f.world.input().pointerUp(TestWorld::centreOf(*icon));
    d.shoot("item_panels_bag_list.png");
    EXPECT_NE(d.at(TestWorld::centreOf(*tip)), onTip) << "the tooltip was drawn, then gone";

    f.mg.battle().curEffect[20] = 1;
    f.mg.getARandomEvilEnergy(true);
    d.shoot("item_panels_curse_offer.png");
    engine::Node* re = f.world.find("mainGame/Canvas/getEvilEnergy/re");
    ASSERT_TRUE(re && re->activeSelf());
    EXPECT_NE(d.at(TestWorld::centreOf(*re)), d.at(TestWorld::centreOf(*re) + engine::Vec2{0, -60}));

    // An equipment tooltip with its fetter's skill hanging below it.
    f.world.input().click(TestWorld::centreOf(*f.world.find("mainGame/Canvas/getEvilEnergy")));
    f.mg.itemView().openEvilEnergyList();
    f.mg.itemView().showItemTips(912, "equip", 1, icon);
    d.shoot("item_panels_equip_tooltip.png");
    engine::Node* nested = tip->find("skillBlessTips");
    ASSERT_TRUE(nested && nested->activeSelf());
}

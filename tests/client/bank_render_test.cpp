// The bank drawn offscreen over the run screen: its three dealings, an open deposit, the
// insurance, and the list panel of contracts under the bank button. The pictures go to the build
// folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/widgets.h"
#include "rooms/bank.h"
#include "support/drawn_run.h"
#include "support/test_world.h"

namespace {

const std::string bankPath = "mainGame/Canvas/roomNode/BANK";

struct DrawnBank : DrawnRun {
    BANK* bank = nullptr;
    DrawnBank() {
        f.advance(3);  // the chapter's banner has gone
        for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
        f.mg.purse().coinNum = 40;
        engine::Node& panel = f.world.templates().instantiate(*f.tools.loadTemplate("BANK"), *f.mg.roomNode);
        bank = panel.getComponent<BANK>();
        bank->initBANK(f.mg, false);
        f.frame();
    }
    void press(const std::string& path) {
        engine::Node* n = f.world.find(path);
        ASSERT_NE(n, nullptr) << path;
        f.world.input().click(TestWorld::centreOf(*n));
        f.advance(0.3f);
    }
    // Something is drawn at the node's centre: it differs from the panel's back beside the
    // dealings, or from the sky where the node sits outside the panel.
    void expectOver(const std::string& path, engine::Vec2 plain) {
        engine::Node* n = f.world.find(path);
        ASSERT_NE(n, nullptr) << path;
        EXPECT_NE(at(TestWorld::centreOf(*n)), at(plain)) << path;
    }
};

}  // namespace

TEST(BankRender, DealingsAndTheListPanelDrawn) {
    DrawnBank d;
    d.shoot("bank_dealings.png");
    const engine::Vec2 back = TestWorld::centreOf(*d.f.world.find(bankPath + "/back")) + engine::Vec2{0, 100};
    for (const char* b : {"businessButton0", "businessButton1", "businessButton2"}) d.expectOver(bankPath + "/" + b, back);

    d.press(bankPath + "/businessButton0");
    d.press(bankPath + "/goldSlider");  // the middle of the slider: 30 of 20..40
    d.shoot("bank_deposit.png");
    EXPECT_EQ(d.bank->businessNum, 30);
    for (const char* c : {"confirmButton", "backButton", "goldSlider"}) d.expectOver(bankPath + "/" + c, back);

    d.press(bankPath + "/backButton");
    d.press(bankPath + "/businessButton2");
    d.shoot("bank_insurance.png");
    d.expectOver(bankPath + "/insureImage", back);

    d.press(bankPath + "/backButton");
    d.press(bankPath + "/businessButton1");
    d.press(bankPath + "/confirmButton");
    d.f.mg.bankBusinessList.push_back({0, 48, 0});
    d.f.mg.renewBankBadge();
    d.press("mainGame/Canvas/bankButton");
    d.shoot("bank_list.png");
    engine::Node* tips = d.f.world.find("mainGame/Canvas/bankBusinessTips/tips/back");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->rectSize().y, 2 * bankBusinessTips::entryHeight);
    // The list's entries stand in its back, below the bank button and clear of the top bar's counts.
    const engine::ScreenRect list = engine::screenRect(*tips);
    const engine::ScreenRect button = engine::screenRect(*d.f.world.find("mainGame/Canvas/bankButton"));
    EXPECT_LE(list.y + list.h, button.y);
    for (const char* label : {"top/coinText", "top/talentText", "top/waveText"})
        EXPECT_FALSE(engine::screenRect(*d.f.world.find(std::string("mainGame/Canvas/") + label)).contains(list.centre())) << label;
    d.expectOver("mainGame/Canvas/bankButton/red", TestWorld::centreOf(*d.f.world.find("mainGame/Canvas/bankButton")) + engine::Vec2{-40, 0});
}

// The heal room and the treasure choice drawn offscreen over the run screen. The pictures go to the
// build folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "app/render_assets.h"
#include "client/client.h"
#include "engine/widgets.h"
#include "rooms/heal_room.h"
#include "support/drawn_run.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

namespace {

struct Drawn : DrawnRun {
    // A button is drawn where its node is: its face differs from the panel just above it.
    void expectDrawn(const char* path) {
        engine::Node* n = f.world.find(path);
        ASSERT_NE(n, nullptr) << path;
        const engine::Vec2 c = TestWorld::centreOf(*n);
        const float half = n->rectSize().y / 2;
        EXPECT_NE(at(c + engine::Vec2{0, half - 4}), at(c + engine::Vec2{0, half + 4})) << path;
    }
};

}  // namespace

TEST(RoomPanels, HealRoomAndTreasureChoiceDrawn) {
    Drawn d;
    RunFixture& f = d.f;
    f.advance(3);  // the chapter's banner has gone
    // A room's entry clears the room area; here the start wheel is still in it.
    for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
    engine::Node& heal = f.world.templates().instantiate(*f.tools.loadTemplate("healRoom"), *f.mg.roomNode);
    heal.getComponent<healRoom>()->initHealRoom(f.mg, false);
    d.shoot("room_panels_heal.png");
    for (const char* gift : {"singleHealButton", "groupHealButton", "talentButton"})
        d.expectDrawn((std::string("mainGame/Canvas/roomNode/healRoom/") + gift).c_str());

    f.world.destroy(&heal);
    ASSERT_TRUE(f.mg.rooms);
    f.mg.rooms->chooseTreasure(f.mg, false, 1);
    engine::Node* offer = f.world.find("mainGame/Canvas/roomNode/chooseTreasure/choiceButton2");
    ASSERT_NE(offer, nullptr);
    f.world.input().click(TestWorld::centreOf(*offer));
    d.shoot("room_panels_treasure.png");
    for (const char* path : {"mainGame/Canvas/roomNode/chooseTreasure/choiceButton0",
                             "mainGame/Canvas/roomNode/chooseTreasure/choiceButton1",
                             "mainGame/Canvas/roomNode/chooseTreasure/choose"})
        d.expectDrawn(path);
    // The tooltip of the selected offer leaves the take button uncovered, so it can be pressed.
    engine::Node* tips = f.world.find("mainGame/Canvas/blessTips");
    ASSERT_TRUE(tips && tips->activeSelf());
    engine::Node* take = f.world.find("mainGame/Canvas/roomNode/chooseTreasure/choose");
    EXPECT_FALSE(engine::screenRect(*tips).contains(TestWorld::centreOf(*take)));
}

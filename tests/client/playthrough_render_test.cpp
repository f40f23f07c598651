// What a first playthrough by mouse looks at, drawn offscreen: the road map's reachable rooms, the
// potion copy picker's way out. The pictures go to the build folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "data/codes.h"
#include "engine/ui.h"
#include "map/road_map.h"
#include "support/drawn_run.h"
#include "support/pointer_script.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

TEST(Playthrough, TheRoadMapMarksTheRoomsThatCanBeEntered) {
    DrawnRun d;
    RunFixture& f = d.f;
    f.advance(3);
    roadMap& map = placeRoadMap(f.mg, false);
    openRoadMap(f.mg);
    d.shoot("playthrough_road_map.png");
    // Each slot of level 0 in use wears its frame: the frame's colour shows just outside the icon.
    for (int j = 0; j < map.maxCount; ++j) {
        roomNode* r = map.slot(0, j);
        if (!r->isUsed) continue;
        const engine::Vec2 c = TestWorld::centreOf(r->node());
        const float half = r->node().rectSize().x / 2;
        EXPECT_EQ(d.at(c + engine::Vec2{half + 5, 0}), d.at(c + engine::Vec2{0, half + 5})) << j;
        EXPECT_NE(d.at(c + engine::Vec2{half + 5, 0}), d.at(c + engine::Vec2{half + 12, 0})) << j;
    }
}

TEST(Playthrough, ThePotionCopyPickerHasAWayOut) {
    DrawnRun d;
    RunFixture& f = d.f;
    f.advance(3);
    for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
    int copy = -1, other = -1;
    for (const auto& [id, p] : f.tools.potionConfig) {
        const int kind = p.effect.empty() ? -1 : static_cast<int>(p.effect[0][0]);
        if (kind == potionKind::copy && copy < 0) copy = id;
        else if (kind != potionKind::copy && other < 0) other = id;
    }
    ASSERT_GE(copy, 0);
    f.mg.magicBag = {{copy, 100}, {other, 100}, {-1, 0}};
    f.mg.showMagicBag();
    f.mg.drinkPotion(0);
    engine::Node* close = f.world.find("mainGame/Canvas/choosePotion/close");
    ASSERT_TRUE(close && close->activeInHierarchy());
    d.shoot("playthrough_copy_picker.png");
    pointerOf(f.world).tap(TestWorld::centreOf(*close));
    f.frame();
    EXPECT_EQ(f.world.find("mainGame/Canvas/choosePotion"), nullptr);
    d.shoot("playthrough_copy_picker_closed.png");
}

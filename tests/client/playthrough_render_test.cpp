// What a first playthrough by mouse looks at, drawn offscreen: the road map's reachable rooms, the
// potion copy picker's way out. The pictures go to the build folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "data/codes.h"
#include "engine/ui.h"
#include "engine/widgets.h"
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
    f.mg.potions().magicBag = {{copy, 100}, {other, 100}, {-1, 0}};
    f.mg.itemView().showMagicBag();
    f.mg.potions().drinkPotion(0);
    engine::Node* close = f.world.find("mainGame/Canvas/choosePotion/close");
    ASSERT_TRUE(close && close->activeInHierarchy());
    d.shoot("playthrough_copy_picker.png");
    pointerOf(f.world).tap(TestWorld::centreOf(*close));
    f.frame();
    EXPECT_EQ(f.world.find("mainGame/Canvas/choosePotion"), nullptr);
    d.shoot("playthrough_copy_picker_closed.png");
}

// A hero is taken by a press on its figure or on its panel's background and let go over another
// hero's figure or panel: the two change places. Let go anywhere else, nothing changes.
TEST(Playthrough, DraggingAHeroOrItsPanelReordersTheHeroes) {
    enum Spot { figure, panel, ground };
    struct Case {
        const char* what;
        Spot from, to;
        bool swaps;
    } cases[] = {
        {"figure onto figure", figure, figure, true},
        {"figure onto panel", figure, panel, true},
        {"panel onto figure", panel, figure, true},
        {"panel onto panel", panel, panel, true},
        {"figure onto the ground", figure, ground, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawnRun d;
        RunFixture& f = d.f;
        f.advance(4);
        for (auto& child : f.mg.roomNode->children()) f.world.destroy(child.get());
        f.frame();
        auto spot = [&](Spot s, size_t hero) -> engine::Vec2 {
            if (s == ground) return {1000, 330};
            if (s == panel) {
                const engine::ScreenRect r = engine::screenRect(*f.mg.soliderMessageNode[hero]);
                return {r.x + 12, r.y + r.h - 12};  // the panel's background, beside its name
            }
            const engine::Vec2 feet = f.world.worldToScreen(f.hero(hero).node().position());
            return {feet.x, feet.y + 60};  // the hero's chest
        };
        std::vector<int> ids;
        for (size_t i = 0; i < 3; ++i) ids.push_back(f.hero(i).id);
        const engine::Vec2 from = spot(c.from, 0), to = spot(c.to, 2);
        pointerOf(f.world).down(from).glide(from, to, 8);
        if (c.from == figure && c.to == figure) d.shoot("playthrough_hero_dragged.png");
        pointerOf(f.world).up(to);
        f.frame();
        EXPECT_EQ(f.hero(0).id, c.swaps ? ids[2] : ids[0]);
        EXPECT_EQ(f.hero(2).id, c.swaps ? ids[0] : ids[2]);
        EXPECT_EQ(f.hero(1).id, ids[1]);
        if (c.from == panel && c.to == panel) d.shoot("playthrough_heroes_after_drag.png");
    }
}

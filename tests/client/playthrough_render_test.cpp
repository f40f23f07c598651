// What a first playthrough by mouse looks at, drawn offscreen: the road map's reachable rooms, the
// potion copy picker's way out, the hero drag, the item icons and tooltips under what covers them.
// The pictures go to the build folder for a look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "map/road_map.h"
#include "rooms/auto_chess.h"
#include "support/drawn_run.h"
#include "support/pointer_script.h"
#include "support/run_fixture.h"
#include "support/test_world.h"
#include "ui/tooltip_rules.h"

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
                const engine::ScreenRect r = engine::screenRect(*f.mg.battle().soliderMessageNode[hero]);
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

// The item bar's icons stay under what covers the room (the road map, a question) and clear of the
// map button; the item tooltip never covers the button that answers it, and goes with its item
// and when the road map covers the room.
TEST(Playthrough, ItemIconsAndTooltipsStayUnderWhatCoversThem) {
    DrawnRun d;
    RunFixture& f = d.f;
    f.advance(3);
    for (int id : {1, 12, 34}) f.mg.blessings().getABless(id, false);
    for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
    f.frame();
    f.mg.purse().coinNum = 100;
    engine::Node& shop = f.world.templates().instantiate(*f.tools.loadTemplate("autoChess"), *f.mg.roomNode);
    f.mg.roomEventNode = &shop;
    shop.getComponent<autoChess>()->initAutoChess(f.mg, false);
    engine::Node* map = f.world.find("mainGame/Canvas/openRoadMapButton");
    ASSERT_NE(map, nullptr);
    map->setActive(true);
    f.frame();

    // Three blessings: clear of the map button.
    std::vector<engine::Node*> icons;
    for (int k = 0; k < 3; ++k) icons.push_back(f.world.find("mainGame/Canvas/itemBar/blessIconParent/blessIcon" + std::to_string(k)));
    const engine::ScreenRect button = engine::screenRect(*map);
    for (engine::Node* icon : icons) {
        ASSERT_NE(icon, nullptr);
        const engine::ScreenRect r = engine::screenRect(*icon);
        EXPECT_FALSE(r.x < button.x + button.w && button.x < r.x + r.w && r.y < button.y + button.h && button.y < r.y + r.h);
    }
    // The third shelf place's tooltip leaves the purchase button uncovered.
    pointerOf(f.world).tap(TestWorld::centreOf(*shop.find("shelf/place2")));
    d.shoot("playthrough_shop_third_place.png");
    engine::Node* tips = f.world.find("mainGame/Canvas/blessTips");
    ASSERT_TRUE(tips && tips->activeSelf());
    const engine::ScreenRect cover = coveredRect(*tips);
    const engine::Vec2 buy = TestWorld::centreOf(*shop.find("purchaseButton"));
    EXPECT_FALSE(cover.contains(buy));
    const engine::Vec2 onIcon = TestWorld::centreOf(*icons[0]) + engine::Vec2{-20, 0};
    const uint32_t iconLit = d.at(onIcon);

    // The road map covers the room: the tooltip goes and the icons lie under the map's veil.
    openRoadMap(f.mg);
    d.shoot("playthrough_map_over_the_blessings.png");
    EXPECT_FALSE(tips->activeSelf());
    EXPECT_NE(d.at(onIcon), iconLit);
    closeRoadMap(f.mg);

    // A question: the icons lie under its veil, and a tooltip shown meanwhile keeps off its answers.
    f.mg.inventory().getAEquip(f.hero(0).equips[0][0], 0);
    f.frame();
    engine::Node* bag0 = f.world.find("mainGame/Canvas/bottomBack/equipBag/equip0");
    engine::Node* slot = f.world.find("mainGame/Canvas/bottomBack/solider0/equip0");
    pointerOf(f.world).drag(TestWorld::centreOf(*bag0), TestWorld::centreOf(*slot));
    engine::Node* ask = f.world.find("mainGame/Canvas/askNode");
    ASSERT_NE(ask, nullptr);
    d.shoot("playthrough_merge_question.png");
    EXPECT_NE(d.at(onIcon), iconLit);
    std::vector<uint32_t> answers;
    for (const char* answer : {"yes", "no"}) answers.push_back(d.at(TestWorld::centreOf(*ask->find(answer)) + engine::Vec2{-70, 20}));
    // A tooltip that shows meanwhile (a resting pointer, a hover) lies under the question.
    f.mg.itemView().showItemTips(f.hero(0).equips[0][0], "equip", 0, slot->find("equipIcon"));
    d.shoot("playthrough_merge_question_tooltip.png");
    ASSERT_TRUE(tips->activeSelf());
    EXPECT_LT(tips->siblingIndex(), ask->siblingIndex());
    size_t k = 0;
    for (const char* answer : {"yes", "no"})
        EXPECT_EQ(d.at(TestWorld::centreOf(*ask->find(answer)) + engine::Vec2{-70, 20}), answers[k++]) << answer;
    // The tooltip goes with the item that showed it.
    f.world.destroy(slot->find("equipIcon"));
    f.frame();
    f.frame();
    EXPECT_FALSE(tips->activeSelf());
}

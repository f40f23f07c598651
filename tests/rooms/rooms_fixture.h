#pragma once
// A run on its chapter's road map whose rooms are entered by pressing buttons through the input
// queue, as the player (and the autoplay bot) does.
#include <gtest/gtest.h>

#include <string>

#include "data/codes.h"
#include "engine/ui.h"
#include "map/map_fixture.h"
#include "map/road_map.h"
#include "support/test_world.h"

struct RoomRun : MapRun {
    RoomRun() {
        // The chapter's banner and the start wheel come first.
        f.advance(3);
    }
    roadMap& map() { return *roadMapOf(mg); }
    engine::Node& next() { return *mg.nextButtonNode; }
    static bool shown(const engine::Node* n) { return n && n->activeInHierarchy() && !n->destroyPending(); }
    // The node at a path from the world root, gone once its object is on its way out.
    engine::Node* at(const std::string& path) {
        engine::Node* n = f.world.find(path);
        return n && !n->destroyPending() ? n : nullptr;
    }
    void press(engine::Node& n) {
        f.world.input().click(TestWorld::centreOf(n));
        f.frame();
    }
    // Presses the node at the path; false when it is not shown.
    bool press(const std::string& path) {
        engine::Node* n = at(path);
        if (!shown(n)) return false;
        press(*n);
        return true;
    }
    std::string label(const std::string& path) {
        engine::Node* n = at(path);
        auto* l = n ? n->getComponent<engine::Label>() : nullptr;
        return l ? l->text : "<none>";
    }
    // A level-0 room of the type, entered from the map; a battle room's battle is won.
    void play(int type) {
        roomNode* room = nullptr;
        for (int j = 0; j < map().maxCount && !room; ++j)
            if (roomNode* r = map().slot(0, j); r && r->isUsed && r->enterRoomButton->interactable) room = r;
        ASSERT_NE(room, nullptr);
        room->resetType(type);
        ASSERT_TRUE(shown(&next()));
        press(next());
        press(room->node());
        f.advance(3.6f);
        const bool battle = type == roomType::equipmentShop || type == roomType::potionShop ||
                            type == roomType::elite || type == roomType::boss;
        if (battle) {
            press(next());
            ASSERT_TRUE(mg.battle().inBattle);
            f.killEnemies();
            f.frame();
            ASSERT_FALSE(mg.battle().inBattle);
        }
    }
};

// The road map: shape, room types and their draws, layout and links, the stored map and its
// restore, the colours and buttons of a route, clicks, and the text form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/ui.h"
#include "map/map_fixture.h"

namespace {

struct Link {
    int level = -1, slot = -1;
    friend bool operator==(const Link&, const Link&) = default;
};
Link linkOf(const engine::Weak<roomNode>& r) { return r ? Link{r->level, r->roomIndex} : Link{}; }

std::vector<roomNode*> roomsOf(const roadMap& map, int level) {
    std::vector<roomNode*> out;
    for (int j = 0; j < map.maxCount; ++j)
        if (roomNode* r = map.slot(level, j); r->isUsed) out.push_back(r);
    return out;
}

// A room responds exactly when it wears the frame that marks it reachable.
bool responding(const roomNode& r) {
    const bool on = r.enterRoomButton->interactable;
    const engine::Node* frame = r.node().find("reachable");
    EXPECT_EQ(frame && frame->activeSelf(), on) << "level " << r.level << " slot " << r.roomIndex;
    return on;
}

}  // namespace

// Over many layout seeds: level 0 has one to five rooms, every room leads on, links never cross,
// a right link is only kept when it differs from the left one, and the last level leads to the boss.
TEST(RoadMap, ShapeRulesHoldForEveryLayoutSeed) {
    MapRun run;
    std::set<size_t> firstLevelSizes;
    int rightKept = 0, rightDropped = 0, sharedTargets = 0;
    for (int seed = 0; seed < 150; ++seed) {
        SCOPED_TRACE(seed);
        roadMap& map = run.build(seed);
        const int last = map.maxLevel - 1;
        const size_t first = roomsOf(map, 0).size();
        EXPECT_GE(first, 1u);
        EXPECT_LE(first, 5u);
        firstLevelSizes.insert(first);
        int links = 0;
        for (int level = 0; level < last; ++level) {
            std::set<int> targets;
            int highestSoFar = 0;
            for (roomNode* room : roomsOf(map, level)) {
                const auto& stored = map.connectSet[static_cast<size_t>(level)][static_cast<size_t>(room->roomIndex)];
                ASSERT_TRUE(room->left);
                const Link left = linkOf(room->left);
                EXPECT_EQ(left.level, level + 1);
                EXPECT_TRUE(room->left->isUsed);
                EXPECT_EQ(stored[0], left.level);
                EXPECT_EQ(stored[1], left.slot);
                // Links never cross: each room's targets start where the previous room's ended.
                EXPECT_GE(left.slot, highestSoFar);
                highestSoFar = left.slot;
                if (!targets.insert(left.slot).second) ++sharedTargets;
                ++links;
                if (room->right) {
                    const Link right = linkOf(room->right);
                    EXPECT_GT(right.slot, left.slot);
                    EXPECT_LE(right.slot - left.slot, 2);
                    EXPECT_EQ(stored[2], right.level);
                    EXPECT_EQ(stored[3], right.slot);
                    highestSoFar = right.slot;
                    targets.insert(right.slot);
                    ++rightKept;
                    ++links;
                } else {
                    EXPECT_EQ(stored[2], -1);
                    EXPECT_EQ(stored[3], -1);
                    ++rightDropped;
                }
            }
            // Every room of the next level is reached, and nothing else is.
            std::set<int> rooms;
            for (roomNode* r : roomsOf(map, level + 1)) rooms.insert(r->roomIndex);
            EXPECT_EQ(targets, rooms);
            for (int j = 0; j < map.maxCount; ++j) {
                roomNode& slot = *map.slot(level, j);
                EXPECT_EQ(slot.node().activeSelf(), slot.isUsed);
                if (!slot.isUsed) {
                    EXPECT_FALSE(slot.left);
                    EXPECT_EQ(map.connectSet[static_cast<size_t>(level)][static_cast<size_t>(j)],
                              (std::array<int, 4>{-1, -1, -1, -1}));
                }
            }
        }
        for (int j = 0; j < map.maxCount; ++j) {
            roomNode& slot = *map.slot(last, j);
            EXPECT_EQ(slot.left.get(), map.bossRoom.get());
            EXPECT_FALSE(slot.right);
            EXPECT_EQ(map.connectSet[static_cast<size_t>(last)][static_cast<size_t>(j)], (std::array<int, 4>{13, 0, -1, -1}));
            if (slot.isUsed) ++links;
        }
        EXPECT_EQ(static_cast<int>(map.lines->childCount()), links);
        run.drop(map);
    }
    EXPECT_GT(firstLevelSizes.size(), 1u);  // repeated draws of a slot give fewer rooms
    EXPECT_GT(rightKept, 0);
    EXPECT_GT(rightDropped, 0);
    EXPECT_GT(sharedTargets, 0);  // two rooms may lead to the same room
}

// One draw from randomBase per slot, level by level, from the level's list; the layout generator
// alone decides the shape, so chapters and the tutorial share it.
TEST(RoadMap, RoomTypesDrawOncePerSlotFromTheRunsGenerator) {
    const std::vector<int> base{0, 0, 0, 1, 1, 1, 2, 2, 3, 6, 7};
    const std::vector<int> early{0, 0, 0, 1, 1, 1, 2, 2, 6, 7};
    const std::vector<int> late3{0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 6};
    auto listOf = [&](int level, int chapter, bool guide) -> std::vector<int> {
        switch (level) {
            case 0: return {0};
            case 1: return guide ? std::vector<int>{1} : std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2};
            case 2: case 3: case 6: case 8: return early;
            case 7: return {3};
            case 9: case 10: case 11: return chapter == 3 ? late3 : base;
            case 12: return {6};
            default: return base;
        }
    };
    struct Case {
        int chapter;
        bool guide;
    };
    std::vector<bool> firstShape;
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{1, true}}) {
        SCOPED_TRACE(::testing::Message() << "chapter " << c.chapter << (c.guide ? ", tutorial" : ""));
        MapRun run;
        run.mg.missionNum = c.chapter;
        if (c.guide) run.store().save("guideStep", 0);
        engine::Random replay = run.mg.battle().randomBase;
        roadMap& map = run.place();
        std::vector<bool> shape;
        for (int i = 0; i < map.maxLevel; ++i)
            for (int j = 0; j < map.maxCount; ++j) {
                const auto list = listOf(i, c.chapter, c.guide);
                const int k = replay.Next(0, static_cast<int>(list.size()));
                const roomNode& r = *map.slot(i, j);
                EXPECT_EQ(r.roomTypeIndex, list[static_cast<size_t>(k)]) << i << "," << j;
                EXPECT_EQ(r.type, roomNode::roomTypeList[static_cast<size_t>(r.roomTypeIndex)]);
                EXPECT_EQ(r.image->sprite, "icon/roomIcon" + std::to_string(r.roomTypeIndex));
                EXPECT_EQ(map.mapSet[static_cast<size_t>(i)][static_cast<size_t>(j)][0], static_cast<float>(r.roomTypeIndex));
                shape.push_back(r.isUsed);
            }
        // Exactly maxLevel × maxCount draws: the generators go on in step.
        for (int n = 0; n < 3; ++n) EXPECT_EQ(replay.nextU32(), run.mg.battle().randomBase.nextU32());
        if (c.guide)
            for (int j = 0; j < map.maxCount; ++j) EXPECT_EQ(map.slot(1, j)->type, "potionStore");
        if (firstShape.empty()) firstShape = shape;
        EXPECT_EQ(shape, firstShape);

        // The boss: the look of the first enemy of the chapter's boss stage (the fixture's 7503
        // starts with enemy 4, of type 4).
        roomNode& boss = *map.bossRoom;
        EXPECT_EQ(boss.type, "bossRoom");
        EXPECT_EQ(boss.roomTypeIndex, 4);
        EXPECT_EQ(boss.image->sprite, "icon/boss4");
        EXPECT_FALSE(responding(boss));
        EXPECT_TRUE(run.mg.route.empty());
    }
}

// The stored map comes back exactly: types, rooms, places, links and their images, and neither
// generator is drawn from.
TEST(RoadMap, ARestoredMapEqualsTheGeneratedOneWithoutADraw) {
    MapRun run;
    run.mg.route = {{0, 0}};  // a fresh map empties the route
    roadMap& made = run.place();
    EXPECT_TRUE(run.mg.route.empty());
    const engine::Random before = run.mg.battle().randomBase;
    const engine::Random worldBefore = run.f.world.random();

    roadMap& back = run.build(made.iSeed, true);
    engine::Random a = before, b = run.mg.battle().randomBase;
    for (int n = 0; n < 3; ++n) EXPECT_EQ(a.nextU32(), b.nextU32());
    engine::Random c = worldBefore, d = run.f.world.random();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(c.nextU32(), d.nextU32());
    engine::Random fresh(static_cast<uint64_t>(made.iSeed));
    for (int n = 0; n < 3; ++n) EXPECT_EQ(fresh.nextU32(), back.random.nextU32());

    EXPECT_EQ(back.mapSet, made.mapSet);
    EXPECT_EQ(back.connectSet, made.connectSet);
    for (int i = 0; i < made.maxLevel; ++i)
        for (int j = 0; j < made.maxCount; ++j) {
            SCOPED_TRACE(::testing::Message() << "level " << i << " slot " << j);
            const roomNode &x = *made.slot(i, j), &y = *back.slot(i, j);
            EXPECT_EQ(y.type, x.type);
            EXPECT_EQ(y.image->sprite, x.image->sprite);
            EXPECT_EQ(y.isUsed, x.isUsed);
            EXPECT_EQ(y.node().activeSelf(), x.node().activeSelf());
            EXPECT_EQ(linkOf(y.left), linkOf(x.left));
            EXPECT_EQ(linkOf(y.right), linkOf(x.right));
            EXPECT_NEAR(y.node().position().x, x.node().position().x, 1e-3);
            EXPECT_NEAR(y.node().position().y, x.node().position().y, 1e-3);
            EXPECT_EQ(responding(y), responding(x));
        }
    ASSERT_EQ(back.lines->childCount(), made.lines->childCount());
    for (size_t k = 0; k < made.lines->childCount(); ++k) {
        const engine::Node &x = *made.lines->child(k), &y = *back.lines->child(k);
        EXPECT_NEAR(y.position().x, x.position().x, 1e-3);
        EXPECT_NEAR(y.position().y, x.position().y, 1e-3);
        EXPECT_NEAR(y.localRotation(), x.localRotation(), 1e-3);
        EXPECT_NEAR(y.rectData()->sizeDelta.x, x.rectData()->sizeDelta.x, 1e-3);
        const auto* img = y.getComponent<engine::Image>();
        EXPECT_NEAR(img->materialFloat("PerSplitWidth"), std::max(1000 / y.rectData()->sizeDelta.x, 1.0f), 1e-4);
        EXPECT_NEAR(img->materialFloat("Width"), 500 / y.rectData()->sizeDelta.x, 1e-4);
    }
    EXPECT_EQ(roadMapText(back), roadMapText(made));
}

// The store holds the map as the arrays say, flattened level by level and slot by slot, and both
// arrays are written together: a failed write of the links leaves no rooms behind.
TEST(RoadMap, TheMapIsStoredInOneBatch) {
    {
        MapRun run;
        roadMap& map = run.place();
        std::vector<float> rooms;
        std::vector<int> links;
        for (int i = 0; i < map.maxLevel; ++i)
            for (int j = 0; j < map.maxCount; ++j)
                for (int k = 0; k < 4; ++k) {
                    rooms.push_back(map.mapSet[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(k)]);
                    links.push_back(map.connectSet[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(k)]);
                }
        EXPECT_EQ(run.store().load<std::vector<float>>("mapSet"), rooms);
        EXPECT_EQ(run.store().load<std::vector<int>>("connectSet"), links);
        // Slot places are world positions after the layout.
        const roomNode& r = *roomsOf(map, 0).front();
        EXPECT_EQ(map.mapSet[0][static_cast<size_t>(r.roomIndex)][1], r.node().position().x);
        EXPECT_EQ(map.mapSet[0][static_cast<size_t>(r.roomIndex)][3], 1.0f);
    }
    {
        MapRun run;
        run.store().save("connectSet", std::string("a key of another type"));
        EXPECT_THROW(run.place(), engine::SaveTypeError);
        EXPECT_FALSE(run.store().exists("mapSet"));
    }
}

// Resuming inside a chapter: the route's rooms are yellow, the levels behind gray and closed,
// and only the links of the last room respond.
TEST(RoadMap, ARestoredRouteSetsColoursAndButtons) {
    MapRun run;
    roadMap& made = run.place();
    roomNode& first = *roomsOf(made, 0).back();
    roomNode& second = *first.left;
    run.mg.route = {{0, first.roomIndex}, {1, second.roomIndex}};
    roadMap& back = run.build(made.iSeed, true);

    for (int i = 0; i < back.maxLevel; ++i)
        for (int j = 0; j < back.maxCount; ++j) {
            SCOPED_TRACE(::testing::Message() << "level " << i << " slot " << j);
            const roomNode& r = *back.slot(i, j);
            const bool entered = (i == 0 && j == first.roomIndex) || (i == 1 && j == second.roomIndex);
            const bool offered = i == 2 && (linkOf(back.slot(1, second.roomIndex)->left) == Link{2, j} ||
                                            linkOf(back.slot(1, second.roomIndex)->right) == Link{2, j});
            const engine::Color want = entered ? roomYellow : i <= 1 ? roomGray : roomWhite;
            EXPECT_EQ(r.image->color, want);
            EXPECT_EQ(responding(r), offered);
        }
}

// A click through the input queue enters the room, closes its level and hides the map; rooms of
// later levels and the boss do not respond yet; the close button hides the map.
TEST(RoadMap, ClickingARoomEntersItAndClosesItsLevel) {
    MapRun run;
    std::vector<roomNode*> entered;
    const engine::Connection watching = roadMapStateOf(run.mg).enterRoom.connect([&](roomNode& r) { entered.push_back(&r); });
    roadMap& map = run.place();
    EXPECT_FALSE(map.node().activeSelf());
    openRoadMap(run.mg);
    auto clickOn = [&](const roomNode& r) {
        run.f.world.input().click(TestWorld::centreOf(r.node()));
        run.f.frame();
    };
    // Only the rooms that can be entered respond (and are marked so); a click on any other one is
    // refused with a tip.
    for (int i = 0; i < map.maxLevel; ++i)
        for (const roomNode* r : roomsOf(map, i)) EXPECT_EQ(responding(*r), i == 0) << i;
    EXPECT_FALSE(responding(*map.bossRoom));
    clickOn(*roomsOf(map, 1).front());
    EXPECT_EQ(run.f.newestTip(), run.f.tools.getLocalString("roomOutOfReach"));
    clickOn(*map.bossRoom);
    EXPECT_TRUE(entered.empty());
    EXPECT_TRUE(map.node().activeSelf());

    roomNode& chosen = *roomsOf(map, 0).back();
    clickOn(chosen);
    ASSERT_EQ(entered, std::vector<roomNode*>{&chosen});
    EXPECT_FALSE(map.node().activeSelf());
    for (int j = 0; j < map.maxCount; ++j) {
        const roomNode& r = *map.slot(0, j);
        EXPECT_FALSE(responding(r));
        EXPECT_EQ(r.image->color, &r == &chosen ? roomYellow : roomGray);
    }

    openRoadMap(run.mg);
    ASSERT_TRUE(run.f.world.find("mainGame/Canvas/roadMap/closeRoadMap"));
    run.f.world.input().click(TestWorld::centreOf(*run.f.world.find("mainGame/Canvas/roadMap/closeRoadMap")));
    run.f.frame();
    EXPECT_FALSE(map.node().activeSelf());
    EXPECT_EQ(entered.size(), 1u);

    // The boss room lies past the right edge of the screen: the map scrolls to it, and once it
    // responds its button enters it and hides the map.
    openRoadMap(run.mg);
    map.bossRoom->setResponding(true);
    map.node().getComponent<engine::ScrollView>()->setNormalizedPosition({1, 0});
    const engine::Vec2 boss = TestWorld::centreOf(map.bossRoom->node());
    EXPECT_LT(boss.x, run.f.world.screenWidth);
    clickOn(*map.bossRoom);
    EXPECT_EQ(entered.back(), map.bossRoom.get());
    EXPECT_FALSE(map.node().activeSelf());
}

TEST(RoadMap, TextShowsEverySlotRowWithTheBossInTheMiddle) {
    MapRun run;
    roadMap& map = run.place();
    std::istringstream text(roadMapText(map));
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), static_cast<size_t>(map.maxCount));
    for (int row = 0; row < map.maxCount; ++row) {
        const std::string& line = rows[static_cast<size_t>(map.maxCount - 1 - row)];
        for (int i = 0; i < map.maxLevel; ++i) {
            const roomNode& r = *map.slot(i, row);
            EXPECT_EQ(line.at(static_cast<size_t>(2 * i)), r.isUsed ? roomLetter(r.roomTypeIndex) : '.') << row << "," << i;
        }
        EXPECT_EQ(line.back() == 'B', row == (map.maxCount - 1) / 2);
    }
    std::cout << roadMapText(map);
}

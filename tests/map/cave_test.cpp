// The cave: its chain over many draws of the engine source, and the way in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/ui.h"
#include "map/cave.h"
#include "map/map_fixture.h"

TEST(Cave, TheChainNeverLinksTwoSlotsThreeApart) {
    MapRun run;
    run.place();
    const std::set<int> caveTypes{0, 1, 2, 3, 6};
    std::set<size_t> lengths;
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        engine::Node& panel = run.f.world.templates().instantiate(*run.f.tools.loadTemplate("cave"), *run.mg.battle().canvas);
        cave& c = *panel.getComponent<cave>();
        const engine::Random draws = run.mg.battle().randomBase;
        c.initCave(run.mg);
        const std::vector<int>& chain = c.chain;
        ASSERT_GE(chain.size(), 2u);
        ASSERT_LE(chain.size(), 7u);  // at most six rooms, then the exit
        EXPECT_EQ(chain.back(), cave::exitIndex);
        lengths.insert(chain.size());
        for (size_t k = 0; k + 1 < chain.size(); ++k) {
            const roomNode& from = *c.caveNodes[static_cast<size_t>(chain[k])];
            EXPECT_EQ(from.left.get(), c.caveNodes[static_cast<size_t>(chain[k + 1])].get());
            if (k + 2 < chain.size()) EXPECT_NE(std::abs(chain[k + 1] - chain[k]), 3);
        }
        EXPECT_EQ(std::set<int>(chain.begin(), chain.end()).size(), chain.size());
        for (int k = 0; k <= cave::exitIndex; ++k) {
            const roomNode& r = *c.caveNodes[static_cast<size_t>(k)];
            const bool inChain = std::find(chain.begin(), chain.end(), k) != chain.end();
            EXPECT_EQ(r.isUsed, inChain);
            EXPECT_EQ(r.node().activeSelf(), inChain);
            EXPECT_TRUE(r.inCave);
            EXPECT_EQ(r.enterRoomButton->interactable, k == chain.front());
            EXPECT_TRUE(caveTypes.count(r.roomTypeIndex));
        }
        EXPECT_EQ(c.lines->childCount(), chain.size() - 1);
        // Seven room types from the run's generator, one per slot; the shape took none of them.
        engine::Random replay = draws;
        for (int k = 0; k < 7; ++k) replay.Next(0, 6);
        EXPECT_EQ(replay.nextU32(), run.mg.battle().randomBase.nextU32());
        run.f.world.destroy(&panel);
        run.f.world.flushDestroyed();
    }
    // A chain may end at its first room, and may run to six.
    EXPECT_TRUE(lengths.count(2));
    EXPECT_TRUE(lengths.count(7));
}

TEST(Cave, EnteringFromTheMapAndCheckingOut) {
    MapRun run;
    roadMap& map = run.place();
    openRoadMap(run.mg);
    const int slot = map.mapNodes[0].back()->isUsed ? map.maxCount - 1 : 0;
    map.clickCave(0, slot);
    roadMapState& state = roadMapStateOf(run.mg);
    ASSERT_TRUE(state.caveNode);
    EXPECT_FALSE(map.node().activeSelf());
    EXPECT_EQ(map.slot(0, slot)->image->color, roomYellow);
    EXPECT_FALSE(map.slot(0, slot)->enterRoomButton->interactable);

    // A cave room hides the cave panel; the next button brings it back.
    cave& c = *state.caveNode->getComponent<cave>();
    roomNode& start = *c.caveNodes[static_cast<size_t>(c.chain.front())];
    run.f.world.input().click(TestWorld::centreOf(start.node()));
    run.f.frame();
    EXPECT_FALSE(state.caveNode->activeSelf());
    openCave(run.mg);
    EXPECT_TRUE(state.caveNode->activeSelf());

    // The room's entry blocks input until its screen transition is over.
    run.f.advance(3.6f);
    run.f.world.input().click(TestWorld::centreOf(*state.caveNode->find("checkOut")));
    run.f.frame();
    EXPECT_FALSE(state.caveNode);
    EXPECT_TRUE(map.node().activeSelf());
}

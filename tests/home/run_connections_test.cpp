// A run made by the start button is wired to everything the game needs of it: the map and rooms
// answer the run's steps, the home screen hears the way back and a raised best step, and no step
// of the run's start finds nothing connected.
#include <gtest/gtest.h>

#include "home/system_control.h"
#include "map/road_map.h"
#include "map/room_dispatch.h"
#include "run/main_game.h"
#include "services/guide.h"
#include "support/home_fixture.h"

TEST(RunConnections, ARunFromTheHomeScreenHasEveryConnectionItNeeds) {
    ProfileFolder folder;
    HomeLaunch l(folder.profile());
    l.play();
    endTutorial(l.tools);  // a player past the tutorial: its guide does not cover the start button
    l.play({HomeLaunch::click("home/Canvas/startButton", 0.3f), HomeLaunch::wait(4)});
    RunContext* mg = l.sc().run();
    ASSERT_TRUE(mg);
    engine::Node* dispatchNode = l.node("mainGame/roomDispatch");
    ASSERT_TRUE(dispatchNode);
    auto* dispatch = dispatchNode->getComponent<roomDispatch>();
    ASSERT_TRUE(dispatch);
    EXPECT_TRUE(mg->rooms.providedBy(*dispatch));
    EXPECT_EQ(mg->backHome.size(), 1);
    EXPECT_EQ(mg->bestStepRaised.size(), 1);
    // The chapter placed its map and the start wheel opened, through the rooms.
    EXPECT_TRUE(roadMapOf(*mg));
    EXPECT_TRUE(l.node("mainGame/Canvas/roomNode/startWheel"));
    EXPECT_EQ(l.t.world.faultCount(), 0);

    // The way back reaches the home screen, and the run's signals go with the run.
    mg->returnHome();
    l.play({HomeLaunch::wait(0.2f)});
    EXPECT_TRUE(l.shown("home"));
    EXPECT_FALSE(l.sc().run());
    EXPECT_EQ(l.t.world.faultCount(), 0);
}

// The autoplay bot's policy on the item panels: a curse offer is taken as offered.
#include <gtest/gtest.h>

#include "app/autoplay_policy.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

TEST(AutoplayPolicy, TakesEachStartingCurseAsOffered) {
    RunFixture f(7, [](RunFixture& r) { r.hardStep(7) = 1.5f; });
    f.frame();
    AutoplayPolicy policy;
    for (int k = 0; k < 2; ++k) {
        const BotAction a = policy.decide(f.world, f.mg);
        ASSERT_EQ(a.kind, BotAction::click) << a.why;
        EXPECT_EQ(a.node, f.world.find("mainGame/Canvas/getEvilEnergy"));
        f.world.input().click(TestWorld::centreOf(*a.node));
        f.frame();
    }
    f.frame();
    EXPECT_EQ(f.mg.curses().evilEnergy.size(), 2u);
    EXPECT_EQ(f.world.find("mainGame/Canvas/getEvilEnergy"), nullptr);
}

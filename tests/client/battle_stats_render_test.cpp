// The battle statistics panel drawn offscreen after a boss battle the heroes fought to its end:
// slid out by itself on the damage tab, then on the damage-taken tab. The pictures go to the build
// folder for a look.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_context.h"
#include "data/codes.h"
#include "engine/widgets.h"
#include "support/drawn_run.h"
#include "support/test_world.h"
#include "ui/battle_stats.h"

TEST(BattleStatsDrawn, AfterABossBattle) {
    DrawnRun d({1000, 1001, 1002}, "en");
    RunFixture& f = d.f;
    f.advance(3);  // the banner has gone
    for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
    d.shoot("stats_closed.png");
    // Closed, only the handle shows at the right edge.
    engine::Node* handle = f.world.find("mainGame/Canvas/battleDataNode/show");
    ASSERT_NE(handle, nullptr);
    const engine::ScreenRect h = engine::screenRect(*handle);
    EXPECT_GT(h.x, 1200);
    EXPECT_LE(h.x + h.w, 1281);

    // A boss of the shipped stages against heroes made strong enough to beat it.
    f.mg.bossList.assign(12, 301);
    for (size_t i = 0; i < 3; ++i) {
        auto& add = f.hero(i).stats.attributeAddEternal;
        add[0] += 60;
        add[1] += 20;
        add[2] += 60;
    }
    f.enter(roomType::boss);
    f.pressNext();
    ASSERT_TRUE(f.mg.battle().inBattle);
    for (int s = 0; s < 240 && f.mg.battle().inBattle; ++s) f.advance(0.5f);
    ASSERT_FALSE(f.mg.battle().inBattle);
    ASSERT_GT(f.hero(0).bloodNow + f.hero(1).bloodNow + f.hero(2).bloodNow, 0) << "the heroes lost";
    f.advance(0.5f);
    battleDataPanel* panel = battleDataOf(f.mg);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->battleDataopen);
    d.shoot("stats_after_boss_damage.png");
    // The bars are drawn: the longest bar's colour stands on the bar's track.
    const auto& data = f.mg.battle().battleData;
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (data[static_cast<size_t>(i)][0] + data[static_cast<size_t>(i)][1] >
            data[static_cast<size_t>(best)][0] + data[static_cast<size_t>(best)][1])
            best = i;
    engine::Node* track = f.world.find("mainGame/Canvas/battleDataNode/solider" + std::to_string(best) + "/barBack");
    ASSERT_NE(track, nullptr);
    const engine::ScreenRect t = engine::screenRect(*track);
    EXPECT_NE(d.at({t.x + 2, t.centre().y}), d.at({t.x + t.w + 4, t.centre().y}));

    engine::Node* hurt = f.world.find("mainGame/Canvas/battleDataNode/hurt");
    ASSERT_NE(hurt, nullptr);
    f.world.input().click(TestWorld::centreOf(*hurt));
    d.shoot("stats_after_boss_taken.png");
    EXPECT_EQ(panel->battleDataTagNow, 2);
}

#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

struct BattleRun {
    std::vector<std::vector<int>> hp;  // every unit's HP, frame by frame
    int endFrame = -1;
};

bool allDead(const std::vector<engine::Weak<PlayerObj>>& side) {
    for (auto& u : side)
        if (!u->isDead()) return false;
    return true;
}

// Three heroes against three enemies from the spawner, at fixed 1/60 s frames until a few frames
// after endStage was called. Checks on every frame that the battle ends exactly when the last
// enemy has fallen.
BattleRun fight(uint64_t seed) {
    BattleFixture b(seed);
    BattleRun run;
    for (int i = 0; i < 3; ++i) b.hero(b.mg.soliderBaseX(i), {{0, 20}, {1, 2}});
    b.mg.battle().hardChoose = 0;
    b.mg.battle().battleRoomTypeNow = 0;
    b.mg.battle().stepNum = 1;
    for (std::vector<float> row : {std::vector<float>{0, 0}, {1, 1.5f}, {0, 3}})
        b.mg.battle().setAEnemy(row, b.mg.battle().stepNum, 1, nullptr);
    b.mg.battle().inBattle = true;
    for (auto& h : b.mg.battle().soliderGroup) h->startBattlePlayer(true);
    for (auto& e : b.mg.battle().enemyGroup) e->startBattlePlayer(true);
    for (int frame = 0; frame < 60 * 60; ++frame) {
        b.frame();
        std::vector<int> hp;
        for (auto& h : b.mg.battle().soliderGroup) hp.push_back(h->bloodNow);
        for (auto& e : b.mg.battle().enemyGroup) hp.push_back(e->bloodNow);
        run.hp.push_back(hp);
        EXPECT_EQ(b.mg.battleEnds.endStageCalls > 0, allDead(b.mg.battle().enemyGroup)) << "frame " << frame;
        if (b.mg.battleEnds.endStageCalls > 0 && run.endFrame < 0) run.endFrame = frame;
        if (run.endFrame >= 0 && frame > run.endFrame + 30) break;
    }
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1);
    EXPECT_TRUE(b.mg.battleEnds.endStageWin);
    return run;
}

}  // namespace

TEST(Battle, EndsWhenTheLastEnemyFalls) {
    BattleRun run = fight(7);
    ASSERT_GT(run.endFrame, 60);  // a real fight, not an instant one
    // Everyone took a hit or dealt one: the enemies are all at 0 and the heroes lost HP.
    const std::vector<int>& last = run.hp.back();
    for (size_t i = 3; i < last.size(); ++i) EXPECT_EQ(last[i], 0);
    EXPECT_LT(last[0] + last[1] + last[2], 3 * 200);
}

TEST(Battle, SameSeedSameBattle) {
    BattleRun a = fight(11);
    BattleRun b = fight(11);
    EXPECT_EQ(a.endFrame, b.endFrame);
    EXPECT_EQ(a.hp, b.hp);
}

TEST(Battle, DestroyedUnitsLeaveNothingBehind) {
    BattleFixture b;
    Hero& h = b.hero(0, {{0, 20}});
    Enemy& e = b.enemy(1.5f);
    b.mg.battle().inBattle = true;
    h.startBattlePlayer(false);
    e.startBattlePlayer(false);
    b.advance(1.5f);  // they have met and traded blows, with attack ends pending
    ASSERT_EQ(h.fight.targetBase.get(), &e);
    b.world.destroy(&e.node());
    b.advance(2);
    EXPECT_FALSE(h.fight.targetBase);
    EXPECT_FALSE(b.mg.battle().enemyGroup[0]);
    EXPECT_EQ(b.mg.battle().bloodBarParent->childCount(), 1u);  // the enemy's bar went with it
    b.world.destroy(b.mg.battle().canvas->parent());            // the whole run, with pending waits and texts
    b.advance(1);
}

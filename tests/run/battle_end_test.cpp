#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/node.h"
#include "support/run_fixture.h"

namespace {

// No table reward, so that what a test pays is all that changes the counts.
void noTableReward(RunFixture& r) {
    for (auto& row : r.tools.constConfig.at(0).stepEnemyAttrRatio) row.at(9) = row.at(10) = 0;
}

}  // namespace

TEST(BattleEnd, EliteInChapterTwoPays20CoinsAndOneTalentPoint) {
    RunFixture f(0, [](RunFixture& r) {
        for (auto& row : r.tools.constConfig.at(0).stepEnemyAttrRatio)
            row.at(9) = row.at(10) = 99;  // not read
    });
    f.mg.missionNum = 2;
    f.enter(3);
    f.pressNext();
    const int coins = f.mg.purse().coinNum, talent = f.mg.purse().talentNum;
    f.killEnemies();
    EXPECT_EQ(f.mg.purse().coinNum, coins + 20);
    EXPECT_EQ(f.mg.purse().talentNum, talent + 1);
    EXPECT_EQ(f.mg.battleEnds.battleTimes, (std::array<int, 3>{0, 1, 0}));
    EXPECT_FALSE(f.mg.battle().inBattle);
    EXPECT_EQ(f.mg.battle().battleRoomTypeNow, -1);
}

TEST(BattleEnd, ShieldsWithBlessings112And115) {
    RunFixture f(0, noTableReward);
    struct Case {
        int blessing;
        float factor;
        int memory;
        std::optional<float> kept;  // the shield after the battle, if any
        int coins;
    } cases[] = {
        {115, -1, 80, 80.0f, 0},       {115, 50, 80, 50.0f, 0}, {0, 0, 80, std::nullopt, 0},
        {112, 9, 0, std::nullopt, 0},  // nothing left of the shield: nothing paid
        {112, 9, 30, std::nullopt, 9},
    };
    for (const Case& c : cases) {
        f.mg.blessings().blessBag.clear();
        if (c.blessing) f.bless(c.blessing, {c.factor});
        f.enter(0);
        f.pressNext();
        solider& h = f.hero(0);
        for (buff* old : RunFixture::statuses(h, 21)) f.world.destroy(old);
        f.frame();
        h.getABuff(f.mg.battle().noname.get(), 21, {-1, static_cast<float>(c.memory)}, -1);
        const int coins = f.mg.purse().coinNum;
        f.killEnemies();
        const auto left = RunFixture::statuses(h, 21);
        ASSERT_EQ(left.size(), c.kept ? 1u : 0u) << c.blessing << " " << c.memory;
        if (c.kept) {
            EXPECT_FLOAT_EQ(left[0]->memory, *c.kept);
        }
        EXPECT_EQ(f.mg.purse().coinNum, coins + c.coins) << c.blessing << " " << c.memory;
    }
}

TEST(BattleEnd, ProfessionTwoRevivesAfterTheReward) {
    RunFixture f;
    solider& h = f.hero(0);
    h.profession = 2;
    f.enter(0);
    f.pressNext();
    h.changeBlood(hpChange::loss, 100000, nullptr, damageType::other, {});
    ASSERT_TRUE(h.isDead());
    const int coins = f.mg.purse().coinNum;
    f.killEnemies();
    EXPECT_GT(f.mg.purse().coinNum, coins);
    // Between battles the HP and the state come back at once (a room entered within the second
    // snapshots the hero alive); only the animation waits.
    EXPECT_FALSE(h.isDead());
    EXPECT_EQ(h.bloodNow, 10);
    f.advance(1.1f);
    EXPECT_FALSE(h.isDead());
    EXPECT_EQ(h.bloodNow, 10);
}

TEST(BattleEnd, SummonedAlliesGo) {
    RunFixture f;
    f.enter(0);
    f.pressNext();
    std::vector<engine::Weak<solider>> allies;
    for (int i = 3; i < 5; ++i) {
        engine::Node& n = f.tools.setAObject(*f.tools.loadTemplate("solider"), *f.mg.battle().soliderParent, 0, 0);
        solider& ally = *n.getComponent<solider>();
        ally.resetPlayerObj(&f.mg.battle(), true, 0, i, nullptr, 100, std::nullopt, &f.hero(0));
        f.mg.battle().soliderGroup.push_back(&ally);
        ally.startBattlePlayer(false);
        allies.push_back(&ally);
    }
    f.killEnemies();
    ASSERT_EQ(f.mg.battle().soliderGroup.size(), 3u);
    for (auto& a : allies) EXPECT_TRUE(a->isDead());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.hero(i).index, static_cast<int>(i));
}

TEST(BattleEnd, LostFinalBattleCountsAsWonUnlessModifier20) {
    for (int hard : {0, 20}) {
        RunFixture f(hard);
        int followUps = 0;
        f.mg.setANewBattle(
            8, [&] { ++followUps; }, false);
        f.advance(3.6f);
        f.pressNext();
        ASSERT_EQ(f.mg.battle().battleRoomTypeNow, 3);
        f.mg.battle().haveReborned = true;  // no revive offer
        const int coins = f.mg.purse().coinNum;
        for (size_t i = 0; i < 3; ++i)
            f.hero(i).changeBlood(hpChange::loss, 100000, nullptr, damageType::other, {});
        const bool won = hard < 20;
        EXPECT_EQ(f.mg.battleEnds.endStageCalls, 1);
        EXPECT_EQ(f.mg.battleEnds.endStageWin, won) << hard;
        EXPECT_EQ(followUps, won ? 1 : 0) << hard;
        EXPECT_EQ(f.mg.battleEnds.battleTimes[2], won ? 1 : 0) << hard;
        EXPECT_EQ(f.mg.purse().coinNum > coins, won) << hard;
        if (!won) continue;
        // Once per battle: a second call finds the battle over.
        const int after = f.mg.purse().coinNum;
        f.mg.endStage(true);
        EXPECT_EQ(f.mg.battleEnds.endStageCalls, 2);
        EXPECT_EQ(f.mg.purse().coinNum, after);
        EXPECT_EQ(followUps, 1);
    }
}

// A cast begun or a skill queued on a battle's last frame belongs to that battle: the next one
// starts with empty queues and the party free to cast (left in its cast state, it never cast again).
TEST(BattleEnd, NothingOfACastOnTheLastFrameOutlivesTheBattle) {
    RunFixture f;
    f.enter(0);
    f.pressNext();
    solider& party = *f.mg.party();
    party.fight._currentState = PlayerState::skill;
    party.skill.skillCastIndexArray = {0};
    f.hero(0).skill.skillCastIndexArray = {0, 1};
    f.killEnemies();
    EXPECT_EQ(party.fight._currentState, PlayerState::idle);
    EXPECT_TRUE(party.skill.skillCastIndexArray.empty());
    EXPECT_TRUE(f.hero(0).skill.skillCastIndexArray.empty());
}

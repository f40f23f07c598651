/*
 * Checks how changeCoin and changeTalent move a run's balances, what they return, and when a coin
 * gain shows on screen. The tests set the balance directly and then apply changes by kind number,
 * so each expected value follows from the start, the amount and the effects in force. Beside the
 * balance, changeCoin keeps per-stage and per-battle counters and may draw from the run's random
 * generator, which is shared state and therefore checked too.
 */
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/run_fixture.h"

namespace {

// Hero 0 takes its talents from a record made here.
void giveTalent(RunFixture& f, int type, float value) {
    f.heroRecord(7200, {{static_cast<float>(type), value, value, value}});
    f.hero(0).talentSkillId = 7200;
}

}  // namespace

TEST(Coins, KindsOfChange) {
    struct Case {
        int start, kind, num;
        // stage is the signed change, purchase and earn count only spends and gains. Taking 5 from
        // 3 without going below zero still books −5 in stage.
        int result, coins, stage, purchase, earn;
        bool draws;
    } cases[] = {
        {10, 0, 4, 1, 6, -4, 4, 0, true},   // spend
        {3, 0, 4, 0, 3, 0, 0, 0, false},    // refused: not enough
        {0, 0, 0, 1, 0, 0, 0, 0, true},     // a spend of 0 always succeeds and still draws
        {10, 1, 7, 0, 17, 7, 0, 7, false},  // gain
        {10, 2, 5, 0, 5, 0, 0, 0, false},   // set
        {3, 3, 5, 0, -2, -5, 0, 0, false},  // take, below zero
        {3, 4, 5, 0, 0, -5, 0, 0, false},   // take, not below zero
        {10, 9, 5, 0, 10, 0, 0, 0, false},  // no such kind
    };
    RunFixture f;
    for (const Case& c : cases) {
        f.mg.coinNum = c.start;
        f.mg.stageCoinCount = f.mg.battlePurchaseCount = f.mg.battleEarnCount = 0;
        // A copy taken before the call, moved on by one draw where one is expected. If both
        // generators then give the same next number, the call drew exactly as often as it should.
        engine::Random expected = f.mg.randomBase;
        if (c.draws) expected.Next(0, 100);
        EXPECT_EQ(f.mg.changeCoin(c.kind, c.num), c.result) << c.kind << " " << c.num;
        EXPECT_EQ(f.mg.coinNum, c.coins) << c.kind << " " << c.num;
        EXPECT_EQ(f.mg.stageCoinCount, c.stage) << c.kind;
        EXPECT_EQ(f.mg.battlePurchaseCount, c.purchase) << c.kind;
        EXPECT_EQ(f.mg.battleEarnCount, c.earn) << c.kind;
        EXPECT_EQ(f.mg.randomBase.nextU32(), expected.nextU32()) << c.kind << " " << c.num;
    }
}

TEST(Coins, RefundOfTalent22) {
    RunFixture f;
    giveTalent(f, 22, 100);
    f.mg.coinNum = 10;
    f.mg.stageCoinCount = 0;
    EXPECT_EQ(f.mg.changeCoin(0, 7), 1);
    EXPECT_EQ(f.mg.coinNum, 10 - 7 + 3);  // half of 7, truncated, comes back as a gain
    EXPECT_EQ(f.mg.stageCoinCount, -7 + 3);
}

TEST(Coins, Blessing104AndTheCap) {
    RunFixture blessed;
    blessed.bless(104, {0.5f});
    blessed.mg.coinNum = 0;
    blessed.mg.changeCoin(1, 7);
    EXPECT_EQ(blessed.mg.coinNum, 10);  // 7 + (int)(0.5 × 7)

    RunFixture capped(27, [](RunFixture& r) { r.hardStep(27) = 150; });  // the coin cap
    // 140 + 20 would be 160, so the gain stops at 150.
    capped.mg.coinNum = 140;
    capped.mg.changeCoin(1, 20);
    EXPECT_EQ(capped.mg.coinNum, 150);
    capped.mg.changeCoin(2, 500);
    EXPECT_EQ(capped.mg.coinNum, 150);
    capped.mg.changeCoin(3, -100);  // takings are never capped
    EXPECT_EQ(capped.mg.coinNum, 250);
}

TEST(Coins, GainsFlyAndTheLabelFollows) {
    RunFixture f;
    int arrived = 0;
    // The callback runs per icon, not per coin: 25 coins make ten arrivals, and the gain of 0 adds
    // none.
    f.mg.getEffect(0, 25, [&] { ++arrived; });
    f.mg.getEffect(1, 0, [&] { ++arrived; });
    f.advance(0.7f);
    EXPECT_EQ(arrived, 0);
    f.advance(0.2f);
    EXPECT_EQ(arrived, 10);  // at most ten icons

    engine::Label& label = *f.mg.coinText;
    // A marker text shows when the label is rewritten: not in the frame of the change, but once
    // the flight time has passed.
    label.text = "old";
    f.mg.changeCoin(1, 3);
    f.frame();
    EXPECT_EQ(label.text, "old");
    f.advance(0.9f);
    EXPECT_EQ(label.text, std::to_string(f.mg.coinNum));
}

// The kind numbers differ from those of coins: here 3 already stops at zero (2 − 5 gives 0), and 4
// does nothing.
TEST(TalentPoints, KindsOfChange) {
    struct Case {
        int start, kind, num, result, after;
    } cases[] = {{2, 0, 3, 0, 2}, {5, 0, 3, 1, 2}, {2, 1, 3, 0, 5},
                 {2, 2, 7, 0, 7}, {2, 3, 5, 0, 0}, {2, 4, 1, 0, 2}};
    RunFixture f;
    for (const Case& c : cases) {
        f.mg.talentNum = c.start;
        EXPECT_EQ(f.mg.changeTalent(c.kind, c.num), c.result) << c.kind;
        EXPECT_EQ(f.mg.talentNum, c.after) << c.kind;
    }
}

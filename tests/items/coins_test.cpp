/*
 * Checks the purse: how coins and talent points change by kind, what the refund, the gain bonus
 * and the cap do to a change, and when the coin label follows. The tests write the purse fields
 * directly, make a call and read back the amount and the counters. The coin table also compares
 * random streams, because a successful spend takes a draw from the battle's generator.
 */
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "support/run_fixture.h"
#include "ui/item_views.h"

namespace {

// Hero 0 takes its talents from a record made here.
void giveTalent(RunFixture& f, int type, float value) {
    // The type goes first, as a float, and the value fills the three cells after it, so the result
    // does not depend on which of them is read.
    f.heroRecord(7200, {{static_cast<float>(type), value, value, value}});
    f.hero(0).talentSkillId = 7200;
}

}  // namespace

TEST(Coins, KindsOfChange) {
    struct Case {
        int start;
        coinChange kind;
        int num;
        // The counters default to 0, so a case names only those it expects to move.
        int result, coins, stage = 0, purchase = 0, earn = 0;
        bool draws = false;
    } cases[] = {
        {.start = 10, .kind = coinChange::spend, .num = 4, .result = 1, .coins = 6, .stage = -4, .purchase = 4,
         .draws = true},
        // refused: not enough
        {.start = 3, .kind = coinChange::spend, .num = 4, .result = 0, .coins = 3},
        // a spend of 0 always succeeds and still draws
        {.start = 0, .kind = coinChange::spend, .num = 0, .result = 1, .coins = 0, .draws = true},
        {.start = 10, .kind = coinChange::gain, .num = 7, .result = 0, .coins = 17, .stage = 7, .earn = 7},
        {.start = 10, .kind = coinChange::set, .num = 5, .result = 0, .coins = 5},
        {.start = 3, .kind = coinChange::take, .num = 5, .result = 0, .coins = -2, .stage = -5},  // below zero
        {.start = 3, .kind = coinChange::takeToZero, .num = 5, .result = 0, .coins = 0, .stage = -5},
        // no such kind
        {.start = 10, .kind = static_cast<coinChange>(9), .num = 5, .result = 0, .coins = 10},
    };
    RunFixture f;
    for (const Case& c : cases) {
        f.mg.purse().coinNum = c.start;
        // One fixture serves the whole table, so the counts of the last case must go before the
        // next.
        f.mg.purse().stageCoinCount = f.mg.purse().battlePurchaseCount = f.mg.purse().battleEarnCount = 0;
        // A copy advances apart from the battle's own generator, which shows how many draws the
        // call made.
        engine::Random expected = f.mg.battle().randomBase;
        if (c.draws) expected.Next(0, 100);
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(f.mg.purse().changeCoin(c.kind, c.num), c.result) << kind << " " << c.num;
        EXPECT_EQ(f.mg.purse().coinNum, c.coins) << kind << " " << c.num;
        EXPECT_EQ(f.mg.purse().stageCoinCount, c.stage) << kind;
        EXPECT_EQ(f.mg.purse().battlePurchaseCount, c.purchase) << kind;
        EXPECT_EQ(f.mg.purse().battleEarnCount, c.earn) << kind;
        // The next raw values agree only if both streams took the same number of draws, so a
        // missing or extra one fails here.
        EXPECT_EQ(f.mg.battle().randomBase.nextU32(), expected.nextU32()) << kind << " " << c.num;
    }
}

TEST(Coins, RefundOfTalent22) {
    RunFixture f;
    giveTalent(f, talentType::purchaseRefund, 100);
    f.mg.purse().coinNum = 10;
    f.mg.purse().stageCoinCount = 0;
    EXPECT_EQ(f.mg.purse().changeCoin(coinChange::spend, 7), 1);
    EXPECT_EQ(f.mg.purse().coinNum, 10 - 7 + 3);  // half of 7, truncated, comes back as a gain
    // The refund counts for the stage like other gains: -7 + 3 = -4.
    EXPECT_EQ(f.mg.purse().stageCoinCount, -7 + 3);
}

TEST(Coins, Blessing104AndTheCap) {
    RunFixture blessed;
    blessed.bless(blessType::coinGainBonus, {0.5f});
    blessed.mg.purse().coinNum = 0;
    blessed.mg.purse().changeCoin(coinChange::gain, 7);
    EXPECT_EQ(blessed.mg.purse().coinNum, 10);  // 7 + (int)(0.5 × 7)

    // A second fixture keeps the blessing's bonus out of the cap's numbers.
    RunFixture capped(27, [](RunFixture& r) { r.hardStep(27) = 150; });  // the coin cap
    capped.mg.purse().coinNum = 140;
    // 140 + 20 = 160 is cut to 150.
    capped.mg.purse().changeCoin(coinChange::gain, 20);
    EXPECT_EQ(capped.mg.purse().coinNum, 150);
    capped.mg.purse().changeCoin(coinChange::set, 500);
    EXPECT_EQ(capped.mg.purse().coinNum, 150);
    capped.mg.purse().changeCoin(coinChange::take, -100);  // takings are never capped
    EXPECT_EQ(capped.mg.purse().coinNum, 250);
}

TEST(Coins, GainsFlyAndTheLabelFollows) {
    RunFixture f;
    int arrived = 0;
    f.mg.getEffect(0, 25, [&] { ++arrived; });
    // Asking for zero icons adds nothing to the count, which stays at the first call's ten.
    f.mg.getEffect(1, 0, [&] { ++arrived; });
    f.advance(0.7f);
    EXPECT_EQ(arrived, 0);
    f.advance(0.2f);
    EXPECT_EQ(arrived, 10);  // at most ten icons

    engine::Label& label = *itemViewsOf(f.mg)->coinText;
    label.text = "old";
    f.mg.purse().changeCoin(coinChange::gain, 3);
    // The amount has changed already, but the label waits for the flying icons, so one frame later
    // it still holds the old text.
    f.frame();
    EXPECT_EQ(label.text, "old");
    f.advance(0.9f);
    EXPECT_EQ(label.text, std::to_string(f.mg.purse().coinNum));
}

// Only a paid spend returns 1; the other kinds return 0 even when they change the amount.
TEST(TalentPoints, KindsOfChange) {
    struct Case {
        int start;
        talentChange kind;
        int num, result, after;
    } cases[] = {
        {.start = 2, .kind = talentChange::spend, .num = 3, .result = 0, .after = 2},  // refused
        {.start = 5, .kind = talentChange::spend, .num = 3, .result = 1, .after = 2},
        {.start = 2, .kind = talentChange::gain, .num = 3, .result = 0, .after = 5},
        {.start = 2, .kind = talentChange::set, .num = 7, .result = 0, .after = 7},
        {.start = 2, .kind = talentChange::takeToZero, .num = 5, .result = 0, .after = 0},
        {.start = 2, .kind = static_cast<talentChange>(4), .num = 1, .result = 0, .after = 2},  // no such kind
    };
    RunFixture f;
    for (const Case& c : cases) {
        f.mg.purse().talentNum = c.start;
        EXPECT_EQ(f.mg.purse().changeTalent(c.kind, c.num), c.result) << static_cast<int>(c.kind);
        EXPECT_EQ(f.mg.purse().talentNum, c.after) << static_cast<int>(c.kind);
    }
}

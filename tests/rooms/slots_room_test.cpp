// The slot machine: its price and spins, the reels turned by time, the reading of the middle row
// and the prizes, pressed through the input queue as a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "rooms/rooms_fixture.h"
#include "rooms/slots_room.h"

namespace {

// Builds a fresh run for each case, puts a slot machine into the room node by hand, and checks the
// machine's fields, the purse and bags, and which buttons show. open() creates and initialises the
// machine. A test then either writes the middle row into slotNow and calls giveReward() itself, or
// starts a spin and steps frames until rollStateAll drops. Prizes are measured against counts
// taken before the reward button is pressed, so what the run already holds does not matter.
constexpr const char* slotsPath = "mainGame/Canvas/roomNode/slots";

// An empty place keeps its pair in the vector with a negative first value, so size() would count
// it too: {100, 0}, {-1, 0} holds 1.
int held(const std::vector<ItemPair>& bag) {
    return static_cast<int>(std::count_if(bag.begin(), bag.end(), [](const ItemPair& p) { return p[0] >= 0; }));
}

struct SlotsRun : RoomRun {
    SlotsRun() {
        // The start wheel sits under the same room node as the machine, so it is removed, and a
        // frame passes, before a test opens its own room.
        if (engine::Node* old = at("mainGame/Canvas/roomNode/startWheel")) f.world.destroy(old);
        f.frame();
    }
    // The node is registered as the room's event node before initSlotsRoom() runs. The reference
    // returned belongs to the node in this run's world, so it must not outlive the run.
    slotsRoom& open() {
        engine::Node& n = f.world.templates().instantiate(*f.tools.loadTemplate("slots"), *mg.roomNode);
        mg.roomEventNode = &n;
        auto& s = *n.getComponent<slotsRoom>();
        s.initSlotsRoom(mg);
        f.frame();
        return s;
    }
    // Looks the machine up by path without a null check, so open() must have run first.
    slotsRoom& slots() { return *at(slotsPath)->getComponent<slotsRoom>(); }
    // Refuses a hidden node instead of pressing it, so ASSERT_TRUE on the result also proves that
    // the button was showing.
    bool tap(engine::Node* n) {
        if (!shown(n)) return false;
        press(*n);
        return true;
    }
    // Spins until the last reel stops (at most 10 s).
    void spinOut() {
        // The bound keeps a reel that never stops from hanging the test; rollStateAll tells
        // afterwards whether the spin really ended.
        for (int i = 0; i < 600 && slots().rollStateAll; ++i) f.frame();
    }
    std::string speak() { return label(std::string(slotsPath) + "/speakText"); }
};

}  // namespace

TEST(SlotsRoom, PriceAndSpins) {
    struct Case {
        int coins, talent;
        float freeSpins, extraSpins;
        std::vector<int> kinds;  // the prices the machine may ask
        // Health (2) can be asked in every case; 5 coins add kind 0 and 3 talent points add kind
        // 1. Two extra spins raise 5 to 7, while a free spin changes the price and not the count.
        int spins;
    } cases[] = {{0, 0, 0, 0, {2}, 5}, {5, 0, 0, 0, {2, 0}, 5}, {0, 3, 0, 2, {2, 1}, 7}, {5, 3, 1, 0, {2, 0, 1}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << "/" << c.talent);
        for (int i = 0; i < 4; ++i) {
            SlotsRun r;
            // Purse, effects and chapter are set before open(), because kind, price and spins are
            // already settled when it returns.
            r.mg.purse().coinNum = c.coins;
            r.mg.purse().talentNum = c.talent;
            r.mg.battle().curEffect[13.0f] = c.extraSpins;
            r.mg.battle().curEffect[14.0f] = c.freeSpins;
            r.mg.missionNum = 2;
            slotsRoom& s = r.open();
            EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), s.costType), c.kinds.end()) << s.costType;
            // Health costs 7 and talent 1. A free-spin effect brings whichever price was drawn to
            // 0, but the prompt still follows the kind.
            const int price = s.costType == 2 ? 7 : s.costType == 1 ? 1 : 3;  // coins: 3 in chapter 2
            EXPECT_EQ(s.costNum, c.freeSpins > 0 ? 0 : price);
            EXPECT_EQ(r.label(std::string(slotsPath) + "/rollButton/cost"), std::to_string(s.costNum));
            EXPECT_EQ(r.speak(), r.f.tools.getLocalString("slotsTry" + std::to_string(s.costType)));
            EXPECT_EQ(s.totalTimes, c.spins);
            EXPECT_EQ(s.timesLight.size(), static_cast<size_t>(c.spins));
            EXPECT_TRUE(RoomRun::shown(s.rollButton.get()));
            EXPECT_TRUE(RoomRun::shown(&r.next()));
        }
    }
}

// Two equal symbols anywhere in the row win with count 1, three win with count 3: {1, 3, 1} gives
// symbol 1, count 1. Three different symbols give −1 and 0.
TEST(SlotsRoom, ReadingTheMiddleRow) {
    struct Case {
        std::array<int, 3> row;
        int symbol, count;
    } cases[] = {{{3, 3, 1}, 3, 1}, {{2, 2, 2}, 2, 3}, {{1, 3, 1}, 1, 1}, {{4, 0, 0}, 0, 1}, {{0, 1, 2}, -1, 0}};
    for (const Case& c : cases) {
        SlotsRun r;
        slotsRoom& s = r.open();
        // Index 0 of each reel is its middle picture. Writing it directly fixes the row without a
        // spin.
        for (size_t k = 0; k < 3; ++k) s.slotNow[k][0] = c.row[k];
        s.giveReward();
        EXPECT_EQ(s.prizeSymbol, c.symbol);
        EXPECT_EQ(s.prizeCount, c.count);
        // A win swaps the roll button for the reward button, and a miss leaves the roll button;
        // the next button shows either way.
        EXPECT_EQ(RoomRun::shown(s.rewardButton.get()), c.symbol >= 0);
        EXPECT_EQ(RoomRun::shown(s.rollButton.get()), c.symbol < 0);
        EXPECT_TRUE(RoomRun::shown(&r.next()));
        if (c.symbol < 0) EXPECT_EQ(r.speak(), r.f.tools.getLocalString("slotsNoReward"));
    }
}

// The prize grows with the count: a pair of symbol 0 pays 10 coins and three pay 30. Three
// blessings from a pool cut to 2 pay only 2.
TEST(SlotsRoom, PrizeOfEachSymbol) {
    struct Case {
        int symbol, count;
        int coins, talent, equipment, blessings, potions;
        size_t pool;  // blessings left in the pool (0: as the run holds them)
    } cases[] = {
        {0, 1, 10, 0, 0, 0, 0, 0}, {0, 3, 30, 0, 0, 0, 0, 0}, {1, 3, 0, 3, 0, 0, 0, 0}, {2, 3, 0, 0, 3, 0, 0, 0},
        {3, 1, 0, 0, 0, 1, 0, 0},  {3, 3, 0, 0, 0, 2, 0, 2}, {4, 1, 0, 0, 0, 0, 1, 0}, {4, 3, 0, 0, 0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.symbol << "x" << c.count);
        SlotsRun r;
        r.mg.missionNum = 2;
        slotsRoom& s = r.open();
        if (c.pool) r.mg.blessings().blessPool.resize(c.pool);  // fewer blessings than the prize
        const int coins = r.mg.purse().coinNum, talent = r.mg.purse().talentNum;
        const int bag = held(r.mg.inventory().equipBag), bar = held(r.mg.potions().magicBag);
        const size_t blessings = r.mg.blessings().blessBag.size();
        for (size_t k = 0; k < 3; ++k) s.slotNow[k][0] = c.symbol;
        // The third reel gets the following symbol, wrapping after 4, so the row holds exactly a
        // pair: symbol 4 gives 4, 4, 0.
        if (c.count == 1) s.slotNow[2][0] = (c.symbol + 1) % 5;
        s.giveReward();
        ASSERT_TRUE(r.tap(s.rewardButton.get()));
        r.f.advance(2);
        EXPECT_EQ(r.mg.purse().coinNum - coins, c.coins);
        EXPECT_EQ(r.mg.purse().talentNum - talent, c.talent);
        EXPECT_EQ(held(r.mg.inventory().equipBag) - bag, c.equipment);
        EXPECT_EQ(r.mg.blessings().blessBag.size() - blessings, static_cast<size_t>(c.blessings));
        EXPECT_EQ(held(r.mg.potions().magicBag) - bar, c.potions);
        // The loop visits empty places too, so it passes only because three potions fill the whole
        // bar.
        if (c.symbol == 4 && c.count == 3)
            for (const ItemPair& p : r.mg.potions().magicBag) EXPECT_EQ(p[1], 100);
        EXPECT_FALSE(RoomRun::shown(s.rewardButton.get()));
        EXPECT_TRUE(RoomRun::shown(s.rollButton.get()));
        EXPECT_EQ(r.speak(), r.f.tools.getLocalString("slotsReTry"));
    }
}

TEST(SlotsRoom, EquipmentWithTooFewPlacesPaysWhatFits) {
    SlotsRun r;
    slotsRoom& s = r.open();
    auto& bag = r.mg.inventory().equipBag;
    // Four of the six places are taken, so a prize of three pieces finds only two and the reward
    // button asks first.
    for (size_t j = 0; j < 4; ++j) bag[j] = {100, 0};
    for (size_t k = 0; k < 3; ++k) s.slotNow[k][0] = 2;
    s.giveReward();
    ASSERT_TRUE(r.tap(s.rewardButton.get()));
    // "No" leaves the prize waiting.
    ASSERT_TRUE(r.press("mainGame/Canvas/askNode/no"));
    EXPECT_EQ(held(bag), 4);
    EXPECT_TRUE(RoomRun::shown(s.rewardButton.get()));
    ASSERT_TRUE(r.tap(s.rewardButton.get()));
    ASSERT_TRUE(r.press("mainGame/Canvas/askNode/yes"));
    EXPECT_EQ(held(bag), 6);  // both free places filled
    EXPECT_FALSE(RoomRun::shown(s.rewardButton.get()));
}

TEST(SlotsRoom, ASpinPaysTurnsAndReadsTheRow) {
    SlotsRun r;
    // With neither coins nor talent points, health is the one kind left, which makes the price of
    // 7 certain.
    r.mg.purse().coinNum = 0;
    r.mg.purse().talentNum = 0;
    slotsRoom& s = r.open();
    ASSERT_EQ(s.costType, 2);
    solider& weak = r.f.hero(1);
    // 5 is less than the price of 7, so this hero falls while hero 0 only loses 7.
    weak.changeBlood(hpChange::set, 5, nullptr, 0, {});
    const int strong = r.f.hero(0).bloodNow;
    ASSERT_TRUE(r.tap(s.rollButton.get()));
    EXPECT_TRUE(s.rollStateAll);
    // A spin is counted when it starts: 5 becomes 4 while the reels still turn.
    EXPECT_EQ(s.timesCount, 4);
    EXPECT_EQ(r.f.hero(0).bloodNow, strong - 7);
    EXPECT_TRUE(weak.isDead());  // a health price can fell a hero
    EXPECT_FALSE(RoomRun::shown(s.rollButton.get()));
    EXPECT_FALSE(RoomRun::shown(&r.next()));
    EXPECT_EQ(r.speak(), r.f.tools.getLocalString("slotsRolling"));
    r.spinOut();
    EXPECT_FALSE(s.rollStateAll);
    // Each reel rests with its pictures on their rows.
    r.f.advance(0.2f);
    // Pictures come in threes per reel: the middle one at 0, then one at -80 and one at 80. For k
    // = 4, 4 % 3 = 1 gives -80.
    for (size_t k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(s.slotObject[k]->rect().anchoredPosition.y, (k % 3 == 0 ? 0.0f : k % 3 == 1 ? -80.0f : 80.0f)) << k;
    EXPECT_TRUE(RoomRun::shown(&r.next()));
    EXPECT_EQ(RoomRun::shown(s.rewardButton.get()), s.prizeSymbol >= 0);
}

TEST(SlotsRoom, TheReelsDrawTheSameAtAnyFrameRate) {
    auto spinAt = [](float fps) {
        SlotsRun r;
        slotsRoom& s = r.open();
        s.costNum = 0;
        // Started directly rather than through the button, so no input frames come before the
        // measured time.
        s.startSlot();
        float t = 0;
        while (s.rollStateAll && t < 10) {
            r.f.world.step(1.0f / fps);
            t += 1.0f / fps;
        }
        return std::make_pair(s.slotNow, t);
    };
    const auto a = spinAt(60), b = spinAt(24), c = spinAt(144);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.first, c.first);
    // The last reel starts at 1.5 s and stops when it has turned 720 units: 4.15 s.
    EXPECT_NEAR(a.second, 4.15f, 1.0f / 60 + 1e-3f);
    // The stop is seen only at the end of a step, so t may run over by up to one step, about 0.042
    // s here; the extra 0.001 covers rounding in the sum.
    EXPECT_NEAR(b.second, 4.15f, 1.0f / 24 + 1e-3f);
    EXPECT_FLOAT_EQ(slotsRoom::stopDistance(), 720);
}

TEST(SlotsRoom, TheLastSpinEndsTheMachine) {
    SlotsRun r;
    slotsRoom& s = r.open();
    s.costNum = 0;
    // One spin left makes the next one the last without playing the others.
    s.timesCount = 1;
    s.startSlot();
    r.spinOut();
    // The drawn row may win or miss. A win is collected first, so both ways reach the same closing
    // text.
    if (s.prizeSymbol >= 0) ASSERT_TRUE(r.tap(s.rewardButton.get()));
    EXPECT_FALSE(RoomRun::shown(s.rollButton.get()));
    EXPECT_EQ(r.speak(), r.f.tools.getLocalString("slotsNoTimes"));
    // The roll button is hidden by now, so the call is made directly: with no spins left it must
    // not start the reels.
    s.startSlot();
    EXPECT_FALSE(s.rollStateAll);
}

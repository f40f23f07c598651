// The prize wheel: its stake kinds, the stake dragged from the bag, the blessing row and the potion
// bar, the sectors the run modifier shapes, the spin and the prizes, the jackpot with too few
// places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "rooms/rooms_fixture.h"
#include "rooms/start_wheel.h"
#include "rooms/wheel_room.h"

namespace {

// Puts a prize wheel into a fresh run, stakes an item, steers the spin to a chosen sector and
// checks what is paid. Opening the wheel settles its stake kind and rewardIdList; getCost() puts
// the stake into sector 0 and brings up the roll button; startWheel() draws a turn, frames run it
// until rolling drops, and the reward button pays. In rewardIdList, 0 is the stake, 1 the jackpot,
// 2 and 5 are item prizes, 3 is coins and 4 depends on the run modifier. Stakes are dragged with
// the pointer where dragging is tested and handed to getCost() elsewhere.
constexpr const char* wheelPath = "mainGame/Canvas/roomNode/wheel";

// Counts filled places only, since an empty one stays in the vector with a negative first value.
int held(const std::vector<ItemPair>& bag) {
    return static_cast<int>(std::count_if(bag.begin(), bag.end(), [](const ItemPair& p) { return p[0] >= 0; }));
}

struct WheelRoomRun : RoomRun {
    WheelRoomRun() {
        if (engine::Node* old = at("mainGame/Canvas/roomNode/startWheel")) f.world.destroy(old);
        f.frame();
    }
    // Each call adds another wheel under the same path, so a caller that opens several destroys
    // the last one first; otherwise wheel() could find an old one.
    wheelRoom& open() {
        engine::Node& n = f.world.templates().instantiate(*f.tools.loadTemplate("wheel"), *mg.roomNode);
        mg.roomEventNode = &n;
        auto& w = *n.getComponent<wheelRoom>();
        w.initWheelRoom(mg);
        f.frame();
        return w;
    }
    // Opens wheels until one asks for the kind (the kind is a draw of the rules' source).
    wheelRoom& openAsking(int kind) {
        // The kind must be one the run can ask for: equipment always, blessings or potions only
        // while one is held. Otherwise the 40 tries run out and the throw fails the test.
        for (int i = 0; i < 40; ++i) {
            wheelRoom& w = open();
            if (w.costType == kind) return w;
            f.world.destroy(&w.node());
            f.frame();
        }
        throw std::runtime_error("no wheel asked for kind " + std::to_string(kind));
    }
    wheelRoom& wheel() { return *at(wheelPath)->getComponent<wheelRoom>(); }
    engine::Node& canvas() { return *mg.battle().canvas; }
    // Each pointer event gets its own frame, so press, movement and release are handled one after
    // another. The move goes in quarters: over 100 units the pointer stops at 25, 50, 75 and 100.
    void dragOnto(engine::Node& from, engine::Node& to) {
        const engine::Vec2 a = TestWorld::centreOf(from), b = TestWorld::centreOf(to);
        f.world.input().pointerDown(a);
        f.frame();
        for (int i = 1; i <= 4; ++i) {
            f.world.input().pointerMove(a + (b - a) * (static_cast<float>(i) / 4));
            f.frame();
        }
        f.world.input().pointerUp(b);
        f.frame();
    }
    // Stops the wheel's spin on `sector` (the drawn turn changed to end there).
    void spinTo(int sector) {
        wheelRoom& w = wheel();
        w.startWheel();
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on with its
        // own checks.
        ASSERT_TRUE(w.rolling);
        const float start = w.wheelTrans->localRotation();
        // The middle of a sector lies at 60 * sector - 90 degrees, and subtracting the start gives
        // the turn still needed. For sector 1 from 0 that is -30, and adding full turns until it
        // reaches 2160 gives 2490, within the range of a drawn turn.
        float end = static_cast<float>(60 * sector - 90) - start;
        while (end < 2160) end += 360;
        // Set after startWheel(), which draws its own totalCircle and would overwrite an earlier
        // value.
        w.totalCircle = end;
        for (int i = 0; i < 900 && w.rolling; ++i) f.frame();
        ASSERT_FALSE(w.rolling);
        ASSERT_EQ(w.getIndex(), sector);
    }
    // Overwrites the whole bag, filled places first: fillBag(2) puts equipment in places 0 to 3
    // and empties 4 and 5. freePlaces runs from 0 to 6.
    void fillBag(int freePlaces) {
        auto& bag = mg.inventory().equipBag;
        for (size_t j = 0; j < bag.size(); ++j) bag[j] = static_cast<int>(j) < 6 - freePlaces ? ItemPair{100, 0} : ItemPair{-1, 0};
    }
    // Null while no question is open, which is how tests tell that a prize was paid without
    // asking.
    engine::Node* ask() { return at("mainGame/Canvas/askNode"); }
    bool tap(engine::Node* n) {
        if (!shown(n)) return false;
        press(*n);
        return true;
    }
};

}  // namespace

TEST(WheelRoom, StakeKindCandidates) {
    struct Case {
        bool blessings, potions;
        int pick, kind;
    } cases[] = {{false, false, 0, 1}, {true, false, 0, 1}, {true, false, 1, 0}, {false, true, 1, 2},
                 {true, true, 0, 1},   {true, true, 1, 0},  {true, true, 2, 2}};
    // Equipment is always the first candidate, followed by blessings and then potions if held, and
    // pick counts along that list. With potions alone, pick 1 gives kind 2; with both, pick 1
    // gives kind 0.
    for (const Case& c : cases) EXPECT_EQ(wheelCostCandidate(c.blessings, c.potions, c.pick), c.kind) << c.blessings << c.potions << c.pick;

    // With an empty blessing bag and no potion the wheel always asks for equipment.
    WheelRoomRun r;
    for (int i = 0; i < 6; ++i) {
        wheelRoom& w = r.open();
        EXPECT_EQ(w.costType, 1);
        EXPECT_EQ(r.label(std::string(wheelPath) + "/text"),
                  r.f.tools.getLocalString("wheelTips", {"{0}"}, {r.f.tools.getLocalString("anEquip")}));
        r.f.world.destroy(&w.node());
        r.f.frame();
    }
}

TEST(WheelRoom, SectorFourFollowsTheRunModifier) {
    struct Case {
        // For modifier 3 the sector holds a drawn item, so the 0 in the table is not compared; the
        // test asks for an item id instead.
        int variant, sector4;
    } cases[] = {{0, wheelSector::nothing}, {1, wheelSector::spinAgain}, {2, wheelSector::coins}, {3, 0}, {4, wheelSector::jackpot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        WheelRoomRun r;
        // Set before open(), because the sectors are already laid out when it returns.
        r.mg.battle().curEffect[15.0f] = static_cast<float>(c.variant);
        wheelRoom& w = r.open();
        EXPECT_EQ(w.rewardIdList[0], wheelSector::emptyStake);
        EXPECT_EQ(w.rewardIdList[1], wheelSector::jackpot);
        EXPECT_EQ(w.rewardIdList[3], wheelSector::coins);
        EXPECT_GE(w.rewardIdList[2], 0);
        EXPECT_GE(w.rewardIdList[5], 0);
        if (c.variant == 3) {
            EXPECT_GE(w.rewardIdList[4], 0);  // a third prize, shown on its look
            EXPECT_NE(w.noneObjects[3]->find("equipIcon"), nullptr);
        } else {
            EXPECT_EQ(w.rewardIdList[4], c.sector4);
        }
        // Only the look of the modifier's index shows.
        for (int j = 0; j < 5; ++j) EXPECT_EQ(w.noneObjects[static_cast<size_t>(j)]->activeSelf(), j == c.variant) << j;
        // The next button stays until a stake is placed.
        EXPECT_TRUE(RoomRun::shown(&r.next()));
        EXPECT_FALSE(RoomRun::shown(w.rollButton.get()));
    }
}

TEST(WheelRoom, TheDropAreaTakesOneStakeOfItsKind) {
    WheelRoomRun r;
    wheelRoom& w = r.open();
    ASSERT_EQ(w.costType, 1);
    // A small node stands in for a dragged item, so the edge of the drop area can be tested at
    // exact positions.
    engine::Node& probe = r.f.world.createNode("probe", &r.canvas());
    probe.rect().sizeDelta = {10, 10};
    const engine::Vec3 centre = w.wheelTrans->position();
    const float half = w.wheelTrans->rectSize().x / 2;
    struct Case {
        float dx;
        int type;
        bool inside;
    } cases[] = {{0, 1, true}, {half - 1, 1, true}, {half, 1, false}, {0, 0, false}, {0, 2, false}};
    for (const Case& c : cases) {
        // The probe's centre decides: at half - 1 its right edge is already 4 units past the rim
        // and it still counts, while at exactly half it is outside. The wrong kind is refused even
        // in the middle.
        probe.setPosition({centre.x + c.dx, centre.y, 0});
        EXPECT_EQ(w.inWheelArea(probe, c.type), c.inside) << c.dx << "/" << c.type;
    }
    // Once sector 0 holds a stake, a probe of the right kind at the centre is turned away by both
    // checks.
    w.getCost(100, 1);
    probe.setPosition(centre);
    EXPECT_FALSE(w.inWheelArea(probe, 1));  // a second stake is refused
    EXPECT_FALSE(w.wheelDropArea(probe));
}

TEST(WheelRoom, EquipmentIsStakedByDraggingItFromTheBag) {
    WheelRoomRun r;
    // The piece lands in place 0, whose icon is dragged below and whose pair must be empty
    // afterwards.
    r.mg.inventory().getAEquip(101, 1);
    r.f.frame();
    wheelRoom& w = r.openAsking(1);
    engine::Node* icon = r.canvas().find("bottomBack/equipBag/equip0/equipIcon");
    ASSERT_NE(icon, nullptr);
    r.dragOnto(*icon, *w.wheelTrans);
    EXPECT_EQ(w.rewardIdList[0], 101);
    EXPECT_EQ(w.setEquipLevel, 1);
    EXPECT_EQ(r.mg.inventory().equipBag[0], (ItemPair{-1, 0}));
    // The coin sector pays 5 per chapter, so chapter 3 gives 15.
    EXPECT_EQ(w.coinNum, r.mg.missionNum * 5);
    EXPECT_TRUE(RoomRun::shown(w.rollButton.get()));
    EXPECT_FALSE(RoomRun::shown(&r.next()));  // once staked, the wheel must be played
    EXPECT_NE(w.itemParent[0]->find("equipIcon"), nullptr);
}

TEST(WheelRoom, APotionIsStakedByDraggingItFromTheBar) {
    WheelRoomRun r;
    const int id = r.mg.potions().potionPool.front();
    // Holding a potion is what lets a wheel ask for kind 2, so this must come before openAsking().
    r.mg.potions().getAMagic(id, 40);
    r.f.frame();
    wheelRoom& w = r.openAsking(2);
    engine::Node* button = r.canvas().find("potionBar/magic0");
    ASSERT_NE(button, nullptr);
    // Copied before the drag, which moves the button itself.
    const engine::Vec3 home = button->localPosition();
    r.dragOnto(*button, *w.wheelTrans);
    EXPECT_EQ(w.rewardIdList[0], id);
    EXPECT_EQ(r.mg.potions().magicBag[0][0], -1);
    EXPECT_EQ(button->localPosition().x, home.x);  // the button goes back to its place
    EXPECT_TRUE(RoomRun::shown(w.rollButton.get()));
}

TEST(WheelRoom, ABlessingIsStakedByDraggingItFromTheRow) {
    WheelRoomRun r;
    // The id is copied first, since gaining the blessing may change the pool it is read from.
    const int id = r.mg.blessings().blessPool.back();
    r.mg.blessings().getABless(id, false);
    r.f.frame();
    wheelRoom& w = r.openAsking(0);
    engine::Node* icon = r.canvas().find("itemBar/blessIconParent/blessIcon0");
    ASSERT_NE(icon, nullptr);
    r.dragOnto(*icon, *w.wheelTrans);
    EXPECT_EQ(w.rewardIdList[0], id);
    EXPECT_TRUE(r.mg.blessings().blessBag.empty());
}

TEST(WheelRoom, AStopOnSpinAgainOffersOneMoreSpinForGood) {
    WheelRoomRun r;
    r.mg.battle().curEffect[15.0f] = 1;
    wheelRoom& w = r.open();
    // An id already on the wheel serves as the stake, so it is of the wheel's own kind without the
    // test naming one.
    w.getCost(w.rewardIdList[2], 0);
    r.spinTo(4);
    EXPECT_TRUE(RoomRun::shown(w.rollButton.get()));
    EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));
    // The player still owes the extra spin, so the next button stays hidden until it has been
    // made.
    EXPECT_FALSE(RoomRun::shown(&r.next()));
    // The second spin turns that sector into nothing.
    r.spinTo(4);
    // The sector's entry and its look change together: look 1 goes off, look 0 comes on, and this
    // stop ends the wheel without a prize.
    EXPECT_EQ(w.rewardIdList[4], wheelSector::nothing);
    EXPECT_TRUE(w.noneObjects[0]->activeSelf());
    EXPECT_FALSE(w.noneObjects[1]->activeSelf());
    EXPECT_TRUE(RoomRun::shown(&r.next()));
    EXPECT_FALSE(RoomRun::shown(w.rollButton.get()));
    EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));
}

TEST(WheelRoom, TheTurnIsTheSameAtAnyFrameRate) {
    auto spinAt = [](float fps) {
        WheelRoomRun r;
        wheelRoom& w = r.open();
        w.getCost(w.rewardIdList[2], 0);
        w.startWheel();
        float t = 0;
        while (w.rolling && t < 10) {
            // The world is stepped by the given time instead of the fixture's own frame, so the
            // rate is the one thing that differs between the three runs.
            r.f.world.step(1.0f / fps);
            t += 1.0f / fps;
        }
        // The sector goes in as a float so that one comparison covers the drawn turn, the turn
        // made and the sector.
        return std::array<float, 3>{w.totalCircle, w.moveCircle, static_cast<float>(w.getIndex())};
    };
    const auto a = spinAt(60), b = spinAt(24), c = spinAt(144);
    EXPECT_FLOAT_EQ(a[1], a[0]);
    // Compared exactly: the last step must end on the drawn turn itself, not a frame's movement
    // beyond it.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    // At least six full turns and less than seven, so that every sector can still come up.
    EXPECT_GE(a[0], 2160);
    EXPECT_LT(a[0], 2520);
}

TEST(WheelRoom, PrizeOfEachSector) {
    struct Case {
        int sector;
        int coins, equipment;
        bool nextShown;
    } cases[] = {{0, 0, 1, true}, {2, 0, 1, true}, {3, 15, 0, true}, {4, 0, 0, true}, {5, 0, 1, true}, {1, 15, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        WheelRoomRun r;
        r.mg.missionNum = 3;  // chapter 3: the coin sector pays 15
        wheelRoom& w = r.open();
        // getCost() is called directly, so no piece leaves the bag, and the counts below are taken
        // after it.
        w.getCost(100, 1);
        const int coins = r.mg.purse().coinNum, bag = held(r.mg.inventory().equipBag);
        r.spinTo(c.sector);
        // Without a modifier sector 4 holds nothing: no reward button appears and the next button
        // returns at once. The jackpot in sector 1 pays the 15 coins plus the stake and both
        // prizes.
        EXPECT_EQ(RoomRun::shown(w.rewardButton.get()), c.sector != 4);
        if (c.sector != 4) ASSERT_TRUE(r.tap(w.rewardButton.get()));
        r.f.advance(2);
        EXPECT_EQ(r.mg.purse().coinNum - coins, c.coins);
        EXPECT_EQ(held(r.mg.inventory().equipBag) - bag, c.equipment);
        if (c.sector == 0) EXPECT_EQ(r.mg.inventory().equipBag[0], (ItemPair{100, 1}));  // the stake at its level
        EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));
        EXPECT_EQ(RoomRun::shown(&r.next()), c.nextShown);
    }
}

// The amount paid is the smaller of prizes and free places. Three prizes with two places ask first
// and pay 2; with modifier 3 there are four, so three places ask and four do not.
TEST(WheelRoom, TheJackpotPaysWhatFitsInOrder) {
    // Equipment jackpots of stake + two prizes (+ a third with modifier 3) against the free places.
    struct Case {
        int variant, freePlaces;
        bool asked;
        int paid;
    } cases[] = {{0, 3, false, 3}, {0, 2, true, 2}, {0, 1, true, 1}, {3, 3, true, 3}, {3, 4, false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << "/" << c.freePlaces);
        WheelRoomRun r;
        r.mg.battle().curEffect[15.0f] = static_cast<float>(c.variant);
        wheelRoom& w = r.open();
        r.fillBag(c.freePlaces);
        // The stake's id differs from the 100 that fills the bag, so the first free place shows
        // whether the stake was paid first.
        w.getCost(101, 2);
        const int coins = r.mg.purse().coinNum;
        r.spinTo(1);
        ASSERT_TRUE(r.tap(w.rewardButton.get()));
        EXPECT_EQ(r.ask() != nullptr, c.asked);
        if (c.asked) {
            // "No" waits for room: the next button hides, the prize stays.
            ASSERT_TRUE(r.press("mainGame/Canvas/askNode/no"));
            EXPECT_FALSE(RoomRun::shown(&r.next()));
            EXPECT_TRUE(RoomRun::shown(w.rewardButton.get()));
            // Refusing pays nothing, not even the part that would fit.
            EXPECT_EQ(held(r.mg.inventory().equipBag), 6 - c.freePlaces);
            ASSERT_TRUE(r.tap(w.rewardButton.get()));
            ASSERT_TRUE(r.press("mainGame/Canvas/askNode/yes"));
        }
        r.f.advance(2);
        EXPECT_EQ(held(r.mg.inventory().equipBag), 6 - c.freePlaces + c.paid);
        // The filled places come first, so the first free index is 6 - freePlaces: with 2 free,
        // place 4.
        EXPECT_EQ(r.mg.inventory().equipBag[static_cast<size_t>(6 - c.freePlaces)], (ItemPair{101, 2}));  // the stake first
        // The coins come in full however few pieces fit, and just once although the reward button
        // was pressed twice.
        EXPECT_EQ(r.mg.purse().coinNum - coins, r.mg.missionNum * 5);
        EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));
        EXPECT_TRUE(RoomRun::shown(&r.next()));
    }
}

TEST(WheelRoom, PotionJackpotAndPrizesWithAFullBar) {
    WheelRoomRun r;
    auto& bar = r.mg.potions().magicBag;
    // A reference into the first run, which lives to the end of the test, so its ids also serve
    // the second run below.
    const std::vector<int>& pool = r.mg.potions().potionPool;
    bar[0] = {pool[0], 10};
    bar[1] = {pool[1], 10};
    r.f.frame();
    wheelRoom& w = r.openAsking(2);
    // The stake leaves one slot free for a jackpot of three.
    w.getCost(pool[2], 0);
    r.spinTo(1);
    ASSERT_TRUE(r.tap(w.rewardButton.get()));
    ASSERT_TRUE(r.press("mainGame/Canvas/askNode/yes"));
    // With one place for three prizes the stake gets it, as a full potion of 100.
    EXPECT_EQ(bar[2], (ItemPair{pool[2], 100}));
    EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));

    // A single potion prize with no slot free: "yes" gives it up.
    WheelRoomRun s;
    auto& full = s.mg.potions().magicBag;
    full = {ItemPair{pool[0], 10}, ItemPair{pool[1], 10}, ItemPair{-1, 0}};
    wheelRoom& v = s.openAsking(2);
    v.getCost(pool[3], 0);
    // The last place is filled only after the stake is laid, so the prize in sector 2 finds the
    // bar full.
    full[2] = {pool[4], 10};
    s.spinTo(2);
    ASSERT_TRUE(s.tap(v.rewardButton.get()));
    ASSERT_TRUE(s.press("mainGame/Canvas/askNode/yes"));
    // The potion already there must survive, since a prize given up replaces nothing.
    EXPECT_EQ(full[2], (ItemPair{pool[4], 10}));
    EXPECT_FALSE(RoomRun::shown(v.rewardButton.get()));
    EXPECT_TRUE(RoomRun::shown(&s.next()));
}

TEST(WheelRoom, PotionPrizesDifferWhileThePoolAllows) {
    struct Case {
        int poolSize;
        int distinct;
    } cases[] = {{1, 1}, {2, 2}, {5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poolSize);
        WheelRoomRun r;
        auto& pool = r.mg.potions().potionPool;
        // Read before the pool is cut, so it is an id that the shortened pool may no longer
        // contain.
        const int other = pool.back();
        pool.resize(static_cast<size_t>(c.poolSize));
        // A potion the small pool lacks is held, so the wheel can ask for potions.
        r.mg.potions().magicBag[0] = {other, 10};
        r.mg.battle().curEffect[15.0f] = 3;
        wheelRoom& w = r.openAsking(2);
        // Modifier 3 turns sector 4 into a third item prize. A pool of 5 gives three different
        // ids, a pool of 2 has to repeat one and a pool of 1 gives the same id three times.
        std::vector<int> prizes{w.rewardIdList[2], w.rewardIdList[5], w.rewardIdList[4]};
        for (int id : prizes) EXPECT_NE(std::find(pool.begin(), pool.end(), id), pool.end()) << id;
        // std::unique drops only neighbouring repeats, so the ids are sorted first: 7, 4, 7
        // becomes 4, 7, 7 and counts as 2.
        std::sort(prizes.begin(), prizes.end());
        EXPECT_EQ(std::unique(prizes.begin(), prizes.end()) - prizes.begin(), c.distinct);
    }
}

TEST(WheelRoom, AnEquipmentPrizeWithAFullBagCanBeGivenUp) {
    WheelRoomRun r;
    wheelRoom& w = r.open();
    w.getCost(100, 0);
    // Every place is taken, so "yes" can only drop the single prize; the wheel must still end and
    // let the player go on.
    r.fillBag(0);
    r.spinTo(5);
    ASSERT_TRUE(r.tap(w.rewardButton.get()));
    ASSERT_TRUE(r.press("mainGame/Canvas/askNode/yes"));
    EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));
    EXPECT_TRUE(RoomRun::shown(&r.next()));
}

TEST(WheelRoom, APrizeIconShowsItsTooltipWhilePressed) {
    WheelRoomRun r;
    wheelRoom& w = r.open();
    engine::Node* icon = w.itemParent[2]->find("equipIcon");
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 at = TestWorld::centreOf(*icon);
    r.f.world.input().pointerDown(at);
    // The button is held for half a second before the tooltip is looked for, so that a long press
    // has time to count.
    r.f.advance(0.5f);
    engine::Node* tips = r.at("mainGame/Canvas/blessTips");
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->activeSelf());
    EXPECT_EQ(tips->find("name")->getComponent<engine::Label>()->text,
              r.f.tools.getLocalString("equipName" + std::to_string(w.rewardIdList[2])));
    // Moving the pointer drags nothing: the icon stays on its sector.
    r.f.world.input().pointerMove(at + engine::Vec2{80, 80});
    r.f.frame();
    r.f.world.input().pointerUp(at + engine::Vec2{80, 80});
    r.f.frame();
    EXPECT_FALSE(tips->activeSelf());
    // Both parent and offset are checked, because a drag could move the icon within its sector
    // without giving it a new parent.
    EXPECT_EQ(icon->parent(), w.itemParent[2].get());
    EXPECT_FLOAT_EQ(icon->rect().anchoredPosition.x, 0);
}

TEST(WheelRoom, ABlessingJackpotIgnoresCapacity) {
    WheelRoomRun r;
    // A held blessing makes kind 0 possible, so openAsking(0) can succeed.
    r.mg.blessings().getABless(r.mg.blessings().blessPool.back(), false);
    wheelRoom& w = r.openAsking(0);
    const int stake = r.mg.blessings().blessBag.front();
    // Takes the stake out of the bag by hand, as a drag would have done, so the bag starts empty
    // and shows exactly what the jackpot pays.
    r.mg.blessings().loseBless(stake);
    w.getCost(stake, 0);
    const std::vector<int> prizes{w.rewardIdList[2], w.rewardIdList[5]};
    r.spinTo(1);
    ASSERT_TRUE(r.tap(w.rewardButton.get()));
    EXPECT_EQ(r.ask(), nullptr);
    // Paid in a fixed order: the stake, then the prizes of sectors 2 and 5. No question comes up,
    // because blessings need no free place.
    EXPECT_EQ(r.mg.blessings().blessBag, (std::vector<int>{stake, prizes[0], prizes[1]}));
    EXPECT_FALSE(RoomRun::shown(w.rewardButton.get()));
}

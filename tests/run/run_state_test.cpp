/*
 * Exercises a run's state through mainGame: the pools filled at its start, the seeded shuffle and
 * draws, the difficulty data, the battle clock and the dragging of heroes. Each test builds its
 * own GameFixture, takes the controller from it, edits the configuration or the battle state, and
 * then calls the method or steps the world before reading the result back from the same
 * controller. Configuration edits come before the pool calls, because the pools are computed from
 * the tables at the moment of the call. The drag tests first put three heroes on their places and
 * then feed pointer events into the fixture's world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui.h"
#include "items/solider.h"
#include "run/hero_drag.h"
#include "support/pointer_script.h"
#include "support/game_fixture.h"

namespace {

// Narrows the result to int, so that expectations can compare it with plain int literals and
// products without mixing signed and unsigned types.
int count(const std::vector<int>& v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }

eventMeta event(int id) {
    eventMeta e;
    e.id = id;
    return e;
}

// Sets just the fields these pool tests vary: the price, which must be above zero to enter the
// pool, and the tag, where 9 and 10 tie a blessing to a difficulty step.
blessMeta bless(int id, int price, int tag) {
    blessMeta b;
    b.id = id;
    b.price = price;
    b.fetterTag = tag;
    return b;
}

}  // namespace

TEST(RunPools, EventPoolShares) {
    GameFixture g;
    mainGame& mg = g.runController();
    g.tools.eventConfig.clear();
    // Twenty plain events make the shares easy to follow: a quarter of 20 is 5, so the pool holds
    // 20 events, 5 entries of -1 and 5 of -2, which is 30.
    for (int i = 1; i <= 20; ++i) g.tools.eventConfig.insert(i, event(i));
    g.tools.eventConfig.insert(1000, event(1000));  // not ≤ 999: enters only through its share
    mg.battle().hardChoose = 0;
    mg.initNewRunPools({}, false);
    EXPECT_EQ(mg.eventPool.size(), 30u);
    EXPECT_EQ(count(mg.eventPool, -1), 5);
    EXPECT_EQ(count(mg.eventPool, -2), 5);
    EXPECT_EQ(count(mg.eventPool, 1000), 0);

    // With run modifier 12 at 1: G = 20 / 0.5 = 40, 40 × 0.25 = 10 games of each kind.
    mg.battle().curEffect[12] = 1;
    // The second call must rebuild the pool from nothing. If it appended to the first one, the
    // count of -1 would be 5 + 10 = 15 and not 10.
    mg.initNewRunPools({}, false);
    EXPECT_EQ(count(mg.eventPool, -1), 10);
    EXPECT_EQ(count(mg.eventPool, -2), 10);

    // A denominator at or below zero is a data fault, not a division.
    mg.battle().curEffect[12] = 3.5f;
    EXPECT_THROW(mg.initNewRunPools({}, false), DataFault);
}

TEST(RunPools, StagesBlessingsAndCurses) {
    GameFixture g;
    mainGame& mg = g.runController();
    const constMeta& c = g.tools.constConfig[0];
    g.tools.blessConfig.clear();
    g.tools.blessConfig.insert(1, bless(1, 1, 0));
    g.tools.blessConfig.insert(2, bless(2, 0, 0));   // price 0: never in the pool
    g.tools.blessConfig.insert(3, bless(3, 2, 9));   // above step 10
    g.tools.blessConfig.insert(4, bless(4, 1, 10));  // above step 20
    g.tools.blessConfig.insert(5, bless(5, 1, 0));

    // The steps sit on both sides of each threshold, because the gates are strict: at 10 blessing
    // 3 is still out and at 11 it is in, and blessing 4 does the same between 20 and 21.
    struct Case {
        int hard;
        std::vector<int> expected;
    } cases[] = {{10, {1, 5}}, {11, {1, 3, 5}}, {20, {1, 3, 5}}, {21, {1, 3, 4, 5}}};
    for (auto& k : cases) {
        mg.battle().hardChoose = k.hard;
        mg.initNewRunPools({}, false);
        // Sorts a copy, since the order of the pool is no part of the expectation and the
        // controller's own list should stay as it was built.
        auto got = mg.blessings().blessPool;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, k.expected) << "step " << k.hard;
    }
    // Unlocks: {1, 7} swaps blessing 1 for 7; {9} adds 9. The gate reads the swapped key's record.
    mg.battle().hardChoose = 0;
    // At step 0 the plain pool is {1, 5}. The swap turns 1 into 7 and the single entry adds 9. The
    // pair {3, 8} brings nothing, because blessing 3 carries tag 9 and stays out up to step 10, so
    // 8 has nothing to replace.
    mg.initNewRunPools({{1, 7}, {9}, {3, 8}}, false);
    auto got = mg.blessings().blessPool;
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{5, 7, 9}));

    // Common stages enter the list twice and elite and boss stages once. The loop multiplies by
    // the id's own count, so an id repeated in the configured pool is still compared correctly.
    EXPECT_EQ(mg.commonList.size(), 2 * c.commonStagePool.size());
    for (int id : c.commonStagePool) EXPECT_EQ(count(mg.commonList, id), 2 * count(c.commonStagePool, id));
    EXPECT_EQ(mg.eliteList.size(), c.eliteStagePool.size());
    EXPECT_EQ(mg.bossList.size(), c.bossStagePool.size());

    int negatives = 0;
    // Adds one for each record with a negative id. The assertion that follows makes sure there is
    // at least one, as otherwise the two calls could not be told apart by pool size.
    for (auto& [key, e] : g.tools.evilEnergyConfig) negatives += e.id < 0;
    ASSERT_GT(negatives, 0) << "the shipped curses should include achievement curses";
    EXPECT_EQ(mg.curses().evilEnergyPool.size(), g.tools.evilEnergyConfig.size() - static_cast<size_t>(negatives));
    // With the second argument true the negative ids are let in too, so the pool grows to the
    // whole table.
    mg.initNewRunPools({}, true);
    EXPECT_EQ(mg.curses().evilEnergyPool.size(), g.tools.evilEnergyConfig.size());
}

TEST(RunPools, EquipmentAndPotionPoolsFromConfiguration) {
    GameFixture g;
    mainGame& mg = g.runController();
    // As with the blessings, the values lie just below and just above the two thresholds. A piece
    // of fetter 9 may be met from step 11 and one of fetter 10 from step 21.
    for (int hard : {10, 11, 20, 21}) {
        mg.battle().hardChoose = hard;
        mg.initRandomPool();
        for (int q = 0; q < 5; ++q)
            for (int id : mg.inventory().equipPool[static_cast<size_t>(q)]) {
                const equipMeta& e = g.tools.equipConfig[id];
                EXPECT_GT(e.price, 0);
                EXPECT_EQ(e.quality, q);
                if (e.fetter == 9) {
                    EXPECT_GT(hard, 10);
                }
                if (e.fetter == 10) {
                    EXPECT_GT(hard, 20);
                }
            }
    }
    // The potion pool is compared after the last pass of the loop, at step 21, and must hold as
    // many entries as there are potions with a price above zero.
    size_t priced = 0;
    for (auto& [id, p] : g.tools.potionConfig) priced += p.price > 0;
    EXPECT_EQ(mg.potions().potionPool.size(), priced);
    // The starting-item talents need a quality-2 piece of positions 0, 1 and 2.
    for (int pos = 0; pos < 3; ++pos)
        EXPECT_TRUE(std::any_of(mg.inventory().equipPool[2].begin(), mg.inventory().equipPool[2].end(),
                                [&](int id) { return g.tools.equipConfig[id].position == pos; }))
            << "position " << pos;
}

TEST(RunShuffle, TwoElementsAlwaysReverseAndSeedsReplay) {
    GameFixture g;
    mainGame& mg = g.runController();
    // Fifty seeds show that the reversal of a pair comes from the way the list is shuffled and not
    // from a lucky draw.
    for (uint64_t s = 0; s < 50; ++s) {
        mg.battle().randomBase.reseed(s);
        std::vector<int> two{1, 2};
        EXPECT_EQ(mg.RandomSortList(two), (std::vector<int>{2, 1}));
    }
    std::vector<int> empty;
    EXPECT_TRUE(mg.RandomSortList(empty).empty());
    std::vector<int> one{5};
    EXPECT_EQ(mg.RandomSortList(one), std::vector<int>{5});

    // The same seed gives the same permutation.
    mg.seed = {1234, 0, 0, 0};
    // Puts the generator back to the state that follows from mg.seed. Without the second call
    // before b is shuffled, b would continue the draws where a stopped and get another
    // permutation.
    mg.seeds.reseedRandomBase();
    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8};
    mg.RandomSortList(a);
    mg.seeds.reseedRandomBase();
    std::vector<int> b{1, 2, 3, 4, 5, 6, 7, 8};
    mg.RandomSortList(b);
    EXPECT_EQ(a, b);
}

// Pinned draws of both generators: a change here breaks every saved run and replay.
TEST(RunSeeds, PinnedDraws) {
    // Follows the chain from one seed to a run's draws: a source seeded with 1 yields four
    // numbers, and the first of them, 32143818, seeds the source whose six draws are pinned next.
    // The upper bound is excluded in both calls, so Next(0, 10) gives 0 to 9.
    engine::Random engineSource(1);
    std::vector<int> seeds;
    for (int i = 0; i < 4; ++i) seeds.push_back(engineSource.range(0, 100000000));
    EXPECT_EQ(seeds, (std::vector<int>{32143818, 618864, 90465399, 34304954}));
    engine::Random runSource(static_cast<uint64_t>(seeds[0]));
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i) draws.push_back(runSource.Next(0, 10));
    EXPECT_EQ(draws, (std::vector<int>{0, 9, 9, 9, 6, 2}));

    GameFixture g(THREEFOLD_SOURCE_DIR "/assets", 1);
    mainGame& mg = g.runController();
    GameFixture h(THREEFOLD_SOURCE_DIR "/assets", 1);
    mainGame& other = h.runController();
    mg.seeds.drawSeeds();
    other.seeds.drawSeeds();
    EXPECT_EQ(mg.seed, other.seed);
    for (int s : mg.seed) {
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 99999999);
    }
    // Equal seed arrays are not enough: the run generators of both games must also stand at the
    // same point once drawSeeds has returned.
    EXPECT_EQ(mg.battle().randomBase.Next(0, 1000), other.battle().randomBase.Next(0, 1000));
}

TEST(Difficulty, ModifiersAreCumulativeUpToTheRunStep) {
    GameFixture g;
    mainGame& mg = g.runController();
    const auto& data = g.tools.constConfig[0].hardStepData;
    ASSERT_EQ(data.size(), 30u);
    mg.battle().hardChoose = 12;
    // k counts from 1 while the data counts from 0. At step 12, k = 12 reads data[11] and still
    // applies, and k = 13 gives zero.
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(mg.getHardData(k), k <= 12 ? data[static_cast<size_t>(k - 1)] : 0.0f) << k;
    mg.battle().hardChoose = 30;
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(mg.getHardData(k), data[static_cast<size_t>(k - 1)]) << k;
    mg.battle().hardChoose = 0;
    EXPECT_EQ(mg.getHardData(1), 0.0f);
}

TEST(GameSpeed, OvertimeSpeedsBattlesUp) {
    GameFixture g;
    mainGame& mg = g.runController();
    g.world.step(1.0f / 60);
    EXPECT_EQ(g.world.time.timeScale, 1.0f);
    mg.speed.gameSpeed = 1.5f;
    mg.battle().inBattle = true;
    // Stepping in battle is what advances battleCount and ends this loop. The last step may carry
    // the count past 30, where the speed begins to change, so the check inside leaves that step
    // out.
    while (mg.speed.battleCount < 30) {
        g.world.step(1.0f / 60);
        if (mg.speed.battleCount <= 30) {
            EXPECT_EQ(g.world.time.timeScale, 1.5f) << mg.speed.battleCount;
        }
    }
    while (mg.speed.battleCount < 50.5f) g.world.step(1.0f / 60);
    // By 50.5 the scale has reached 4.5, three times the chosen 1.5. Advancing further must not
    // raise it, which shows the growth has a ceiling.
    EXPECT_FLOAT_EQ(g.world.time.timeScale, 4.5f);
    g.advance(5);
    EXPECT_FLOAT_EQ(g.world.time.timeScale, 4.5f);
    // Paused: nothing moves, not even the battle clock.
    g.world.time.timeScale = 0;
    float before = mg.speed.battleCount;
    g.world.step(1.0f / 60);
    EXPECT_EQ(mg.speed.battleCount, before);
    EXPECT_EQ(g.world.time.timeScale, 0.0f);
    // Out of battle the speed is normal again.
    g.world.time.timeScale = 1;
    mg.battle().inBattle = false;
    g.world.step(1.0f / 60);
    EXPECT_EQ(g.world.time.timeScale, 1.0f);
    mg.battle().inBattle = true;
    mg.speed.gameSpeed = -1;
    g.world.step(1.0f / 60);
    EXPECT_EQ(mg.speed.gameSpeed, 0.0f);
}

namespace {
// Three heroes standing on their places, as the run start leaves them.
void placeHeroes(GameFixture& g, mainGame& mg) {
    // The places are taken from the controller's own helpers, so the tests hold for whatever
    // layout it uses. Each hero's index equals its slot in soliderGroup, a rule that a swap has to
    // keep.
    engine::Node* parent = mg.battle().soliderParent.get();
    for (int i = 0; i < 3; ++i) {
        engine::Node& n = g.world.createNode("solider" + std::to_string(i), parent);
        auto& s = n.addComponent<solider>();
        s.id = 1000 + i;
        s.index = i;
        n.setPosition({mg.soliderBaseX(i), parent->position().y, 0});
        mg.battle().soliderGroup.push_back(&s);
        // The handle has to stand at its base position, because the tests press the pointer
        // exactly there.
        engine::Vec2 h = mg.heroDrags.handleBasePosition(i);
        mg.heroDrags.dragHandle(i)->setPosition({h.x, h.y, 0});
    }
}

void drag(GameFixture& g, engine::Vec2 from, engine::Vec2 to) { pointerOf(g.world).drag(from, to, 2); }
}  // namespace

TEST(HeroDrag, DropOnAnotherPanelSwapsHeroes) {
    GameFixture g;
    mainGame& mg = g.runController();
    g.world.step(1.0f / 60);
    placeHeroes(g, mg);
    // Keeps the heroes themselves and not their slots, since heroAt(0) would give another hero
    // after the swap.
    solider* first = mg.heroAt(0);
    solider* third = mg.heroAt(2);
    engine::Vec2 from = mg.heroDrags.handleBasePosition(0), to = mg.heroDrags.handleBasePosition(2);

    // Splits the gesture into press, move and release, so that the state in the middle of a drag
    // can be looked at before the drop.
    PointerScript in = pointerOf(g.world);
    in.down(from).moveTo({from.x + 200, from.y + 40});
    EXPECT_EQ(mg.runScreen.selfPosParent->childCount(), 3u);  // the three place markers
    // The hero follows the pointer, offset down by half the handle.
    engine::Vec2 handle = {from.x + 200, from.y + 40 - mg.heroDrags.dragHandle(0)->rectSize().y / 2};
    EXPECT_NEAR(g.world.worldToScreen(first->node().position()).x, handle.x, 1e-3);
    in.moveTo(to).up(to);

    EXPECT_EQ(mg.battle().soliderGroup[0].get(), third);
    EXPECT_EQ(mg.battle().soliderGroup[2].get(), first);
    EXPECT_EQ(first->index, 2);
    EXPECT_EQ(third->index, 0);
    EXPECT_FLOAT_EQ(first->node().position().x, mg.soliderBaseX(2));
    EXPECT_FLOAT_EQ(third->node().position().x, mg.soliderBaseX(0));
    // The handle belongs to the panel and not to the hero, so it returns to its own base although
    // the hero it moved now stands elsewhere.
    EXPECT_FLOAT_EQ(mg.heroDrags.dragHandle(0)->position().x, from.x);
    EXPECT_EQ(mg.runScreen.selfPosParent->childCount(), 0u);
}

TEST(HeroDrag, OwnPlaceOrBattleChangesNothing) {
    GameFixture g;
    mainGame& mg = g.runController();
    g.world.step(1.0f / 60);
    placeHeroes(g, mg);
    std::vector<PlayerObj*> before;
    for (auto& s : mg.battle().soliderGroup) before.push_back(s.get());
    engine::Vec2 from = mg.heroDrags.handleBasePosition(1);
    drag(g, from, {from.x + 15, from.y + 15});  // dropped back on its own place
    mg.battle().inBattle = true;
    // The target is another hero's panel, which would cause a swap outside battle, so the
    // unchanged order below comes from inBattle alone.
    drag(g, from, mg.heroDrags.handleBasePosition(0));  // in battle
    mg.battle().inBattle = false;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mg.battle().soliderGroup[static_cast<size_t>(i)].get(), before[static_cast<size_t>(i)]);
        EXPECT_EQ(before[static_cast<size_t>(i)]->index, i);
        EXPECT_FLOAT_EQ(before[static_cast<size_t>(i)]->node().position().x, mg.soliderBaseX(i));
    }
    EXPECT_EQ(mg.runScreen.selfPosParent->childCount(), 0u);
}

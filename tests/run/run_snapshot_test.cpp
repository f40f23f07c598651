#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/random.h"
#include "engine/save_store.h"
#include "engine/world.h"
#include "engine/ui.h"
#include "items/solider.h"
#include "map/road_map.h"
#include "run/main_game.h"
#include "run/run_keys.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"
#include "ui/item_views.h"

namespace {

struct SnapshotRun {
    TempStore disk;
    RunFixture f;
    mainGame& mg;
    engine::SaveStore& store;
    SnapshotRun() : mg(f.mg), store(*disk.store) { f.tools.store = &store; }
    ~SnapshotRun() { f.tools.store = nullptr; }

    void enterRoom(int type = 0) {
        mg.setANewBattle(type, nullptr, false);
        f.advance(0.1f);
    }
    std::map<std::string, std::string> record() const {
        return store.loadOr<std::map<std::string, std::string>>("missionData", {});
    }
};

// A run that has its store from its start, as the home screen's runs do.
struct StoredRun {
    TempStore disk;
    RunFixture f{2, [this](RunFixture& r) { r.tools.store = &*disk.store; }};
    mainGame& mg = f.mg;
    ~StoredRun() { f.tools.store = nullptr; }

    // The snapshot the run (or the run resumed in its place) would write now, into another store.
    void snapshotInto(mainGame& run, engine::SaveStore& other) {
        f.tools.store = &other;
        run.runRecord.saveRunData();
        f.tools.store = &*disk.store;
    }
};

template <class... T>
struct Types {};
using RunValueTypes = Types<int, bool, std::vector<int>, std::vector<float>, std::vector<std::vector<int>>,
                            std::map<int, std::vector<int>>, std::map<float, float>, std::map<std::string, std::string>>;

// Both stores hold the same value under the key, read with the key's type.
template <class... T>
void expectSameValue(const engine::SaveStore& a, const engine::SaveStore& b, const RunKey& k, Types<T...>) {
    bool known = false;
    auto compare = [&]<class V>(std::type_identity<V>) {
        if (k.tag != engine::SaveType<V>::tag) return;
        known = true;
        EXPECT_EQ(a.load<V>(k.key), b.load<V>(k.key)) << k.key;
    };
    (compare(std::type_identity<T>{}), ...);
    EXPECT_TRUE(known) << k.key << " holds a type this test does not read";
}

}  // namespace

// Every key of the list is in the store once a run has entered its first room, with the type
// the list gives it.
TEST(RunSnapshot, EveryRunKeyIsWrittenByTheFirstRoomEntry) {
    StoredRun r;
    r.mg.setANewBattle(0, nullptr, false);
    r.f.advance(0.1f);
    for (const RunKey& k : runKeys()) EXPECT_EQ(r.disk.store->typeOf(k.key), std::optional<std::string>(std::string(k.tag))) << k.key;
}

// What a room entry writes, a resume reads back: once both have played the entry, the resumed run
// would write the very snapshot the unbroken one writes, key for key.
TEST(RunSnapshot, AResumeReadsBackEveryKeyTheEntryWrote) {
    StoredRun r;
    // A first room, so that the second entry's snapshot may hold a won battle and a contract.
    roadMap& map = *roadMapOf(r.mg);
    for (int j = 0; j < map.maxCount && r.mg.route.empty(); ++j)
        if (roomNode* room = map.slot(0, j); room && room->isUsed && room->left.get()) r.mg.route = {{0, j}};
    ASSERT_FALSE(r.mg.route.empty());
    r.f.enter(0);
    const roomNode& next = *map.slot(0, r.mg.route[0][1])->left.get();
    r.mg.route.push_back({1, next.roomIndex});
    r.mg.purse().coinNum = 23;
    r.mg.purse().talentNum = 4;
    r.mg.inventory().equipBag[2] = {910, 1};
    r.mg.potions().magicBag = {{3, 40}, {-1, 0}, {5, 100}};
    r.mg.curses().evilEnergy = {1, 2};
    r.mg.blessings().getABless(55, false);  // blessing 115: shields carry from battle to battle
    r.f.hero(1).getABuff(&r.f.hero(1), statusType::shield, {-1, 25}, -1);
    r.f.hero(1).changeSoliderEquip(1, 920, 2);
    r.f.hero(2).bloodNow = 77;
    r.f.hero(0).profession = 1;
    r.f.hero(0).stats.attributeAddEternal[0] = 5;
    r.mg.inventory().equipShopLevel = 2;
    r.mg.bankBusinessList = {{0, 30, 3}};
    r.mg.battleEnds.battleTimes = {1, 0, 0};
    r.mg.battle().haveReborned = true;
    r.mg.setANewBattle(0, nullptr, false);
    const auto seed = r.mg.seed;
    const int ruleSeed = r.mg.seeds.ruleSeed;
    r.f.advance(3.6f);
    TempStore unbroken, resumed;
    r.snapshotInto(r.mg, *unbroken.store);

    r.f.world.destroy(r.mg.battle().canvas->parent());
    r.f.frame();
    mainGame& again = r.f.runController();
    again.initGame(nullptr, {}, 0, true);
    r.f.advance(3.6f);
    r.snapshotInto(again, *resumed.store);
    for (const RunKey& k : runKeys()) {
        if (k.writer != RunKeyWriter::snapshot) continue;
        SCOPED_TRACE(k.key);
        if (k.resume == RunKeyResume::flushed) {
            // Added into the profile's totals by the entry that wrote it; the resumed run counts anew.
            EXPECT_TRUE(resumed.store->exists(k.key));
            continue;
        }
        expectSameValue(*unbroken.store, *resumed.store, k, RunValueTypes{});
    }
    // The keys the entry writes outside the snapshot, read back too.
    EXPECT_EQ(again.battle().hardChoose, 2);
    EXPECT_EQ(again.seed, seed);
    EXPECT_EQ(again.seeds.ruleSeed, ruleSeed);
}

TEST(RunSnapshot, ARoomEntryWritesTheRunAsItWasThen) {
    SnapshotRun r;
    r.mg.purse().coinNum = 23;
    r.mg.inventory().equipBag[2] = {910, 1};
    r.mg.blessings().blessBag = {3, 15};
    r.f.hero(1).changeSoliderEquip(2, 920, 2);
    r.f.hero(2).bloodNow = 77;
    r.mg.route = {{0, 1}};
    const int stepBefore = r.mg.battle().stepNum;
    r.enterRoom();

    EXPECT_TRUE(r.store.load<bool>("haveSaveData"));
    EXPECT_EQ(r.store.load<int>("coinNum"), 23);
    EXPECT_EQ(r.store.load<int>("stepNum"), stepBefore);  // before this entry's increment
    EXPECT_EQ(r.mg.battle().stepNum, stepBefore + 1);
    EXPECT_EQ(r.store.load<std::vector<int>>("heroList"),
              (std::vector<int>{RunFixture::plainHero, RunFixture::plainHero + 1, RunFixture::plainHero + 2}));
    EXPECT_EQ(r.store.load<std::vector<std::vector<int>>>("equipBag")[2], (std::vector<int>{910, 1}));
    const auto equips = r.store.load<std::vector<std::vector<int>>>("soliderEquip");
    ASSERT_EQ(equips.size(), 3u);
    EXPECT_EQ(equips[1][4], 920);  // slot 2: id, then level
    EXPECT_EQ(equips[1][5], 2);
    EXPECT_EQ(r.store.load<std::vector<int>>("soliderBloodNow")[2], 77);
    EXPECT_EQ(r.store.load<std::vector<int>>("blessBag"), (std::vector<int>{3, 15}));
    EXPECT_EQ(r.store.load<std::vector<std::vector<int>>>("route"), (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(r.store.load<std::vector<int>>("seed"), std::vector<int>(r.mg.seed.begin(), r.mg.seed.end()));
}

TEST(RunSnapshot, AFailureDuringTheSnapshotLeavesThePreviousOne) {
    SnapshotRun r;
    r.enterRoom();
    const auto seedBefore = r.store.load<std::vector<int>>("seed");
    const int coinsBefore = r.store.load<int>("coinNum");
    r.mg.purse().coinNum = coinsBefore + 50;
    {
        engine::Connection full =
            r.mg.snapshotWriters.connect([](engine::SaveStore&) { throw std::runtime_error("the disk is full"); });
        EXPECT_THROW(r.mg.setANewBattle(0, nullptr, false), std::runtime_error);
    }
    EXPECT_EQ(r.store.load<int>("coinNum"), coinsBefore);
    EXPECT_EQ(r.store.load<std::vector<int>>("seed"), seedBefore);
    // The failing writer is gone with its connection: the next entry writes a whole snapshot.
    r.mg.setANewBattle(0, nullptr, false);
    EXPECT_EQ(r.store.load<int>("coinNum"), coinsBefore + 50);
}

TEST(RunSnapshot, TheRunRecordGrowsAtEveryEntry) {
    SnapshotRun r;
    r.mg.runRecord.initMissionPointData();
    r.enterRoom(0);  // nothing gained or spent before the first room
    r.mg.purse().changeCoin(coinChange::gain, 7);
    r.enterRoom(2);
    r.mg.purse().changeCoin(coinChange::spend, 3);
    r.mg.blessings().blessBag = {3, 15, 27};
    r.enterRoom(0);
    const auto rec = r.record();
    EXPECT_EQ(rec.at("missionData_enter"), "1");
    EXPECT_EQ(rec.at("missionData_coinTotal"), "0,7,-3");
    EXPECT_EQ(rec.at("missionData_roadMap"), "0,2,0");
    EXPECT_EQ(rec.at("missionData_passBless"), "3/15/27");
    EXPECT_EQ(rec.at("missionData_passStep"), std::to_string(r.mg.battle().stepNum - 1));  // written before the increment
    EXPECT_EQ(rec.at("missionData_hero1"), std::to_string(RunFixture::plainHero));
    // One equipment snapshot per entry: the three heroes' slots, then the bag.
    EXPECT_EQ(rec.at("missionData_equipTotal").rfind("[[900,-1,-1,-1],[910,-1,-1,-1],[920,-1,-1,-1],[-1,-1,-1,-1,-1,-1]]", 0), 0u)
        << rec.at("missionData_equipTotal");
}

TEST(RunSnapshot, TheProfileCountersGrowOnlyAtRoomEntries) {
    SnapshotRun r;
    r.enterRoom();
    r.mg.purse().changeCoin(coinChange::gain, 5);
    r.mg.purse().changeCoin(coinChange::spend, 4);
    EXPECT_EQ(r.store.loadOr<int>("earn", 0), 0);
    r.enterRoom();
    EXPECT_EQ(r.store.load<int>("earn"), 5);
    EXPECT_EQ(r.store.load<int>("purchase"), 4);
    r.mg.battle().battleKillCount[RunFixture::plainHero] = {2, 1, 0};
    r.enterRoom();
    const auto kills = r.store.load<std::map<int, std::vector<int>>>("killCount");
    EXPECT_EQ(kills.at(RunFixture::plainHero), (std::vector<int>{2, 1, 0}));
}

// A resumed run shows the saved potions on the bar (the empty slot bare, each mark as the use type
// allows now) and the curse button with the number of curses held.
TEST(RunSnapshot, AResumedRunShowsItsPotionsAndItsCurseCount) {
    struct Case {
        std::vector<ItemPair> bar;
        std::vector<int> curses;
    } cases[] = {
        {{{3, 40}, {-1, 0}, {5, 100}}, {1, 2}},
        {{{-1, 0}, {-1, 0}, {-1, 0}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curses.size());
        SnapshotRun r;
        r.mg.potions().magicBag = c.bar;
        r.mg.curses().evilEnergy = c.curses;
        // What a new run writes before the store was given to this one.
        r.store.save("heroList", std::vector<int>{RunFixture::plainHero, RunFixture::plainHero + 1, RunFixture::plainHero + 2});
        r.store.save("hardChoose", 0);
        // The room the resumed run re-enters: a lit one of the map's first level.
        roadMap& map = *roadMapOf(r.mg);
        for (int j = 0; j < map.maxCount && r.mg.route.empty(); ++j)
            if (roomNode* room = map.slot(0, j); room && room->isUsed) r.mg.route = {{0, j}};
        ASSERT_FALSE(r.mg.route.empty());
        r.enterRoom();
        // The run ends where it is, as a closed window leaves it, and comes back in a new controller.
        r.f.world.destroy(r.mg.battle().canvas->parent());
        r.f.frame();
        mainGame& again = r.f.runController();
        again.initGame(nullptr, {}, 0, true);
        r.f.frame();
        // The room's entry, played again, recharges the saved energies as it did the first time.
        EXPECT_EQ(r.store.load<std::vector<std::vector<int>>>("magicBag")[0][1], c.bar[0][1]);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(again.potions().magicBag[i][0], c.bar[i][0]) << i;
            engine::Node* icon = itemViewsOf(again)->magicIcon[i].get();
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->activeSelf(), c.bar[i][0] != -1) << i;
            if (c.bar[i][0] == -1) continue;
            EXPECT_EQ(icon->find("energy/num")->getComponent<engine::Label>()->text, std::to_string(again.potions().magicBag[i][1]) + "%");
            const int useType = r.f.tools.potionConfig[c.bar[i][0]].useType;
            EXPECT_EQ(icon->find("cantUse")->activeSelf(), !again.potions().potionUsableNow(useType)) << i;
        }
        engine::Node* button = itemViewsOf(again)->evilEnergyButton.get();
        if (c.curses.empty()) {
            EXPECT_TRUE(!button || !button->activeInHierarchy());
            continue;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->activeInHierarchy());
        EXPECT_EQ(button->find("num")->getComponent<engine::Label>()->text, std::to_string(c.curses.size()));
    }
}

// A run resumed from its snapshot stands where the unbroken run stood right after the same room
// entry: the pools the entry shuffled, the run's generator and the rules' source, the bag's
// icons, the carried shield, and no blessing counted twice.
TEST(RunSnapshot, AResumedRoomStartsWhereTheUnbrokenOneDid) {
    SnapshotRun r;
    r.store.save("heroList", std::vector<int>{RunFixture::plainHero, RunFixture::plainHero + 1, RunFixture::plainHero + 2});
    r.store.save("hardChoose", 0);
    r.store.save("getbless", 0);
    r.mg.inventory().equipBag[1] = {910, 1};
    r.mg.inventory().equipBag[4] = {920, 0};
    r.mg.blessings().getABless(55, false);  // blessing 115: shields carry from battle to battle
    r.mg.blessings().blessPool = {3, 4, 5, 6, 7, 8};
    r.mg.curses().evilEnergyPool = {1, 2, 3, 4};
    r.f.hero(1).getABuff(&r.f.hero(1), statusType::shield, {-1, 25}, -1);
    roadMap& map = *roadMapOf(r.mg);
    for (int j = 0; j < map.maxCount && r.mg.route.empty(); ++j)
        if (roomNode* room = map.slot(0, j); room && room->isUsed) r.mg.route = {{0, j}};
    ASSERT_FALSE(r.mg.route.empty());
    r.mg.setANewBattle(0, nullptr, false);
    // What the unbroken run draws next, taken from copies so that it draws nothing itself.
    const auto blessPool = r.mg.blessings().blessPool, cursePool = r.mg.curses().evilEnergyPool;
    engine::Random base = r.mg.battle().randomBase, rules = r.f.world.random();
    const int baseNext = base.Next(0, 1000000), rulesNext = rules.range(0, 1000000);
    r.f.advance(0.1f);
    EXPECT_EQ(r.store.load<int>("getbless"), 1);

    r.f.world.destroy(r.mg.battle().canvas->parent());
    r.f.frame();
    r.f.world.random().reseed(12345);  // a new process: the engine source starts elsewhere
    mainGame& again = r.f.runController();
    again.initGame(nullptr, {}, 0, true);
    EXPECT_EQ(again.blessings().blessPool, blessPool);
    EXPECT_EQ(again.curses().evilEnergyPool, cursePool);
    engine::Random base2 = again.battle().randomBase, rules2 = r.f.world.random();
    EXPECT_EQ(base2.Next(0, 1000000), baseNext);
    EXPECT_EQ(rules2.range(0, 1000000), rulesNext);
    r.f.frame();
    for (int place : {1, 4}) {
        engine::Node* icon = itemViewsOf(again)->equipBagNode[static_cast<size_t>(place)].get();
        ASSERT_NE(icon, nullptr) << place;
        EXPECT_TRUE(icon->activeInHierarchy()) << place;
    }
    const buff* shield = again.heroAt(1)->checkBuff(statusType::shield);
    ASSERT_NE(shield, nullptr);
    EXPECT_FLOAT_EQ(shield->memory, 25);
    // The next entry flushes the counters: the re-gained blessing is not counted again.
    again.setANewBattle(0, nullptr, false);
    EXPECT_EQ(r.store.load<int>("getbless"), 1);
}

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/save_store.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"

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

}  // namespace

TEST(RunSnapshot, ARoomEntryWritesTheRunAsItWasThen) {
    SnapshotRun r;
    r.mg.coinNum = 23;
    r.mg.equipBag[2] = {910, 1};
    r.mg.blessBag = {3, 15};
    r.f.hero(1).changeSoliderEquip(2, 920, 2);
    r.f.hero(2).bloodNow = 77;
    r.mg.route = {{0, 1}};
    const int stepBefore = r.mg.stepNum;
    r.enterRoom();

    EXPECT_TRUE(r.store.load<bool>("haveSaveData"));
    EXPECT_EQ(r.store.load<int>("coinNum"), 23);
    EXPECT_EQ(r.store.load<int>("stepNum"), stepBefore);  // before this entry's increment
    EXPECT_EQ(r.mg.stepNum, stepBefore + 1);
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
    r.mg.coinNum = coinsBefore + 50;
    r.mg.snapshotWriters["test"] = [](engine::SaveStore&) { throw std::runtime_error("the disk is full"); };
    EXPECT_THROW(r.mg.setANewBattle(0, nullptr, false), std::runtime_error);
    EXPECT_EQ(r.store.load<int>("coinNum"), coinsBefore);
    EXPECT_EQ(r.store.load<std::vector<int>>("seed"), seedBefore);
}

TEST(RunSnapshot, TheRunRecordGrowsAtEveryEntry) {
    SnapshotRun r;
    r.mg.initMissionPointData();
    r.enterRoom(0);  // nothing gained or spent before the first room
    r.mg.changeCoin(1, 7);
    r.enterRoom(2);
    r.mg.changeCoin(0, 3);
    r.mg.blessBag = {3, 15, 27};
    r.enterRoom(0);
    const auto rec = r.record();
    EXPECT_EQ(rec.at("missionData_enter"), "1");
    EXPECT_EQ(rec.at("missionData_coinTotal"), "0,7,-3");
    EXPECT_EQ(rec.at("missionData_roadMap"), "0,2,0");
    EXPECT_EQ(rec.at("missionData_passBless"), "3/15/27");
    EXPECT_EQ(rec.at("missionData_passStep"), std::to_string(r.mg.stepNum - 1));  // written before the increment
    EXPECT_EQ(rec.at("missionData_hero1"), std::to_string(RunFixture::plainHero));
    // One equipment snapshot per entry: the three heroes' slots, then the bag.
    EXPECT_EQ(rec.at("missionData_equipTotal").rfind("[[900,-1,-1,-1],[910,-1,-1,-1],[920,-1,-1,-1],[-1,-1,-1,-1,-1,-1]]", 0), 0u)
        << rec.at("missionData_equipTotal");
}

TEST(RunSnapshot, TheProfileCountersGrowOnlyAtRoomEntries) {
    SnapshotRun r;
    r.enterRoom();
    r.mg.changeCoin(1, 5);
    r.mg.changeCoin(0, 4);
    EXPECT_EQ(r.store.loadOr<int>("earn", 0), 0);
    r.enterRoom();
    EXPECT_EQ(r.store.load<int>("earn"), 5);
    EXPECT_EQ(r.store.load<int>("purchase"), 4);
    r.mg.battleKillCount[RunFixture::plainHero] = {2, 1, 0};
    r.enterRoom();
    const auto kills = r.store.load<std::map<int, std::vector<int>>>("killCount");
    EXPECT_EQ(kills.at(RunFixture::plainHero), (std::vector<int>{2, 1, 0}));
}

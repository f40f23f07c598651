// The start-of-run wheel: its free spins, its video spin, its sectors and prizes, pressed through
// the input queue as a player does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/subtree.h"
#include "rooms/rooms_fixture.h"
#include "rooms/start_wheel.h"

namespace {

constexpr const char* wheelPath = "mainGame/Canvas/roomNode/startWheel";

// A video service that grants every video at once, counting them.
struct InstantVideos : rewardedVideos {
    int shown = 0;
    void rewardedVideo(std::function<void()> reward) override {
        ++shown;
        reward();
    }
};

struct WheelRun : RoomRun {
    // The run's wheel, opened again after the store holds `freeSpins`.
    explicit WheelRun(int freeSpins = 0) {
        store().save("startWheelTimes", freeSpins);
        if (engine::Node* old = at(wheelPath)) f.world.destroy(old);
        f.frame();
        mg.rooms.get()->startWheel(mg);
        f.advance(1.1f);
    }
    startWheel& wheel() { return *at(wheelPath)->getComponent<startWheel>(); }
    std::string lastTip() {
        engine::Node* tips = f.tools.tipsContainer.get();
        if (!tips || tips->childCount() == 0) return "";
        engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
        return engine::getComponentInChildren<engine::Label>(*text)->text;
    }
    // Spins until the wheel stops (at most 10 s).
    void spinOut() {
        for (int i = 0; i < 600 && wheel().rolling; ++i) f.frame();
    }
};

}  // namespace

TEST(StartWheel, SectorUnderThePointer) {
    struct Case {
        float z;
        int sector;
    } cases[] = {{0, 2}, {59.9f, 2}, {60, 3}, {179.9f, 4}, {180, 5}, {239.9f, 5}, {240, 0},
                 {300, 1}, {359.9f, 1}, {360, 2}, {-10, 1}, {3600 + 200, 5}};
    for (const Case& c : cases) EXPECT_EQ(startWheelSector(c.z), c.sector) << c.z;
}

TEST(StartWheel, AFirstRunHasNoFreeSpin) {
    WheelRun r(0);
    startWheel& w = r.wheel();
    EXPECT_EQ(w.times, 0);
    EXPECT_EQ(r.label(std::string(wheelPath) + "/rollButton/text"), r.f.tools.getLocalString("freeRoll") + "(0)");
    ASSERT_TRUE(r.press(std::string(wheelPath) + "/rollButton"));
    EXPECT_FALSE(w.rolling);
    EXPECT_EQ(r.lastTip(), r.f.tools.getLocalString("noStartWheelTimes"));
    EXPECT_TRUE(RoomRun::shown(&r.next()));
}

TEST(StartWheel, EachSpinTakesOneFreeSpinAndTheFirstRoomEndsTheRest) {
    WheelRun r(2);
    startWheel& w = r.wheel();
    EXPECT_EQ(w.times, 2);
    // Opening the wheel takes nothing: leaving the game here keeps both spins.
    EXPECT_EQ(r.store().loadOr<int>("startWheelTimes", -1), 2);
    ASSERT_TRUE(r.press(std::string(wheelPath) + "/rollButton"));
    EXPECT_TRUE(w.rolling);
    EXPECT_EQ(w.times, 1);
    EXPECT_EQ(r.store().loadOr<int>("startWheelTimes", -1), 1);
    EXPECT_FALSE(RoomRun::shown(&r.next()));
    EXPECT_FALSE(r.press(std::string(wheelPath) + "/rollButton"));
    r.spinOut();
    EXPECT_FALSE(w.rolling);
    EXPECT_FLOAT_EQ(w.moveCircle, w.totalCircle);
    EXPECT_TRUE(RoomRun::shown(&r.next()));
    EXPECT_EQ(r.label(std::string(wheelPath) + "/rollButton/text"), r.f.tools.getLocalString("freeRoll") + "(1)");
    // The first room's snapshot leaves the wheel, and the spin it still held with it.
    r.play(roomType::heal);
    EXPECT_EQ(r.store().loadOr<int>("startWheelTimes", -1), 0);
}

TEST(StartWheel, OneVideoSpinPerWheel) {
    WheelRun r(0);
    InstantVideos videos;
    r.mg.rewardedVideo.provide(r.wheel(), videos);
    const std::string adv = std::string(wheelPath) + "/advRollButton";
    ASSERT_TRUE(r.press(adv));
    EXPECT_TRUE(r.wheel().haveAdv);
    EXPECT_TRUE(r.wheel().rolling);
    r.spinOut();
    EXPECT_FALSE(RoomRun::shown(r.at(adv)));
    r.wheel().startAdvRoll();
    EXPECT_FALSE(r.wheel().rolling);
    EXPECT_EQ(videos.shown, 1);
}

TEST(StartWheel, NoVideoOfferWithoutVideos) {
    // The desktop flavour offers no rewarded videos.
    engine::Settings settings;
    settings.setPackageType(3);
    WheelRun r(1);
    r.f.tools.settings = &settings;
    r.wheel().initWheelRoom(r.mg);
    EXPECT_FALSE(RoomRun::shown(r.at(std::string(wheelPath) + "/advRollButton")));
    ASSERT_TRUE(r.press(std::string(wheelPath) + "/rollButton"));
    r.spinOut();
    EXPECT_FALSE(RoomRun::shown(r.at(std::string(wheelPath) + "/advRollButton")));
    EXPECT_TRUE(RoomRun::shown(r.at(std::string(wheelPath) + "/rollButton")));
    r.f.tools.settings = nullptr;
}

TEST(StartWheel, PrizeOfEachSector) {
    struct Case {
        int sector;
        int coins, talent, equipment, blessings, potions;
    } cases[] = {
        {0, 10, 0, 0, 0, 0}, {1, 10, 2, 1, 1, 1}, {2, 0, 2, 0, 0, 0},
        {3, 0, 0, 1, 0, 0},  {4, 0, 0, 0, 1, 0},  {5, 0, 0, 0, 0, 1},
    };
    auto held = [](const std::vector<ItemPair>& bag) {
        return static_cast<int>(std::count_if(bag.begin(), bag.end(), [](const ItemPair& p) { return p[0] >= 0; }));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        WheelRun r(0);
        mainGame& m = r.mg;
        const int coins = m.purse().coinNum, talent = m.purse().talentNum, bag = held(m.inventory().equipBag), potions = held(m.potions().magicBag);
        const size_t pool = m.blessings().blessPool.size(), blessings = m.blessings().blessBag.size();
        const int head = m.blessings().blessPool.front();
        // The middle of the sector under the pointer.
        r.wheel().wheelTrans->setLocalRotation(static_cast<float>(60 * c.sector - 90));
        ASSERT_EQ(r.wheel().getIndex(), c.sector);
        r.wheel().giveReward();
        r.f.advance(3);  // the flying coins and points arrive
        EXPECT_EQ(m.purse().coinNum - coins, c.coins);
        EXPECT_EQ(m.purse().talentNum - talent, c.talent);
        EXPECT_EQ(held(m.inventory().equipBag) - bag, c.equipment);
        EXPECT_EQ(held(m.potions().magicBag) - potions, c.potions);
        // A blessing prize is the pool's head, taken from the pool.
        EXPECT_EQ(m.blessings().blessBag.size() - blessings, static_cast<size_t>(c.blessings));
        EXPECT_EQ(pool - m.blessings().blessPool.size(), static_cast<size_t>(c.blessings));
        if (c.blessings) EXPECT_EQ(m.blessings().blessBag.back(), head);
        if (c.equipment) {
            const auto it = std::find_if(m.inventory().equipBag.begin(), m.inventory().equipBag.end(), [](const ItemPair& p) { return p[0] >= 0; });
            EXPECT_EQ(r.f.tools.equipConfig[(*it)[0]].quality, 3);
        }
    }
}

TEST(StartWheel, StopsOnTheDrawnTurnAtAnyFrameRate) {
    auto spinAt = [](float fps) {
        WheelRun r(1);
        r.wheel().times = 1;
        r.wheel().startCommonRoll();
        const float total = r.wheel().totalCircle;
        float t = 0;
        while (r.wheel().rolling && t < 10) {
            r.f.world.step(1.0f / fps);
            t += 1.0f / fps;
        }
        return std::array<float, 3>{total, r.wheel().moveCircle, t};
    };
    const auto a = spinAt(60), b = spinAt(24), c = spinAt(144);
    for (const auto& s : {a, b, c}) EXPECT_FLOAT_EQ(s[1], s[0]);
    // The same world seed draws the same turn: each stops where the drawn turn ends, at about the
    // same moment.
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[0], c[0]);
    EXPECT_NEAR(a[2], b[2], 1.0f / 24 + 1.0f / 60);
    EXPECT_NEAR(a[2], c[2], 1.0f / 60);
}

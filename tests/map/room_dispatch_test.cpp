// Room dispatch and chapters, played by pressing the run screen's buttons through the input queue:
// what each room opens, the chests, the next button's steps, and a whole chapter walked to its boss
// and into the next.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "map/cave.h"
#include "map/map_fixture.h"
#include "map/room_dispatch.h"
#include "map/road_map.h"
#include "support/test_world.h"

namespace {

struct Player : MapRun {
    Player() {
        // The chapter's banner and the start wheel come first; then the next button leads on.
        f.advance(3);
    }
    roadMap& map() { return *roadMapOf(mg); }
    engine::Node& next() { return *mg.nextButtonNode; }
    bool shown(const engine::Node& n) const { return n.activeInHierarchy(); }
    // A press through the input queue, at the centre of the node, then one frame.
    void press(engine::Node& n) {
        f.world.input().click(TestWorld::centreOf(n));
        f.frame();
    }
    engine::Node* room() { return mg.roomEventNode.get(); }
    std::string label(engine::Node& root, const char* path) {
        engine::Node* n = root.find(path);
        return n ? n->getComponent<engine::Label>()->text : "<none>";
    }
    // The first room of the map that can be entered now.
    roomNode* reachable() {
        for (int i = 0; i <= map().maxLevel; ++i)
            for (int j = 0; j < (i == map().maxLevel ? 1 : map().maxCount); ++j)
                if (roomNode* r = map().slot(i, j); r && r->isUsed && r->enterRoomButton->interactable) return r;
        return nullptr;
    }
    // Opens the map with the next button and presses the room; its transition is played out.
    void enter(roomNode& r) {
        ASSERT_TRUE(shown(next()));
        press(next());
        ASSERT_TRUE(shown(map().node()));
        press(r.node());
        EXPECT_FALSE(shown(map().node()));
        f.advance(3.6f);
    }
    // An event waits for an answer: the first one it takes is taken.
    void answerEvent() {
        for (int j = 0; j < 3 && room() && room()->name == "randomRoom" && !shown(next()); ++j)
            if (engine::Node* answer = room()->find("choiceButton" + std::to_string(j)); answer && shown(*answer))
                press(*answer);
    }
    // A battle room's next button starts the battle; every enemy falls.
    void winBattle() {
        ASSERT_TRUE(shown(next()));
        press(next());
        ASSERT_TRUE(mg.battle().inBattle);
        f.killEnemies();
        f.frame();
        EXPECT_FALSE(mg.battle().inBattle);
    }
    static bool battleRoom(int type) {
        return type == roomType::equipmentShop || type == roomType::potionShop || type == roomType::elite ||
               type == roomType::boss || type == roomType::finalBattle;
    }
    // A level-0 room of the given type, entered by pressing it; a battle is won.
    roomNode& play(int type) {
        roomNode& r = *reachable();
        r.resetType(type);
        enter(r);
        if (battleRoom(type)) winBattle();
        return r;
    }
};

TEST(RoomDispatch, EachRoomOpensItsPanel) {
    struct Case {
        int type;
        std::vector<int> pool;  // the event pool before entering
        const char* resource;
        const char* title;
    } cases[] = {
        {roomType::equipmentShop, {}, "autoChess", "autoChessTitle"},
        {roomType::potionShop, {}, "potionStore", "potionStoreTitle"},
        {roomType::event, {-1, 3}, "slots", "slotsTitle"},
        {roomType::event, {-2, 3}, "wheel", "wheelTitle"},
        {roomType::event, {3, -1}, "randomRoom", "randomRoomTitle"},
        {roomType::treasure, {}, "treasureRoom", "treasureRoomTitle"},
        {roomType::heal, {}, "healRoom", "healRoomTitle"},
        {roomType::bank, {}, "BANK", "BANKTitle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        Player p;
        p.mg.eventPool = c.pool;
        const int steps = p.mg.battle().stepNum;
        roomNode& r = *p.reachable();
        r.resetType(c.type);
        p.enter(r);
        // The shops come after a common battle; the other rooms open at once.
        EXPECT_EQ(p.mg.battle().stepNum, steps + 1);
        ASSERT_EQ(p.battleRoom(c.type), p.room() == nullptr);
        if (p.battleRoom(c.type)) p.winBattle();
        ASSERT_NE(p.room(), nullptr);
        EXPECT_EQ(p.room()->name, c.resource);
        EXPECT_EQ(p.label(*p.room(), "title"), p.f.tools.getLocalString(c.title));
        if (p.room()->name == std::string("randomRoom")) {
            // An event waits for an answer: event 3's third one costs nothing.
            EXPECT_FALSE(p.shown(p.next()));
            p.press(*p.room()->find("choiceButton2"));
        }
        EXPECT_TRUE(p.shown(p.next()));
        if (!c.pool.empty()) EXPECT_EQ(p.mg.eventPool, std::vector<int>(c.pool.begin() + 1, c.pool.end()));
        ASSERT_EQ(p.mg.route.size(), 1u);
        EXPECT_EQ(p.mg.route[0], (std::array<int, 2>{0, r.roomIndex}));
        // Next leads back to the map, where the room's links can be entered now.
        p.press(p.next());
        EXPECT_TRUE(p.shown(p.map().node()));
        roomNode* on = p.reachable();
        ASSERT_NE(on, nullptr);
        EXPECT_EQ(on->level, 1);
    }
}

TEST(RoomDispatch, AnEventRoomWithAnEmptyPoolRefillsIt) {
    Player p;
    p.mg.fillEventPool();
    const size_t full = p.mg.eventPool.size();
    ASSERT_GT(full, 1u);
    p.mg.eventPool.clear();
    p.play(roomType::event);
    ASSERT_NE(p.room(), nullptr);
    // An event's next button waits for one of its answers.
    p.answerEvent();
    EXPECT_TRUE(p.shown(p.next()));
    // The pool as the run's start builds it, less the entry this room took.
    EXPECT_EQ(p.mg.eventPool.size(), full - 1);
}

TEST(RoomDispatch, ChestsGiveOneTreasureChoiceAndTheBossChestHeals) {
    for (const bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss chest" : "elite chest");
        Player p;
        roomNode& r = p.play(boss ? roomType::boss : roomType::elite);
        engine::Node* chest = p.room();
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->name, "chest");
        EXPECT_EQ(chest->getComponent<engine::Image>()->sprite, boss ? "icon/chest20" : "icon/chest10");
        // The next button waits for the chest.
        EXPECT_FALSE(p.shown(p.next()));
        solider& fallen = p.f.hero(0);
        solider& hurt = p.f.hero(1);
        fallen.fight._currentState = PlayerState::death;
        fallen.bloodNow = 0;
        hurt.bloodNow = 10;
        const int max = hurt.bloodMax;
        for (int click = 0; click < 3; ++click) p.press(*chest);
        p.f.advance(1.1f);  // a revived hero stands up after a second
        EXPECT_EQ(chest->getComponent<engine::Image>()->sprite, boss ? "icon/chest21" : "icon/chest11");
        EXPECT_FALSE(chest->getComponent<engine::Button>()->interactable);
        int choices = 0;
        for (auto& c : p.mg.roomNode->children())
            if (c->name == "chooseTreasure" && !c->destroyPending()) ++choices;
        EXPECT_EQ(choices, 1);
        EXPECT_EQ(p.room()->name, "chooseTreasure");
        EXPECT_EQ(p.label(*p.room(), "title"), p.f.tools.getLocalString("chooseTreasureTitle"));
        EXPECT_TRUE(p.shown(p.next()));
        // Half the maximum health, once: the fallen stand up with it, the others gain it.
        EXPECT_EQ(fallen.isDead(), !boss);
        EXPECT_EQ(fallen.bloodNow, boss ? fallen.bloodMax / 2 : 0);
        EXPECT_EQ(hurt.bloodNow, boss ? std::min(max, 10 + max / 2) : 10);
        EXPECT_EQ(r.roomTypeIndex, boss ? roomType::boss : roomType::elite);
    }
}

TEST(RoomDispatch, TheBossRoomAsksForTheMainMusic) {
    const struct {
        int type;
        std::vector<std::string> music;
    } cases[] = {{roomType::boss, {"mainBgm"}}, {roomType::elite, {}}, {roomType::heal, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Player p;
        std::vector<std::string> asked;
        auto connection = p.mg.musicChanged.connect([&](const std::string& clip) { asked.push_back(clip); });
        p.play(c.type);
        EXPECT_EQ(asked, c.music);
    }
}

TEST(RoomDispatch, AfterTheLastBossTheRunEndsOrTheFinalBattleFollows) {
    struct Case {
        int hard;
        bool finalBattle;
    } cases[] = {{0, false}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard);
        Player p;
        p.mg.battle().hardChoose = c.hard;
        p.mg.missionNum = 3;
        roomNode& boss = *p.map().bossRoom;
        for (int j = 0; j < p.map().maxCount; ++j) p.map().slot(0, j)->setResponding(false);
        boss.setResponding(true);
        p.press(p.next());
        p.press(boss.node());
        p.f.advance(3.6f);
        p.winBattle();
        ASSERT_NE(p.room(), nullptr);
        EXPECT_EQ(p.room()->name, "bossRoom");
        EXPECT_TRUE(p.mg.gameEndState);
        ASSERT_TRUE(p.shown(p.next()));
        const int steps = p.mg.battle().stepNum;
        p.press(p.next());
        p.f.advance(3.6f);
        if (c.finalBattle) {
            // One more battle, entered without a snapshot; after it the next button ends the run.
            EXPECT_EQ(p.mg.battle().stepNum, steps + 1);
            EXPECT_EQ(p.mg.roomEntry.stageId, 10000);
            EXPECT_EQ(boss.roomTypeIndex, roomType::finalBattle);
            p.winBattle();
            EXPECT_EQ(p.room()->name, "bossRoom");
            ASSERT_TRUE(p.shown(p.next()));
            p.press(p.next());
            p.f.advance(3.6f);
            EXPECT_EQ(p.mg.battle().stepNum, steps + 1);
        } else {
            EXPECT_EQ(p.mg.battle().stepNum, steps);
        }
        EXPECT_FALSE(p.shown(p.map().node()));
    }
}

TEST(RoomDispatch, ACaveRoomsNextButtonReturnsToTheCave) {
    Player p;
    roomNode& from = *p.reachable();
    p.map().clickCave(0, from.roomIndex);
    roadMapState& state = roadMapStateOf(p.mg);
    cave& c = *state.caveNode->getComponent<cave>();
    roomNode& start = *c.caveNodes[static_cast<size_t>(c.chain.front())];
    start.resetType(roomType::heal);
    p.press(start.node());
    p.f.advance(3.6f);
    EXPECT_FALSE(state.caveNode->activeSelf());
    ASSERT_TRUE(p.shown(p.next()));
    p.press(p.next());
    EXPECT_TRUE(state.caveNode->activeSelf());
    EXPECT_FALSE(p.shown(p.map().node()));
}

TEST(Chapter, AWholeChapterWalkedByPressingButtons) {
    Player p;
    EXPECT_EQ(p.mg.missionNum, 1);
    ASSERT_NE(p.room(), nullptr);
    EXPECT_EQ(p.room()->name, "startWheel");
    roadMapState& state = roadMapStateOf(p.mg);
    ASSERT_TRUE(state.openRoadMapButton);
    EXPECT_TRUE(p.shown(*state.openRoadMapButton));
    std::vector<int> types;
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(k);
        roomNode* r = p.reachable();
        ASSERT_NE(r, nullptr);
        types.push_back(r->roomTypeIndex);
        p.enter(*r);
        // Until a battle is won the map waits.
        if (p.battleRoom(r->roomTypeIndex)) {
            EXPECT_FALSE(p.shown(*state.openRoadMapButton));
            p.winBattle();
        }
        ASSERT_NE(p.room(), nullptr);
        if (p.room()->name == "chest") p.press(*p.room());
        p.answerEvent();
        ASSERT_TRUE(p.shown(p.next()));
    }
    EXPECT_EQ(p.mg.battle().stepNum, 14);
    EXPECT_EQ(p.mg.route.size(), 14u);
    EXPECT_EQ(types.front(), roomType::equipmentShop);
    EXPECT_EQ(types[7], roomType::elite);
    EXPECT_EQ(types[12], roomType::heal);
    EXPECT_EQ(types.back(), roomType::boss);

    // Past the boss: the next chapter, its banner, its map and its chest.
    const roadMap* first = &p.map();
    p.press(p.next());
    p.f.advance(3.6f);
    EXPECT_EQ(p.mg.missionNum, 2);
    EXPECT_NE(&p.map(), first);
    EXPECT_TRUE(p.mg.route.empty());
    EXPECT_EQ(p.store().load<int>("startWheelTimes"), 1);
    EXPECT_NE(p.mg.battle().canvas->find("newChapter"), nullptr);
    ASSERT_NE(p.room(), nullptr);
    EXPECT_EQ(p.room()->name, "chest");
    EXPECT_EQ(p.room()->getComponent<engine::Image>()->sprite, "icon/chest30");
    EXPECT_TRUE(p.shown(p.next()));
    EXPECT_TRUE(p.shown(*state.openRoadMapButton));
    // The open-map button leads on as the next button does.
    p.press(*state.openRoadMapButton);
    EXPECT_TRUE(p.shown(p.map().node()));
    roomNode* r = p.reachable();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->level, 0);
}

TEST(Chapter, TheChapterChestAsksForAVideo) {
    Player p;
    p.mg.setANewMission(false);
    engine::Node& chest = *p.room();
    ASSERT_EQ(chest.name, "chest");
    auto ask = [&] { return p.mg.battle().canvas->find("askNode"); };
    auto treasures = [&] {
        int n = 0;
        for (auto& c : p.mg.roomNode->children())
            if (c->name == "chooseTreasure" && !c->destroyPending()) ++n;
        return n;
    };
    // Declined, and then with no video to watch: the chest stays closed and clickable.
    p.press(chest);
    ASSERT_NE(ask(), nullptr);
    EXPECT_EQ(p.label(*ask(), "des"), p.f.tools.getLocalString("adsToReward"));
    p.press(*ask()->find("no"));
    p.f.frame();
    EXPECT_EQ(ask(), nullptr);
    p.press(chest);
    p.press(*ask()->find("yes"));
    EXPECT_EQ(p.f.tools.tipsContainer->children().size(), 1u);
    EXPECT_NE(ask(), nullptr);
    p.press(*ask()->find("no"));
    p.f.frame();
    EXPECT_EQ(chest.getComponent<engine::Image>()->sprite, "icon/chest30");
    EXPECT_TRUE(chest.getComponent<engine::Button>()->interactable);
    EXPECT_EQ(treasures(), 0);

    // Watched: the chest opens once, and its own button stops responding.
    struct Watched : rewardedVideos {
        void rewardedVideo(std::function<void()> reward) override { reward(); }
    } watched;
    p.mg.rewardedVideo.provide(p.mg, watched);
    p.press(chest);
    p.press(*ask()->find("yes"));
    p.f.frame();
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(chest.getComponent<engine::Image>()->sprite, "icon/chest31");
    EXPECT_FALSE(chest.getComponent<engine::Button>()->interactable);
    EXPECT_EQ(treasures(), 1);
    p.press(chest);
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(treasures(), 1);
}

TEST(Chapter, InFlavourThreeTheChapterChestOpensAtOnce) {
    engine::Settings flavour3 = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
    flavour3.applyEnvironment([](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "THREEFOLD_PACKAGE_TYPE") return "3";
        return std::nullopt;
    });
    Player p;
    p.f.tools.settings = &flavour3;
    p.mg.setANewMission(false);
    engine::Node& chest = *p.room();
    p.press(chest);
    EXPECT_EQ(p.mg.battle().canvas->find("askNode"), nullptr);
    EXPECT_EQ(chest.getComponent<engine::Image>()->sprite, "icon/chest31");
    EXPECT_FALSE(chest.getComponent<engine::Button>()->interactable);
    EXPECT_EQ(p.room()->name, "chooseTreasure");
    p.f.tools.settings = nullptr;
}

TEST(Chapter, ChapterStartCursesAndWheelTimes) {
    struct Case {
        int missionBefore, hard;
        float modifier1;
        int curses;
    } cases[] = {
        {0, 30, 1.5f, 0},  // chapter 1 never gives one
        {1, 0, 1.5f, 0},   // below difficulty 1 the modifier is 0
        {1, 30, 1.0f, 1},
        {2, 30, 1.5f, 2},  // 1.5 rounds up: two, one after the other, each a new pool head
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionBefore * 100 + c.hard);
        Player p;
        p.f.hardStep(1) = c.modifier1;
        p.mg.battle().hardChoose = c.hard;
        p.mg.missionNum = c.missionBefore;
        p.mg.curses().evilEnergy.clear();
        const std::vector<int> pool = p.mg.curses().evilEnergyPool;
        ASSERT_GE(pool.size(), 3u);
        p.store().save("startWheelTimes", 7);
        p.mg.setANewMission(false);
        // Each offer is taken by a press on its panel; the next is offered only then.
        for (int taken = 0; taken <= c.curses; ++taken) {
            p.f.advance(0.2f);
            engine::Node* offer = p.mg.battle().canvas->find("getEvilEnergy");
            if (!offer || !offer->activeInHierarchy()) break;
            p.press(*offer);
        }
        p.f.advance(0.2f);
        EXPECT_EQ(p.mg.missionNum, c.missionBefore + 1);
        EXPECT_EQ(p.mg.curses().evilEnergy, std::vector<int>(pool.begin(), pool.begin() + c.curses));
        EXPECT_EQ(p.mg.curses().evilEnergyPool, std::vector<int>(pool.begin() + c.curses, pool.end()));
        EXPECT_EQ(p.store().load<int>("startWheelTimes"), c.missionBefore == 0 ? 7 : c.missionBefore);
    }
}

TEST(Chapter, TheBannerShowsTheChapterThenFades) {
    Player p;
    int called = 0;
    p.mg.loadNewChapter(3, [&] { ++called; });
    engine::Node* banner = p.mg.battle().canvas->find("newChapter");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(p.label(*banner, "num"), p.f.tools.getLocalString("luoma3"));
    EXPECT_EQ(p.label(*banner, "text"), p.f.tools.getLocalString("forest3"));
    p.f.advance(1.4f);
    EXPECT_EQ(called, 0);
    p.f.advance(0.2f);
    EXPECT_EQ(called, 1);
    p.f.advance(1.1f);
    EXPECT_EQ(p.mg.battle().canvas->find("newChapter"), nullptr);
}

}  // namespace

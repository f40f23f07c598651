#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log.h"
#include "engine/save_store.h"
#include "services/guide.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

TEST(RoomEntry, HealRoomSettlesTheBankAndTakesModifier19) {
    RunFixture f(19, [](RunFixture& r) { r.hardStep(19) = 10; });
    f.mg.bankBusinessList = {{0, 7, 0}, {1, 4, 0}, {0, 5, 2}};
    const int coins = f.mg.purse().coinNum;
    std::vector<int> hp;
    for (size_t i = 0; i < 3; ++i) hp.push_back(f.hero(i).bloodNow);
    int opened = 0;
    f.mg.setANewBattle(
        6, [&] { ++opened; }, false);
    // The hit 2 s after the black draws which living hero it strikes from the run's generator.
    engine::Random draws = f.mg.battle().randomBase;
    const auto struck = static_cast<size_t>(draws.Next(0, 3));

    f.advance(1.6f);  // full black: the midpoint ran
    EXPECT_EQ(f.mg.battle().stepNum, 1);
    EXPECT_EQ(f.mg.runScreen.waveText->text, "1/42");
    // Both contracts at 0 rooms left were settled, the third counted down.
    EXPECT_EQ(f.mg.bankBusinessList, (std::vector<std::array<int, 3>>{{0, 5, 1}}));
    EXPECT_EQ(f.mg.purse().coinNum, coins + 7 - 4);
    f.advance(1.8f);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.hero(i).bloodNow, hp[i]);
    EXPECT_EQ(opened, 0);

    f.advance(0.4f);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.hero(i).bloodNow, hp[i] - (i == struck ? 10 : 0)) << i;
    EXPECT_EQ(opened, 1);  // no battle: the room opens at the end of the transition
    EXPECT_FALSE(f.mg.battle().inBattle);
    EXPECT_EQ(f.mg.battle().battleRoomTypeNow, -1);
    EXPECT_TRUE(f.mg.battle().enemyGroup.empty());
    EXPECT_FALSE(f.mg.nextButtonNode->activeSelf());
}

TEST(RoomEntry, TutorialStagesConsumeThePoolEntry) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("threefold-tutorial-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto opened = engine::SaveStore::open(dir / "profile.db", "test-password");
    opened.store.save("guideStep", 0);
    {
        RunFixture f;
        f.advance(4);  // past the start wheel's opening and its guide
        f.tools.store = &opened.store;
        const std::vector<int> pool = f.mg.commonList;
        f.enter(0);
        EXPECT_EQ(f.mg.roomEntry.stageId, 1);
        EXPECT_EQ(f.mg.commonList, std::vector<int>(pool.begin() + 1, pool.end()));
        const auto& rows = f.tools.stageConfig[1].enemy;
        EXPECT_EQ(f.mg.runScreen.warningParent->childCount(), rows.size());
        // The first battle's guide: its words, then the next button through the highlight.
        ASSERT_EQ(guideOf(f.tools).shownStep(), 300);
        while (engine::Node* p = guideOf(f.tools).shownPanel()) {
            engine::Node* b = p->find("talk/button");
            if (!b->activeSelf()) b = p->find("guideButton");
            f.world.input().click(TestWorld::centreOf(*b));
            f.frame();
        }
        ASSERT_EQ(f.mg.battle().enemyGroup.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(f.mg.battle().enemyGroup[i]->id, static_cast<int>(rows[i][0]));
        f.killEnemies();

        f.enter(0);
        EXPECT_EQ(f.mg.roomEntry.stageId, 15);  // every later tutorial room
        EXPECT_EQ(f.mg.commonList, std::vector<int>(pool.begin() + 2, pool.end()));
        f.tools.store = nullptr;
    }
    std::filesystem::remove_all(dir);
}

// The header of an elite or boss stage: "Foe-<name>" and its description; a stage whose texts
// are missing shows the header alone, and the missing key is logged once however often it shows.
TEST(RoomEntry, EliteAndBossHeadersNeverShowARawKey) {
    struct Case {
        int roomType;
        int stage;
        const char* nameKey;  // nullptr: the stage has no texts
        const char* desKey;
    } cases[] = {
        {3, 201, "eliteName201", "eliteDes201"},
        {4, 301, "bossName301", "bossDes301"},
        {3, 7991, nullptr, nullptr},
        {4, 7992, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        int logged = 0;
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view line) {
            if (line.find("Name" + std::to_string(c.stage)) != std::string_view::npos) ++logged;
        });
        RunFixture f(0, [&](RunFixture& r) {
            if (!r.tools.stageConfig.contains(c.stage)) {
                stageMeta s;
                s.id = c.stage;
                s.enemy = {{3, 0}};
                r.tools.stageConfig.insert(c.stage, std::move(s));
            }
            r.tools.constConfig.at(0).eliteStagePool.assign(12, c.stage);
            r.tools.constConfig.at(0).bossStagePool.assign(12, c.stage);
        });
        for (int visit = 0; visit < 2; ++visit) {
            f.enter(c.roomType);
            ASSERT_EQ(f.mg.roomEntry.stageId, c.stage);
            engine::Node& tips = *f.mg.runScreen.enemyTips;
            EXPECT_TRUE(tips.activeSelf());
            const std::string title = tips.find("title")->getComponent<engine::Label>()->text;
            const std::string des = tips.find("des")->getComponent<engine::Label>()->text;
            const std::string foe = f.tools.getLocalString("enemyTips");
            if (c.nameKey) {
                EXPECT_EQ(title, foe + "-" + f.tools.getLocalString(c.nameKey));
                EXPECT_EQ(des, f.tools.getLocalString(c.desKey));
            } else {
                EXPECT_EQ(title, foe);
                EXPECT_EQ(des, "");
            }
            f.pressNext();
            f.killEnemies();
            f.advance(1);
        }
        EXPECT_EQ(logged, c.nameKey ? 0 : 1);
    }
}

// The battle statistics panel: the bars' scale, what each tab shows, the counts it ignores, its
// tabs and its slide, pressed through the input queue as a player does.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_context.h"
#include "engine/ui.h"
#include "rooms/rooms_fixture.h"
#include "ui/battle_stats.h"

namespace {

constexpr const char* panelPath = "mainGame/Canvas/battleDataNode";

struct StatsRun : RoomRun {
    battleDataPanel& panel() { return *battleDataOf(mg); }
    BattleContext& battle() { return mg.battle(); }
    engine::Node* part(const std::string& p) { return at(std::string(panelPath) + "/" + p); }
    float barScale(int hero, int bar) {
        return part("solider" + std::to_string(hero) + "/barBack/bar" + std::to_string(bar))->localScale().x;
    }
    std::string number(int hero) { return label(std::string(panelPath) + "/solider" + std::to_string(hero) + "/num"); }
    float panelX() { return at(panelPath)->rectData()->anchoredPosition.x; }
    // Slides the panel out with the top bar's button and waits for it to stop.
    void open() {
        if (!panel().battleDataopen) ASSERT_TRUE(press("mainGame/Canvas/heroTips/battleDataButton"));
        f.advance(0.4f);
    }
};

}  // namespace

TEST(BattleStats, BarsDivideAsFloats) {
    struct Case {
        const char* what;
        battleCounts data;
        int tag;
        float scale;
        std::array<std::array<float, 2>, 3> bars;
        std::array<long long, 3> numbers;
    } cases[] = {
        {"nothing dealt: empty bars, no division by zero", {}, 0, 1, {}, {0, 0, 0}},
        {"nothing taken", {}, 2, 1, {}, {0, 0, 0}},
        {"300 + 100 against 200: three quarters and a quarter, and half",
         {{{0, 0, 0, 0}, {300, 100, 0, 0}, {150, 50, 0, 0}}}, 0, 400, {{{0, 0}, {0.75f, 0.25f}, {0.375f, 0.125f}}}, {0, 400, 200}},
        {"a third, not 0", {{{1, 0, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}}}, 0, 3, {{{1 / 3.0f, 0}, {2 / 3.0f, 1 / 3.0f}, {0, 0}}}, {1, 3, 0}},
        {"damage taken, one bar", {{{900, 900, 0, 10}, {0, 0, 0, 40}, {0, 0, 0, 20}}}, 2, 40, {{{0.25f, 0}, {1, 0}, {0.5f, 0}}}, {10, 40, 20}},
        {"healing (counted, no tab shows it)", {{{0, 0, 5, 0}, {0, 0, 10, 0}, {0, 0, 0, 0}}}, 1, 10, {{{0.5f, 0}, {1, 0}, {0, 0}}}, {5, 10, 0}},
        {"attack and skill past the int range, added without overflow",
         {{{2000000000, 2000000000, 0, 0}, {1000000000, 0, 0, 0}, {0, 0, 0, 0}}}, 0, 4e9f, {{{0.5f, 0.5f}, {0.25f, 0}, {0, 0}}},
         {4000000000LL, 1000000000, 0}},
        {"an unknown tab: scale 1, nothing drawn", {{{5, 5, 5, 5}, {}, {}}}, 7, 1, {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(battleDataScale(c.data, c.tag), c.scale);
        for (int i = 0; i < 3; ++i) {
            const auto bars = battleDataBars(c.data, c.tag, i);
            EXPECT_FLOAT_EQ(bars[0], c.bars[static_cast<size_t>(i)][0]) << "hero " << i;
            EXPECT_FLOAT_EQ(bars[1], c.bars[static_cast<size_t>(i)][1]) << "hero " << i;
            EXPECT_EQ(battleDataNumber(c.data, c.tag, i), c.numbers[static_cast<size_t>(i)]) << "hero " << i;
        }
    }
}

TEST(BattleStats, CountsOnlyTheThreeHeroes) {
    // Summoned allies stand at index 3 and up, the party unit at -1; a type outside 0..3 is no count.
    struct Case {
        int index, type, num;
        bool counted;
    } cases[] = {{0, 0, 7, true}, {2, 3, 9, true}, {1, 2, 4, true}, {-1, 0, 50, false}, {3, 1, 50, false},
                 {5, 3, 50, false}, {1, 4, 50, false}, {1, -1, 50, false}};
    StatsRun r;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " type " << c.type);
        r.battle().resetBattleData();
        r.battle().changeBattleData(c.index, c.type, c.num);
        long long total = 0;
        for (const auto& hero : r.battle().battleData)
            for (int v : hero) total += v;
        EXPECT_EQ(total, c.counted ? c.num : 0);
        if (c.counted) EXPECT_EQ(r.battle().battleData[static_cast<size_t>(c.index)][static_cast<size_t>(c.type)], c.num);
    }
}

TEST(BattleStats, TheDamageTabStacksAttackAndSkillAndTheTakenTabWaits) {
    StatsRun r;
    r.open();
    BattleContext& b = r.battle();
    b.changeBattleData(1, 0, 300);
    b.changeBattleData(1, 1, 100);
    b.changeBattleData(2, 0, 200);
    EXPECT_FLOAT_EQ(r.barScale(1, 0), 0.75f);
    EXPECT_FLOAT_EQ(r.barScale(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(r.barScale(2, 0), 0.5f);
    EXPECT_FLOAT_EQ(r.barScale(0, 0), 0);
    EXPECT_EQ(r.number(1), "400");
    EXPECT_EQ(r.number(2), "200");
    // The skill bar starts where the attack bar ends.
    engine::Node* bar0 = r.part("solider1/barBack/bar0");
    EXPECT_FLOAT_EQ(r.part("solider1/barBack/bar1")->rectData()->anchoredPosition.x, bar0->rectData()->sizeDelta.x * 0.75f);

    ASSERT_TRUE(r.press(std::string(panelPath) + "/hurt"));
    EXPECT_EQ(r.panel().battleDataTagNow, 2);
    EXPECT_FLOAT_EQ(r.barScale(1, 0), 0);  // nothing taken yet
    EXPECT_FLOAT_EQ(r.barScale(1, 1), 0);
    EXPECT_EQ(r.part("solider1/barBack/bar0")->getComponent<engine::Image>()->color.g, 1);  // white
    b.changeBattleData(0, 3, 80);
    b.changeBattleData(1, 3, 40);
    EXPECT_FLOAT_EQ(r.barScale(0, 0), 1);
    EXPECT_FLOAT_EQ(r.barScale(1, 0), 0.5f);
    EXPECT_EQ(r.number(0), "80");
    // Damage dealt while the taken tab is shown: counted, not drawn until the damage tab is back.
    b.changeBattleData(0, 0, 1600);
    EXPECT_EQ(b.battleData[0][0], 1600);
    EXPECT_FLOAT_EQ(r.barScale(0, 0), 1);
    EXPECT_EQ(r.number(0), "80");
    ASSERT_TRUE(r.press(std::string(panelPath) + "/damage"));
    EXPECT_EQ(r.panel().battleDataTagNow, 0);
    EXPECT_FLOAT_EQ(r.barScale(0, 0), 1);
    EXPECT_FLOAT_EQ(r.barScale(1, 0), 300 / 1600.0f);
    EXPECT_EQ(r.number(0), "1600");
    EXPECT_FLOAT_EQ(r.part("solider1/barBack/bar0")->getComponent<engine::Image>()->color.g, 0.20784314f);

    // A new battle's reset: empty bars, the damage tab.
    ASSERT_TRUE(r.press(std::string(panelPath) + "/hurt"));
    b.resetBattleData();
    EXPECT_EQ(r.panel().battleDataTagNow, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(r.barScale(i, 0), 0);
        EXPECT_FLOAT_EQ(r.barScale(i, 1), 0);
        EXPECT_EQ(r.number(i), "0");
    }
}

TEST(BattleStats, SlidesOutByButtonAndAfterAWonBattle) {
    StatsRun r;
    EXPECT_FLOAT_EQ(r.panelX(), 0);
    // Under the room area: a room's panel, the road map and the next button are drawn over it.
    EXPECT_LT(r.at(panelPath)->siblingIndex(), r.mg.roomNode->siblingIndex());
    r.open();
    EXPECT_TRUE(r.panel().battleDataopen);
    EXPECT_FLOAT_EQ(r.panelX(), -250);
    EXPECT_FLOAT_EQ(r.part("show/image")->localRotation(), 90);
    // The panel's own handle slides it back.
    ASSERT_TRUE(r.press(std::string(panelPath) + "/show"));
    r.f.advance(0.4f);
    EXPECT_FALSE(r.panel().battleDataopen);
    EXPECT_FLOAT_EQ(r.panelX(), 0);
    EXPECT_FLOAT_EQ(r.part("show/image")->localRotation(), -90);

    // A won battle slides it out; the next battle's start takes it back.
    r.play(roomType::equipmentShop);
    r.f.advance(0.4f);
    EXPECT_TRUE(r.panel().battleDataopen);
    EXPECT_FLOAT_EQ(r.panelX(), -250);
    r.battle().resetBattleData();  // as the begin-battle action does
    r.f.advance(0.4f);
    EXPECT_FALSE(r.panel().battleDataopen);
    // Opened by the player, it stays through the next battle's start to follow the counts.
    r.open();
    r.battle().resetBattleData();
    r.f.advance(0.4f);
    EXPECT_TRUE(r.panel().battleDataopen);
}

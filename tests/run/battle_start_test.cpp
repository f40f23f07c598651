/*
 * Checks what happens as a battle starts: a curse adds enemies, neighbouring heroes exchange
 * skills, and elite or boss enemies lose health. Each test prepares the run, enters a room,
 * presses next to start the battle and compares the result with expected values. Killing the
 * enemies then lets the same fixture enter another room, so each loop writes again the hero or
 * blessing state its case depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/node.h"
#include "support/run_fixture.h"

TEST(BattleStart, Curse3AddsEnemiesInCommonBattlesWithoutYang) {
    RunFixture f(0, [](RunFixture& r) {
        evilEnergyMeta curse;
        curse.id = 7300;
        curse.effectType = 3;
        curse.effectFactor = {1.5f};  // rounded up: two enemies
        r.tools.evilEnergyConfig.insert(7300, std::move(curse));
        r.heroRecord(7200, {{21, 1, 1, 1}});  // makes the yin-yang roll at battle start
    });
    f.mg.curses().evilEnergy = {7300};
    const float x0 = f.mg.battle().enemyParent->position().x;
    auto check = [&](int roomType, const char* what) -> bool {
        f.enter(roomType);
        // A copy of the generator predicts the battle's draws without advancing the real one. It
        // is taken after the room entry and before the start, and must draw in the battle's order:
        // the coin first, then the enemy id.
        engine::Random draws = f.mg.battle().randomBase;
        const bool rolled = f.mg.getAllTalentSkillData(talentType::curseRoll) != 0;
        // Without the talent the short circuit draws no coin, so the copy's first draw is already
        // the extra enemy's id.
        const bool yang = rolled && draws.Next(0, 100) < 50;
        const size_t rows = f.tools.stageConfig[f.mg.roomEntry.stageId].enemy.size();
        f.pressNext();
        EXPECT_EQ(f.mg.battle().zhuge, yang) << what;
        if (roomType == 0 && !yang) {
            const int extra = draws.Next(0, 5);
            EXPECT_EQ(f.mg.battle().enemyGroup.size(), rows + 2) << what;
            // Both extras share the one drawn id and stand after the stage's own rows, at x0 + 3
            // and x0 + 5. The size condition keeps a wrong count from indexing past the end.
            for (size_t j = 0; j < 2 && rows + j < f.mg.battle().enemyGroup.size(); ++j) {
                const PlayerObj& e = *f.mg.battle().enemyGroup[rows + j];
                EXPECT_EQ(e.id, extra) << what;
                EXPECT_FLOAT_EQ(e.node().position().x, x0 + 3 + 2 * static_cast<float>(j)) << what;
            }
        } else {
            EXPECT_EQ(f.mg.battle().enemyGroup.size(), rows) << what;
        }
        f.killEnemies();
        return yang;
    };
    check(0, "common");
    check(3, "elite");
    // With the talent the roll decides, room by room; both sides of the coin come up.
    f.hero(2).talentSkillId = 7200;
    bool sawYang = false, sawYin = false;
    for (int room = 0; room < 12 && !(sawYang && sawYin); ++room)
        (check(0, "rolled") ? sawYang : sawYin) = true;
    EXPECT_TRUE(sawYang && sawYin);
}

namespace {

// Fetters 0, 1, 2 at 1 or 2 pieces; hero 0 gets skills {7000, 7010}, hero 1 {7021}, hero 2 {7010}.
void tradeTables(RunFixture& r) {
    for (int f : {0, 1, 2}) r.fetterRecord(f, {1, 2});
    r.item({7500, 0});
    r.item({7510, 1});
    r.item({7520, 2});
    r.item({7530, 2});
}

}  // namespace

TEST(BattleStart, Profession5TradesTheHighestSkills) {
    RunFixture f(0, tradeTables);
    using Skills = std::vector<std::array<int, 2>>;
    const Skills own[3] = {{{7000, 0}, {7010, 0}}, {{7021, 1}}, {{7010, 0}}};
    // In the first case hero 0's two skills tie at 0, so the earlier one, 7000, goes to hero 1 in
    // return for {7021, 1}. In the last, the -1 in the middle pairs with both sides: hero 1 gains
    // 7000 and 7010, and both neighbours gain 7021.
    struct Case {
        std::array<int, 3> professions;
        std::array<Skills, 3> skills;
    } cases[] = {
        {{5, 5, -2}, {{{{7000, 0}, {7010, 0}, {7021, 1}}, {{7021, 1}, {7000, 0}}, own[2]}}},
        {{5, -2, 5}, {{own[0], own[1], own[2]}}},  // not neighbours
        {{5, -1, 5},
         {{{{7000, 0}, {7010, 0}, {7021, 1}}, {{7021, 1}, {7000, 0}, {7010, 0}}, {{7010, 0}, {7021, 1}}}}},
    };
    const std::array<std::array<int, 4>, 3> gear = {
        {{7500, 7510, -1, -1}, {7520, 7530, -1, -1}, {7510, -1, -1, -1}}};
    for (const Case& c : cases) {
        for (size_t i = 0; i < 3; ++i) {
            f.hero(i).profession = c.professions[i];
            for (size_t j = 0; j < 4; ++j) f.hero(i).equips[j] = {gear[i][j], 0};
        }
        f.enter(0);
        f.pressNext();
        for (size_t i = 0; i < 3; ++i) {
            const solider& h = f.hero(i);
            EXPECT_EQ(h.skill.skills, c.skills[i])
                << c.professions[0] << c.professions[1] << c.professions[2] << " hero " << i;
            // The cooldown lists run parallel to the skills, so a traded skill must lengthen all
            // three.
            EXPECT_EQ(h.skill.skillCD.size(), h.skill.skills.size());
            EXPECT_EQ(h.skill.skillCDNow.size(), h.skill.skills.size());
        }
        f.killEnemies();
    }
}

TEST(BattleStart, Profession4CutsEliteAndBossHealth) {
    RunFixture f;
    struct Case {
        int heroes, roomType;
        bool blessing;
        float share;
    } cases[] = {{3, 4, true, 0.4f}, {3, 3, false, 0.7f}, {2, 3, false, 0.9f}, {3, 0, true, 1}};
    for (const Case& c : cases) {
        // The fixture is shared, so the blessing of an earlier case must not reach this one.
        f.mg.blessings().blessBag.clear();
        if (c.blessing) f.bless(blessType::extraSlayer, {0});
        for (size_t i = 0; i < 3; ++i) f.hero(i).profession = static_cast<int>(i) < c.heroes ? 4 : -2;
        f.enter(c.roomType);
        f.pressNext();
        // The product is cut to a whole number: a maximum of 15 at a share of 0.7 leaves 10.
        for (auto& e : f.mg.battle().enemyGroup)
            EXPECT_EQ(e->bloodNow, static_cast<int>(static_cast<float>(e->bloodMax) * c.share))
                << c.heroes << " " << c.roomType;
        EXPECT_NE(f.mg.battle().canvas->find("winkEffect"), nullptr);  // the flashes, in every category
        f.killEnemies();
        f.advance(1.1f);
    }
}

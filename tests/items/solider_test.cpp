/*
 * Checks how a hero's state is derived from game data: hit points, talents, worn items,
 * attributes, profession effects and panel icons. The tests build a RunFixture, whose callback
 * plants records before the heroes are examined, then change a field or call a method and compare
 * the hero, its rig or its panel node. Derived values do not follow a changed input by themselves,
 * so a recomputing call or a frame advance comes between the change and the expectation. Tests
 * that need running combat call enter and pressNext first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets.h"
#include "support/run_fixture.h"

TEST(Solider, StartingHpFollowsDifficultyAndModifier16) {
    RunFixture f(0, [](RunFixture& r) {
        // Difficulty steps accumulate: step 6 lowers only the current hit points, step 11 lowers
        // the maximum too. At difficulty 11 the maximum is 200 - 20 = 180 and the current value
        // 180 - 20 = 160.
        r.hardStep(6) = -20;
        r.hardStep(11) = -20;
    });
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.hero(i).index, static_cast<int>(i));
        EXPECT_EQ(f.hero(i).equips[0],
                  (std::array<int, 2>{900 + 10 * static_cast<int>(i), 0}));  // starter weapons
    }
    EXPECT_EQ(f.mg.battle().noname->index, -1);
    EXPECT_EQ(f.mg.purse().coinNum, 10);
    struct Case {
        int hard;
        float c16;
        int max, now;
    } cases[] = {{0, 0, 200, 200}, {6, 0, 200, 180}, {11, 0, 180, 160}, {0, 25, 225, 225}};
    solider& h = f.hero(0);
    for (const Case& c : cases) {
        f.mg.battle().hardChoose = c.hard;
        f.mg.battle().curEffect[16] = c.c16;
        // Difficulty and modifier are read here, so both must be set beforehand; each case sets
        // both, so nothing carries over from the previous one.
        h.initSolider(&f.mg, h.id, 0, false);
        EXPECT_EQ(h.bloodMax, c.max) << c.hard << " " << c.c16;
        EXPECT_EQ(h.bloodNow, c.now) << c.hard << " " << c.c16;
    }
}

TEST(Solider, TalentsAndTheFirstHerosMarker) {
    RunFixture f(
        0,
        [](RunFixture& r) {
            // Each entry is a talent type followed by its values for levels 0, 1 and 2.
            r.heroRecord(7200, {{24, 0, 0, 0}, {14, 0.05f, 0.08f, 0.1f}});  // the marker: copies hero 0
            r.heroRecord(7201, {{1, 5, 8, 12}});
        },
        {7200, 7201, RunFixture::plainHero});
    solider& mirror = f.hero(0);
    EXPECT_EQ(mirror.talentSkillId, 7200);  // standing first it keeps its own talents
    EXPECT_FLOAT_EQ(f.mg.getAllTalentSkillData(talentType::bossBattleDamage), 0.05f);
    EXPECT_FLOAT_EQ(f.mg.getAllTalentSkillData(talentType::defence), 5);
    // A single hero answers -1 for a talent it lacks, so the total over three heroes has to skip
    // those answers.
    EXPECT_FLOAT_EQ(f.mg.getAllTalentSkillData(talentType::freeShelfItem), 0);  // nobody has it: 0, not -3

    std::swap(f.mg.battle().soliderGroup[0], f.mg.battle().soliderGroup[1]);
    // Must follow the swap, because the marker copies whoever now stands first. Two heroes then
    // hold 7201, giving 5 + 5 = 10 defence.
    mirror.initSolider(&f.mg, mirror.id, 1, false);
    EXPECT_EQ(mirror.talentSkillId, 7201);
    EXPECT_FLOAT_EQ(f.mg.getAllTalentSkillData(talentType::defence), 10);
    mirror.talentSkillLevel = 2;
    EXPECT_FLOAT_EQ(mirror.getTalentSkillData(talentType::defence), 12);
    EXPECT_FLOAT_EQ(mirror.getTalentSkillData(talentType::bossBattleDamage), -1);
}

TEST(Solider, EquipmentDressesTheRig) {
    RunFixture f(0, [](RunFixture& r) {
        r.item({7000, -1, false, 0, {}, 1, "equip/sword"});
        r.item({7001, -1, false, 0, {}, 4, "equip/wand"});  // a wand is held in the other part
        r.item({7002, -1, false, 1, {}, 0, "equip/shield"});
        r.item({7003, -1, false, 2, {}, 0, "equip/helmet"});
        r.item({7004, -1, false, 3, {}, 0, "equip/armour"});
    });
    solider& h = f.hero(0);
    engine::SpriteRig& rig = *h.body._spriteRig;
    // Read before any helmet is worn, since the helmet blanks this part.
    const std::string hair = h.hairBase;
    using Parts = std::vector<std::string>;
    // The rows run in order on one hero and build on each other: the shield from the third row is
    // still held after the fourth removes the wand.
    struct Case {
        int pos, id;
        const char* slot;
        Parts parts;
    } cases[] = {
        {0, 7000, "weapon", {"", "", "equip/sword", ""}},
        {0, 7001, "weapon", {"", "", "", "equip/wand"}},
        {1, 7002, "weapon", {"equip/shield", "", "", "equip/wand"}},
        {0, -1, "weapon", {"equip/shield", "", "", ""}},
        {2, 7003, "hair", {"", "equip/helmet"}},
        {2, -1, "hair", {hair, ""}},  // the own hair comes back
        {3, 7004, "armour", {"equip/armour", "equip/armour", "equip/armour"}},
        {3, -1, "armour", {"", "", ""}},
    };
    for (const Case& c : cases) {
        const int rebuilds = rig.rebuildCount();
        h.changeSoliderEquip(c.pos, c.id, 0);
        EXPECT_EQ(h.equips[static_cast<size_t>(c.pos)][0], c.id);
        EXPECT_EQ(rig.parts[c.slot], c.parts) << c.pos << " " << c.id;
        EXPECT_EQ(rig.rebuildCount(), rebuilds + 1);
    }
    // A locked slot is stored, never dressed.
    const auto before = rig.parts;
    h.changeSoliderEquip(1, -2, 0);
    EXPECT_EQ(h.equips[1][0], -2);
    EXPECT_EQ(rig.parts, before);
}

TEST(Solider, EquipmentAttributesAndBlessing108) {
    RunFixture f(0, [](RunFixture& r) {
        r.item({7000, -1, false, 0, {{0, 8}}});
        r.item({7001, -1, false, 1, {{1, 6}}});
        r.item({7002, -1, false, 2, {{6, 3}}});
        r.item({7003, -1, false, 3, {{1, 12}, {6, 3}}});
    });
    solider& h = f.hero(0);
    // Written directly, without changeSoliderEquip, so the attributes count these items only once
    // resetEquipAttr runs.
    h.equips = {{{7000, 0}, {7001, 0}, {7002, 0}, {7003, 0}}};
    for (bool blessed : {false, true}) {
        // The unblessed pass must come first, as the blessing stays on the run. The second pass
        // also shows that a reset starts afresh instead of adding the items again.
        if (blessed) f.bless(blessType::armourAttributes, {0.5f});
        h.bloodNow = 123;
        h.resetEquipAttr();
        // The blessing scales what the vice weapon and the helmet give, truncated.
        EXPECT_EQ(h.stats.attribute[0], 8) << blessed;
        EXPECT_EQ(h.stats.attribute[1], blessed ? 9 + 12 : 6 + 12) << blessed;
        // Base 10, helmet 3 and armour 3; blessed, the helmet gives 3 * 1.5 = 4.5, cut to 4, while
        // the armour stays at 3.
        EXPECT_EQ(h.stats.attribute[6], blessed ? 10 + 4 + 3 : 10 + 3 + 3) << blessed;
        EXPECT_EQ(h.bloodNow, 123);
    }
}

TEST(Solider, ProfessionThreeAloneOrAccompanied) {
    RunFixture f;
    f.enter(0);
    f.pressNext();
    solider& h = f.hero(0);
    h.profession = 3;
    f.advance(0.1f);
    EXPECT_TRUE(h.body.yongwarning.alive());
    EXPECT_TRUE(RunFixture::statuses(h, 24).empty());

    // With both companions dead, the next advance swaps the warning for status 24.
    for (size_t i = 1; i < 3; ++i) f.hero(i).goDie(nullptr, false, false);
    f.advance(0.1f);
    ASSERT_EQ(RunFixture::statuses(h, 24).size(), 1u);
    EXPECT_FLOAT_EQ(h.mods.allSuckRatio, 0.5f);
    EXPECT_FALSE(h.body.yongwarning.alive());
    f.advance(0.1f);
    EXPECT_EQ(RunFixture::statuses(h, 24).size(), 1u);  // given once while alone
}

TEST(Solider, PanelIconsAndCooldownFill) {
    RunFixture f(0, [](RunFixture& r) {
        r.fetterRecord(7, {1, 2, 3, 4});
        r.item({7070, 7, false, 0, {}, 2});
    });
    solider& h = f.hero(2);
    engine::Node* icon = f.mg.battle().soliderMessageNode[2]->find("profession");
    h.showProfession();
    EXPECT_FALSE(icon->activeSelf());
    h.profession = 4;
    h.showProfession();
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->getComponent<engine::Image>()->sprite, "icon/professionIcon4");

    // Equipped before entering, so that the skill list holds the item when combat starts.
    h.changeSoliderEquip(0, 7070, 0);
    f.enter(0);
    f.pressNext();
    ASSERT_EQ(h.skill.skills, (std::vector<std::array<int, 2>>{{7070, 0}}));
    f.advance(0.5f);
    const float fill =
        f.mg.battle().soliderMessageNode[2]->find("skillLayout/skill0/cd")->getComponent<engine::Image>()->fillAmount;
    EXPECT_NEAR(fill, h.skill.skillCDNow[0] / h.skill.skillCD[0], 0.02f);
    // Rules out a match of zero with zero in the comparison above.
    EXPECT_GT(fill, 0);
}

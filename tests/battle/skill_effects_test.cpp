/*
 * Checks what skill effects do to units and to the battle: damage, retaliation, learning,
 * summoning and refilling potions. A test registers a skill as rows of numbers in a BattleFixture,
 * places units, and sets the skill off through castById, a frame of battle or a hit that a passive
 * answers. It then compares HP, the triggers the units recorded, or the units added to the
 * battle's groups. Tests with a case table build a new fixture for each case, so no state carries
 * over between rows.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"

namespace {

// effectFactor holds this one value; the fields not set here keep the defaults of blessMeta.
blessMeta bless(int id, int effectType, float factor) {
    blessMeta m;
    m.id = id;
    m.effectType = effectType;
    m.effectFactor = {factor};
    return m;
}

}  // namespace

TEST(Effects, DamageWithAnExchangeUnitIsNoDamageEvent) {
    // A passive answering a hit must not start thorns, life steal or hit triggers of its own.
    for (bool exchange : {true, false}) {
        BattleFixture b;
        b.skill(9530, {{0, 0, 0, 0, 1, 1}}, 10);  // skill damage to the exchange unit or the target
        Hero& h = b.hero(0, {{2, 20}});
        Enemy& e = b.enemy(1);
        h.bloodNow = 100;
        h.mods.allSuckRatio = 0.25f;
        e.mods.backDamage = 1;
        h.fight.targetBase = &e;
        // The fight target is set in both runs, so the third argument alone decides whether the
        // hit goes to an exchange unit.
        b.castById(h, 9530, exchange ? &e : nullptr, 20);
        EXPECT_EQ(e.bloodNow, 80) << exchange;
        EXPECT_EQ(h.bloodNow, exchange ? 100 : 85) << exchange;  // thorns 20, then 5 stolen back
        // Trigger 6 is the victim's side of a damage event and stays silent for an exchange.
        // Trigger 23 on the caster fires in both runs.
        EXPECT_EQ(e.fired(6), !exchange) << exchange;
        EXPECT_TRUE(h.fired(23)) << exchange;
        EXPECT_FALSE(h.fired(12)) << "a passive is no common attack";
    }
}

TEST(Effects, SkillDamageOnACommonAttackNeverCritsAndStillCountsAsAHit) {
    BattleFixture b;
    b.skill(9540, {{0, 0, 0, 0, 1, 2}});
    Hero& h = b.hero(0, {{2, 50}, {5, 90}});  // a sure crit, if skill damage could crit
    Enemy& e = b.enemy(1, {}, 300);
    h.skill.attackId = 9540;
    // With no cooldown left the attack is due in the single frame run below. The ASSERT on casts
    // ends the test if it did not come, as the later checks would then mean nothing.
    h.skill.attackCDNow = 0;
    h.startBattlePlayer(false);
    b.frame();
    ASSERT_EQ(h.casts, std::vector<int>{-1});
    // Skill damage is attribute 2 times the last number of the row: 50 x 2 = 100 off 300. A crit
    // would show as a lower HP.
    EXPECT_EQ(e.bloodNow, 200);
    EXPECT_FALSE(h.fired(9));
    EXPECT_TRUE(h.fired(12));
    EXPECT_TRUE(h.fired(23));
    EXPECT_TRUE(e.fired(6));
}

TEST(Effects, RetaliationTakesItsShareOfTheHitPastShields) {
    // Trigger 10 hands the victim and the damage dealt to the attacker's passive.
    struct Case {
        int shield;
        int hp;
        float shieldLeft;
    } cases[] = {{0, 35, 0}, {100, 85, 50}};
    // The attack of 50 lands and the passive adds 0.3 x 50 = 15. Without a shield, HP goes 100 -
    // 50 - 15 = 35. A shield of 100 absorbs the 50 and keeps 50, while the 15 goes straight to HP
    // and leaves 85.
    for (const Case& c : cases) {
        BattleFixture b;
        b.skill(9520, {{0, 0, 0, 20, 0.3f, 0}}, 10);
        Hero& h = b.hero(0);
        Enemy& e = b.enemy(1);
        h.skill.passiveSkills = {9520};
        if (c.shield > 0) b.status(e, 21, static_cast<float>(c.shield));
        e.changeBlood(hpChange::damage, 50, &h, damageType::attack, {.damageEvent = true});
        EXPECT_EQ(e.bloodNow, c.hp) << c.shield;
        const buff* s = e.checkBuff(21);
        EXPECT_EQ(s ? s->memory : 0.0f, c.shieldLeft) << c.shield;
    }
}

// skills, skillCD and skillCDNow are parallel lists: entry i of each belongs to the same skill, so
// learning must append to all three or to none. Mode 1 learns the id in e5, and mode 2 adds
// nothing here.
TEST(Effects, LearnSkillKeepsTheThreeListsAligned) {
    struct Case {
        float mode, e5;
        size_t added;
    } cases[] = {{1, 5012, 1}, {0, 2, 1}, {2, 5012, 0}};
    for (const Case& c : cases) {
        BattleFixture b;
        skillMeta& learnt = b.skill(5012, {});
        learnt.skillCD = 6;
        learnt.skillCDStart = 2;
        // Mode 0 may land on any fetter, so those with a skill need a level 2 row, found under
        // skill id x 10 + 2. Existing rows are kept and negative ids are skipped.
        for (auto& [key, f] : b.tools.fetterConfig)
            if (f.skillId >= 0 && !b.tools.skillConfig.contains(f.skillId * 10 + 2)) b.skill(f.skillId * 10 + 2, {});
        b.skill(9550, {{0, 6, 0, 23, c.mode, c.e5}}, 1);
        Hero& h = b.hero(0);
        h.skill.skills = {{2001, 0}};
        h.resetPlayerObj(&b.mg.battle(), true, h.id, 0, nullptr, 0, std::nullopt, nullptr);
        b.castById(h, 9550);
        ASSERT_EQ(h.skill.skills.size(), 1 + c.added) << c.mode;
        EXPECT_EQ(h.skill.skillCD.size(), h.skill.skills.size());
        EXPECT_EQ(h.skill.skillCDNow.size(), h.skill.skills.size());
        if (c.mode == 1) {
            EXPECT_EQ(h.skill.skills[1], (std::array<int, 2>{5012, 2}));
            // The cooldown comes from skillCD and the first wait from skillCDStart, so a learnt
            // skill is not ready at once.
            EXPECT_EQ(h.skill.skillCD[1], 6);
            EXPECT_EQ(h.skill.skillCDNow[1], 2);
        } else if (c.added) {
            EXPECT_EQ(h.skill.skills[1][1], 2);  // a random fetter's skill at level e5
            EXPECT_EQ(h.skill.skills[1][0] % 10, 2);
        }
    }
}

TEST(Effects, ClonesStopAtTenEnemiesAndCarryTheReflection) {
    struct Case {
        float e4;  // -1 clones the caster
        size_t present, after;
    } cases[] = {{-1, 9, 10}, {-1, 10, 10}, {1, 10, 11}};
    // The limit of ten holds for clones: 9 enemies become 10, and 10 stay 10. A summon by enemy id
    // ignores it and adds an eleventh.
    for (const Case& c : cases) {
        BattleFixture b;
        b.skill(9500, {{0, 6, 0, 13, c.e4, 1, 0.5f}}, 1);
        b.mg.battle().stepNum = 1;
        b.mg.battle().inBattle = true;
        Enemy& caster = b.enemy(1);
        caster.bloodNow = 50;
        caster.getABuff(&caster, 16, {3, 0}, -1);
        while (b.mg.battle().enemyGroup.size() < c.present) b.enemy(2);
        b.castById(caster, 9500);
        ASSERT_EQ(b.mg.battle().enemyGroup.size(), c.after) << c.e4 << " " << c.present;
        // At the limit nothing was made, and back() would be one of the enemies placed above.
        if (c.after == c.present) continue;
        PlayerObj& made = *b.mg.battle().enemyGroup.back();
        EXPECT_EQ(made.fight.summoner.get(), &caster);
        EXPECT_TRUE(made.fight.inBattle);
        EXPECT_FLOAT_EQ(made.node().position().x, b.mg.battle().enemyParent->position().x + 1.5f);
        if (c.e4 == -1) {
            EXPECT_EQ(made.id, caster.id);
            EXPECT_EQ(made.bloodNow, static_cast<int>(0.5f * static_cast<float>(made.bloodMax)));
            const buff* reflect = made.checkBuff(16);
            ASSERT_NE(reflect, nullptr) << "needs the status module";
            EXPECT_EQ(reflect->memory, 3);
        } else {
            EXPECT_EQ(made.id, 1);
            EXPECT_EQ(made.bloodNow, made.bloodMax);
            EXPECT_EQ(made.checkBuff(16), nullptr);
        }
    }
    // A hero-side caster summons no enemies.
    BattleFixture b;
    b.skill(9500, {{0, 6, 0, 13, -1, 0, 0}}, 1);
    b.mg.battle().stepNum = 1;
    // No enemy was placed in this battle, so an empty group proves that the cast added none.
    b.castById(b.hero(0), 9500);
    EXPECT_TRUE(b.mg.battle().enemyGroup.empty());
}

TEST(Effects, MachineLevels) {
    struct Case {
        float mode;  // -1: one level below the caster's
        int casterLevel;
        bool made;
        int level, hp;
        float scale;  // grows by level x 0.5 - 1
    } cases[] = {
        {-1, 1, false, 0, 0, 0},
        {-1, 3, true, 2, 100, 2},
        {1, 0, true, 1, 120, 1.5f},
    };
    // Mode -1 at caster level 1 would give level 0 and makes nothing; at level 3 it gives level 2
    // with 0.5 x 200 = 100 HP. Mode 1 takes its HP of 120 straight from the row and works for a
    // caster of level 0.
    for (const Case& c : cases) {
        BattleFixture b;
        b.skill(9510, {{0, 6, 0, 26, c.mode, 0.5f, c.mode == -1 ? 0.5f : 120}}, 1);
        b.mg.battle().inBattle = true;
        Hero& caster = b.hero(0, {{0, 21}}, 200);
        b.hero(1);
        b.hero(2);
        caster.stats.machineLevel = c.casterLevel;
        b.castById(caster, 9510);
        ASSERT_EQ(b.mg.battle().soliderGroup.size(), c.made ? 4u : 3u) << c.casterLevel;
        if (!c.made) continue;
        solider& m = *b.mg.heroAt(3);
        EXPECT_TRUE(m.fight.isSelf);
        EXPECT_EQ(m.id, 0);
        EXPECT_EQ(m.index, 3);
        EXPECT_EQ(m.stats.machineLevel, c.level);
        EXPECT_EQ(m.bloodMax, c.hp);
        EXPECT_EQ(m.bloodNow, c.hp);
        EXPECT_EQ(m.skill.attackId, 0);
        EXPECT_FLOAT_EQ(m.stats.attackDistance, 4 * 0.05f + 1.2f);
        // The attack is half the caster's: 21 x 0.5 = 10.5, stored as 10 in the int table.
        EXPECT_EQ(m.stats.attribute, (std::array<int, 8>{10, 0, 1, 0, 0, 5, 5, 200}));  // skill power 0 becomes 1
        EXPECT_TRUE(m.fight.inBattle);
        EXPECT_EQ(m.node().tag, "self");
        EXPECT_FLOAT_EQ(m.node().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(m.node().localScale().y, c.scale);
    }
}

TEST(Effects, VoidGodFightsForFiveSeconds) {
    BattleFixture b;
    b.skill(9560, {{0, 6, 0, 12, 0.5f}}, 1);
    b.tools.blessConfig.insert(950, bless(950, -3, 4003));
    b.tools.blessConfig.insert(951, bless(951, -5, 4004));  // machines only
    b.mg.blessings().blessBag = {951, 950};
    b.mg.battle().inBattle = true;
    // The attacks add up to 61, and the 0.5 of the skill row turns that into 30.5, stored as the
    // god's attack of 30.
    for (int attack : {10, 20, 31}) b.hero(static_cast<float>(attack) / 10, {{0, attack}}).startBattlePlayer(false);
    b.castById(*b.mg.battle().soliderGroup[2], 9560);
    ASSERT_EQ(b.mg.battle().soliderGroup.size(), 4u);
    solider& god = *b.mg.heroAt(3);
    EXPECT_EQ(god.index, 3);
    EXPECT_EQ(god.id, 0);
    EXPECT_EQ(god.stats.attribute, (std::array<int, 8>{30, 0, 0, 0, 0, 100, 10, 200}));
    EXPECT_FLOAT_EQ(god.stats.attackDistance, 4 * 0.3f + 4.7f);
    // Bless 950 hands its factor on as a passive. 951 comes first in the bag and must be passed
    // over without ending the search.
    EXPECT_EQ(god.skill.passiveSkills, std::vector<int>{4003});
    EXPECT_GE(god.node().position().x, -9.0f);
    EXPECT_LT(god.node().position().x, -5.0f);
    EXPECT_FLOAT_EQ(god.node().position().y, b.mg.battle().soliderGroup[0]->node().position().y);
    EXPECT_TRUE(god.fight.inBattle);
    // Timed death (14), invincibility (6) and immunity to control (12) share the same five
    // seconds; the timed death is what ends the god.
    for (int type : {14, 6, 12}) {
        const buff* s = god.checkBuff(type);
        ASSERT_NE(s, nullptr) << type << ": needs the status module";
        EXPECT_EQ(s->timeMax, 5) << type;
    }
    b.advance(5.1f);
    EXPECT_TRUE(god.isDead());
}

TEST(Effects, PotionEnergyFillsTheSlotsHoldingAPotion) {
    BattleFixture b;
    b.skill(9570, {{0, 6, 0, 30, 20}}, 1);
    b.mg.potions().magicBag = {{5, 40}, {-1, 0}, {7, 90}};
    b.castById(b.hero(0), 9570);
    // A potion gains 20 but stops at 100: 40 becomes 60 and 90 becomes 100. Id -1 marks an empty
    // slot, which gains nothing.
    EXPECT_EQ(b.mg.potions().magicBag, (std::vector<ItemPair>{{5, 60}, {-1, 0}, {7, 100}}));
}

/*
 * Sets up units through BattleFixture, resets or spawns them, and compares the resulting stats,
 * HP, skills and nodes with worked values. The reset tests call resetPlayerObj on units the
 * fixture already made, while the spawn tests go through setAEnemy, which combines the enemy's
 * table row with the step, difficulty, room, blessings and curses. Those inputs are read during
 * the call, so each test edits the tables and battle state first and spawns afterwards. The head
 * display test copies a hero's sprite rig into the panel layer instead. Table-driven tests build a
 * new fixture for each case.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "engine/ui.h"

using Attr = std::array<int, 8>;

TEST(Reset, AttributesAndHp) {
    using Change = std::optional<std::array<float, 2>>;
    const Change keep, half = std::array<float, 2>{0.5f, 0};
    // With no rows and no eternal additions a reset unit has attributes {0, 0, 0, 0, 0, 10, 10,
    // 200}, and both sources add to that base. So an eternal 6 in slot 5 gives 16, and rows {1, 5}
    // then {1, -2} leave 3 in slot 1. In the last case half of 101 is 50.5, which is cut to 50.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> rows;
        Attr eternal;
        int bloodMax;
        Change change;
        Attr attr;
        int bloodNow;
    } cases[] = {
        {"defaults and additions", {}, {1, 2, 3, 4, 5, 6, 7, 8}, 80, keep, {1, 2, 3, 4, 5, 16, 17, 208}, 80},
        {"rows apply in order", {{1, 5}, {1, -2}}, {}, 80, keep, {0, 3, 0, 0, 0, 10, 10, 200}, 80},
        {"a share of the max HP", {}, {}, 101, half, {0, 0, 0, 0, 0, 10, 10, 200}, 50},
    };
    for (const Case& c : cases) {
        BattleFixture b;
        Enemy& e = b.enemy(1);
        e.stats.attributeAddEternal = c.eternal;
        e.resetPlayerObj(&b.mg.battle(), false, 3, 0, &c.rows, c.bloodMax, c.change, nullptr);
        EXPECT_EQ(e.stats.attribute, c.attr) << c.what;
        EXPECT_EQ(e.bloodNow, c.bloodNow) << c.what;
        EXPECT_EQ(e.bloodMax, c.bloodMax) << c.what;
        EXPECT_EQ(e.id, 3);
    }
}

TEST(Reset, KeepsHpRebuildsCooldownsAndMakesOneBar) {
    BattleFixture b;
    Hero& h = b.hero(0, {}, 200);
    Enemy& e = b.enemy(1);
    ASSERT_EQ(b.mg.battle().bloodBarParent->childCount(), 2u);
    h.bloodNow = 120;
    h.skill.skills = {{2001, 0}};
    h.skill.skillCastIndexArray = {0};
    // Null rows, a zero maximum and no change ask for nothing new, so the wounded hero must keep
    // 120 of 200 HP. The second reset of the same unit must also reuse its bar, which is why the
    // child count is taken before and after.
    h.resetPlayerObj(&b.mg.battle(), true, h.id, 0, nullptr, 0, std::nullopt, nullptr);
    EXPECT_EQ(h.bloodNow, 120);
    EXPECT_EQ(h.bloodMax, 200);
    // Skill 2001 starts with 3 seconds left of a 7 second cooldown, so the remaining time and the
    // full time are rebuilt separately.
    EXPECT_EQ(h.skill.skillCDNow, std::vector<float>{3});
    EXPECT_EQ(h.skill.skillCD, std::vector<float>{7});
    EXPECT_EQ(h.skill.skillCastIndexArray, std::vector<int>{0});  // the queue is the cast routine's
    EXPECT_FLOAT_EQ(h.skill.attackCDNow, 1);
    EXPECT_EQ(b.mg.battle().bloodBarParent->childCount(), 2u);
    auto progress = [](PlayerObj& u) { return u.body.bloodBarNode->find("progress"); };
    EXPECT_EQ(progress(h)->getComponent<engine::Image>()->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(progress(e)->getComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
    // The full bar is 120 wide and scales with the HP share: 120 of 200 HP gives a width of 72.
    EXPECT_FLOAT_EQ(progress(h)->rectSize().x, 120 * 120.0f / 200);
}

namespace {
// Builds a table row whose fixed scale of 1.5, attack 5 and distance 1 reappear in the
// expectations of the placement test. Insert it under the same key as its id, because spawning
// looks the enemy up by that id.
enemyMeta testEnemy(int id, int bloodMax, std::vector<std::vector<int>> attr, int type = 0) {
    enemyMeta m;
    m.id = id;
    m.name = "test";
    m.type = type;
    m.scale = 1.5f;
    m.prefab = "enemy/slime";
    m.bloodMax = bloodMax;
    m.atkDistance = 1;
    m.attr = std::move(attr);
    m.attack = 5;
    return m;
}
}  // namespace

TEST(Spawn, MaxHpByDifficulty) {
    // Difficulty 0 halves the HP, and 101 becomes 50 even though modifier 16 is set. At difficulty
    // 16 the modifier is added as a share: 101 * 1.1 = 111.1, cut to 111, and a modifier of 0
    // leaves 101.
    struct Case {
        int hard;
        float modifier16;
        int bloodMax;
    } cases[] = {{0, 0.1f, 50}, {16, 0.1f, 111}, {16, 0, 101}};
    for (const Case& c : cases) {
        BattleFixture b;
        b.tools.enemyConfig.insert(7, testEnemy(7, 101, {}));
        constMeta& k = b.tools.constConfig.at(0);
        // Step 1 reads row 0. Filling it with ones keeps the step out of the result, so that only
        // the difficulty moves the HP.
        k.stepEnemyAttrRatio[0] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        k.hardStepData[15] = c.modifier16;
        b.mg.battle().hardChoose = c.hard;
        b.mg.battle().battleRoomTypeNow = 0;
        PlayerObj& e = b.mg.battle().setAEnemy({7, 0}, 1, 1, nullptr);
        EXPECT_EQ(e.bloodMax, c.bloodMax) << c.hard;
        EXPECT_EQ(e.bloodNow, c.bloodMax) << c.hard;
    }
}

TEST(Spawn, PlaceScaleAndStepFactors) {
    BattleFixture b;
    b.tools.enemyConfig.insert(7, testEnemy(7, 100, {{0, 15}, {1, 4}}));
    // Step 3 reads row 2. The factors sit one place later than the attributes they scale, so the 2
    // at index 1 doubles attribute 0 from 15 to 30, while attribute 1 stays at 4.
    b.tools.constConfig.at(0).stepEnemyAttrRatio[2] = {1, 2, 1, 1, 1, 1, 1, 1, 1};
    b.mg.battle().hardChoose = 1;
    // A first enemy takes index 0, so the one under test must get index 1 and the last place in
    // the group.
    b.mg.battle().setAEnemy({0, 0}, 1, 1, nullptr);
    PlayerObj& e = b.mg.battle().setAEnemy({7, -2.5f}, 3, 0.5f, nullptr);
    ASSERT_EQ(b.mg.battle().enemyGroup.size(), 2u);
    EXPECT_EQ(b.mg.battle().enemyGroup.back().get(), &e);
    EXPECT_EQ(e.index, 1);
    EXPECT_EQ(e.id, 7);
    EXPECT_FALSE(e.fight.isSelf);
    EXPECT_FLOAT_EQ(e.node().position().x, b.mg.battle().enemyParent->position().x - 2.5f);
    EXPECT_EQ(e.node().localScale(), (engine::Vec3{1.5f, 1.5f, 0}));
    EXPECT_EQ(e.stats.attribute, (Attr{30, 4, 0, 0, 0, 10, 10, 200}));  // the step row doubles attack only
    EXPECT_EQ(e.bloodNow, 50);
    EXPECT_EQ(e.skill.attackId, 5);
    // The table's distance of 1 can come out up to 1 larger, so only the bounds are checked.
    EXPECT_GE(e.stats.attackDistance, 1.0f);
    EXPECT_LE(e.stats.attackDistance, 2.0f);
    ASSERT_TRUE(e.body._spriteRig);
    EXPECT_TRUE(e.body.bloodBarNode);
    EXPECT_EQ(e.node().tag, "enemy");
}

TEST(Spawn, DifficultySkillsOfTheFinalEnemy) {
    // Modifiers 21-25 of the shipped table are the skills 3001-3005; the final enemy is of type 5.
    struct Case {
        // Modifier 30 decides whether 3001 to 3004 join the enemy's own skills; 3005 is granted
        // either way. Of the five, 3003 goes to the cast skills with a starting value of 0, and
        // the others go to the passives after 2003.
        float modifier30;
        std::vector<std::array<int, 2>> skills;
        std::vector<int> passives;
    } cases[] = {
        {0, {{2001, 0}, {2002, 0}}, {2003, 3005}},
        {1, {{2001, 0}, {2002, 0}, {3003, 0}}, {2003, 3001, 3002, 3004, 3005}},
    };
    for (const Case& c : cases) {
        BattleFixture b;
        b.tools.constConfig.at(0).hardStepData[29] = c.modifier30;
        b.mg.battle().hardChoose = 30;
        b.mg.battle().battleRoomTypeNow = 3;
        PlayerObj& e = b.mg.battle().setAEnemy({10000, 0}, 1, 1, nullptr);
        EXPECT_EQ(e.skill.skills, c.skills) << c.modifier30;
        EXPECT_EQ(e.skill.passiveSkills, c.passives) << c.modifier30;
    }
}

TEST(Spawn, BlessingPassivesInBagOrderAndCursesUnlessCancelled) {
    auto bless = [](int id, int effect, float factor) {
        blessMeta m;
        m.id = id;
        m.effectType = effect;
        m.effectFactor = {factor};
        return m;
    };
    // The bag order 901, 902, 900 yields 4002 then 4001, not the order of the ids, and 902 adds
    // nothing because its effect type is not -2. The curse's 5002 follows the blessings, and
    // setting zhuge drops it without touching them.
    struct Case {
        bool zhuge;
        std::vector<int> passives;
    } cases[] = {{false, {4002, 4001, 5002}}, {true, {4002, 4001}}};
    for (const Case& c : cases) {
        BattleFixture b;
        b.tools.blessConfig.insert(900, bless(900, -2, 4001));
        b.tools.blessConfig.insert(901, bless(901, -2, 4002));
        b.tools.blessConfig.insert(902, bless(902, 5, 1));
        b.mg.blessings().blessBag = {901, 902, 900};
        b.mg.curses().evilEnergy = {1, 2};  // curse 1 grants passive 5002; curse 2 is of another effect
        b.mg.battle().zhuge = c.zhuge;
        PlayerObj& e = b.mg.battle().setAEnemy({0, 0}, 1, 1, nullptr);
        EXPECT_EQ(e.skill.passiveSkills, c.passives) << c.zhuge;
    }
}

TEST(HeadShow, FrozenIdleCopyInThePanelLayer) {
    BattleFixture b;
    for (int i = 0; i < 3; ++i) b.hero(static_cast<float>(i));
    Hero& h = *static_cast<Hero*>(b.mg.battle().soliderGroup[1].get());
    engine::Node* body = h.body._spriteRig->node().find("UnitRoot/Root/BodySet/P_Body");
    // The live body gets an effect node and a nearly transparent sword, two things the copy must
    // not inherit: the effect has to be gone and the sword's alpha back at 1.
    b.world.createNode("Fire_26(Clone)", body);
    b.world.createNode("sword", body).addComponent<engine::SpriteRenderer>().color = {1, 1, 1, 0.2f};
    // The slot must already be filled here, so that the later checks prove a replacement and not a
    // first fill.
    engine::Node* placeholder = b.mg.runScreen.showHeadModel[1].get();
    ASSERT_NE(placeholder, nullptr);
    b.mg.changeHeadShow(1);
    b.frame();
    EXPECT_EQ(b.mg.battle().soliderParent->find("showHeadModel1"), nullptr);
    engine::Node* copy = b.mg.runScreen.showHeadModel[1].get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), b.mg.battle().soliderParent.get());
    EXPECT_FLOAT_EQ(copy->position().x, b.mg.soliderBaseX(1));
    EXPECT_FLOAT_EQ(copy->position().y, -23.86f);
    EXPECT_EQ(copy->localScale(), (engine::Vec3{-2, 2, 0}));
    // This path starts one level lower than the one used on the hero, because the copy's top node
    // stands in for UnitRoot.
    engine::Node* copyBody = copy->find("Root/BodySet/P_Body");
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->find("Fire_26(Clone)"), nullptr);
    EXPECT_EQ(copyBody->layer, 7);
    EXPECT_EQ(copyBody->find("sword")->getComponent<engine::SpriteRenderer>()->color.a, 1.0f);
    auto* rig = copy->getComponent<engine::SpriteRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->animation(), "idle");
    EXPECT_EQ(rig->speed, 0.0f);
    EXPECT_EQ(rig->parts, h.body._spriteRig->parts);
}

// The great enemy of a boss stage wears the boss look on its HP bar (gold frame, its name, half as
// wide again); the same enemy elsewhere, and a common one, wear the plain bar.
TEST(Spawn, TheBossOfABossStageHasABossBar) {
    // The first two cases spawn the same enemy in different stages, so their bar widths can be
    // compared directly after the loop. The third shows that the stage alone does not make a boss.
    struct Case {
        int stage;
        int enemy;
        bool boss;
    } cases[] = {{301, 30, true}, {101, 30, false}, {301, 1, false}};
    std::vector<float> widths;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", enemy " << c.enemy);
        BattleFixture b;
        b.mg.roomEntry.stageId = c.stage;
        // The spawn entry is a pair of floats, the enemy id and then its horizontal offset from
        // the enemy parent, hence the cast.
        PlayerObj& e = b.mg.battle().setAEnemy({static_cast<float>(c.enemy), 0}, 1, 1, nullptr);
        ASSERT_TRUE(e.body.bloodBarNode);
        engine::Node* name = e.body.bloodBarNode->find("bossName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->activeSelf(), c.boss);
        if (c.boss) {
            EXPECT_EQ(name->getComponent<engine::Label>()->text, b.tools.getLocalString("bossName301"));
        }
        widths.push_back(e.body.bloodBarNode->localScale().x);
    }
    // The same enemy, boss or not.
    EXPECT_FLOAT_EQ(widths[0], widths[1] * 1.5f);
}

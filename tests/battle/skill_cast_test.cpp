#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/bullet_control.h"

namespace {

// Fixed damage of n to the row's target: no rolls, no event.
std::vector<float> hit(float delay, float n, float mode = 0, float range = 0) { return {delay, mode, range, 0, 3, n}; }

// A straight shot that hits once and goes.
void arrow(skillMeta& s, float speed) {
    s.bulletType = 1;
    s.bulletGfx = "bullet/arrow";
    s.bulletOffsetPos = {0.3f, 0.5f};
    s.bulletMoveSpeed = speed;
    s.bulletLifeTime = 3;
    s.bulletCollideOne = true;
    s.bulletCollideDestory = true;
}

// Frames until the unit's HP changes (at most `limit` seconds).
int framesUntilHit(BattleFixture& b, const PlayerObj& u, float limit) {
    const int before = u.bloodNow;
    for (int f = 1; f <= static_cast<int>(limit * 60); ++f) {
        b.frame();
        if (u.bloodNow != before) return f;
    }
    return -1;
}

}  // namespace

TEST(SkillCast, CommonAttackRowsWaitLessAtHigherAttackSpeed) {
    // The second row waits 0.5 s divided by the attack-speed factor, inside the attack interval.
    struct Case {
        int attackSpeed;
        float notYet, applied;  // seconds after the attack
    } cases[] = {{100, 0.2f, 0.3f}, {0, 0.45f, 0.55f}};
    for (const Case& c : cases) {
        BattleFixture b;
        b.skill(9101, {hit(0, 10), hit(0.5f, 7)});
        Hero& h = b.hero(0, {{3, c.attackSpeed}});
        Enemy& e = b.enemy(1);
        h.skill.attackId = 9101;
        h.skill.attackCDNow = 0;
        h.startBattlePlayer(false);
        b.frame();
        ASSERT_EQ(h.casts, std::vector<int>{-1});
        EXPECT_EQ(e.bloodNow, 90);
        EXPECT_EQ(h.fight._currentState, PlayerState::skill);
        b.advance(c.notYet);
        EXPECT_EQ(e.bloodNow, 90) << c.attackSpeed;
        b.advance(c.applied - c.notYet);
        EXPECT_EQ(e.bloodNow, 83) << c.attackSpeed;
        EXPECT_EQ(h.casts, std::vector<int>{-1}) << "still the first attack";
        EXPECT_TRUE(h.fired(13));
    }
}

TEST(SkillCast, ActiveRowsAfterTheCastEndOnlyComeWithAProjectile) {
    // The cast ends after 1 s; a row delayed 1.2 s is lost, unless a projectile delivers the rows,
    // and then it runs 1.2 s after the hit.
    for (bool projectile : {false, true}) {
        BattleFixture b;
        skillMeta& s = b.skill(9102, {hit(0, 10), hit(1.2f, 7)});
        if (projectile) arrow(s, 12);
        Hero& h = b.hero(0);
        Enemy& e = b.enemy(1.5f);
        h.skill.skills = {{9102, 0}};
        h.skill.attackCDNow = 1000;  // no common attacks meanwhile
        h.stats.attackDistance = 5;  // nor walking
        h.startBattlePlayer(false);
        h.castSkill(0, nullptr, nullptr, -1, false);
        // Without a projectile the first row lands at the cast; with one, at the hit.
        if (projectile) {
            ASSERT_GT(framesUntilHit(b, e, 1), 0);
        }
        EXPECT_EQ(e.bloodNow, 90) << projectile;
        b.advance(1.1f);
        EXPECT_EQ(h.fight._currentState, PlayerState::idle) << projectile;
        EXPECT_EQ(e.bloodNow, 90) << projectile;
        b.advance(0.2f);
        EXPECT_EQ(e.bloodNow, projectile ? 83 : 90) << projectile;
        b.advance(1);
        EXPECT_EQ(e.bloodNow, projectile ? 83 : 90) << projectile;
        EXPECT_TRUE(h.fired(22));  // a hero's active cast ended
        EXPECT_EQ(b.mg.battle().bulletParent->childCount(), 0u);
    }
}

TEST(SkillCast, AStunnedCasterLosesItsPendingRowsButNotItsProjectile) {
    for (bool projectile : {false, true}) {
        BattleFixture b;
        skillMeta& s = b.skill(9103, {hit(projectile ? 0 : 0.3f, 10)});
        if (projectile) arrow(s, 2);  // still in flight when the stun lands
        Hero& h = b.hero(0);
        Enemy& e = b.enemy(3);
        h.skill.skills = {{9103, 0}};
        h.skill.attackCDNow = 1000;
        h.stats.attackDistance = 5;
        h.startBattlePlayer(false);
        h.castSkill(0, nullptr, nullptr, -1, false);
        b.advance(0.1f);
        ASSERT_EQ(e.bloodNow, 100);
        h.fight._currentState = PlayerState::stun;  // what a stun status does
        b.advance(2.5f);
        EXPECT_EQ(e.bloodNow, projectile ? 90 : 100) << projectile;
        EXPECT_EQ(h.fight._currentState, PlayerState::stun) << "the cast end leaves a stunned unit alone";
    }
}

TEST(SkillCast, PiercingCommonAttacksHitEveryEnemyInTheirWay) {
    // A shot that hits once and goes on contact, unless the archer carries status 25.
    for (bool piercing : {false, true}) {
        BattleFixture b;
        arrow(b.skill(9104, {hit(0, 10)}), 12);
        Hero& h = b.hero(0);
        Enemy& first = b.enemy(2);
        Enemy& second = b.enemy(3.5f);
        if (piercing) b.status(h, 25);
        h.skill.attackId = 9104;
        h.stats.attackDistance = 5;
        h.skill.attackCDNow = 0;
        h.startBattlePlayer(false);
        b.advance(0.6f);
        ASSERT_EQ(h.casts, std::vector<int>{-1});
        EXPECT_EQ(first.bloodNow, 90) << piercing;
        EXPECT_EQ(second.bloodNow, piercing ? 90 : 100) << piercing;
        EXPECT_EQ(b.mg.battle().bulletParent->childCount(), piercing ? 1u : 0u) << piercing;
    }
}

TEST(TargetModes, TiesAndReferences) {
    struct Unit {
        bool hero;
        float x;
        int hp = 100, max = 100, shield = 0;
    };
    struct Case {
        const char* what;
        int mode;
        float range;
        std::vector<Unit> units;  // besides the caster, a hero at 0 facing right with full HP
        int exchange;             // index into units, or -1
        std::vector<int> hitUnits;
    } cases[] = {
        {"4: nearest, the later one on a tie", 4, 0, {{false, 2}, {false, -2}, {false, 3}}, -1, {1}},
        {"5: farthest, the later one on a tie", 5, 0, {{false, 3}, {false, -3}, {false, 1}}, -1, {1}},
        {"10: lowest HP, the later one on a tie", 10, 0, {{false, 2, 30}, {false, 3, 30}, {false, 4, 50}}, -1, {1}},
        {"10: shields count as HP", 10, 0, {{false, 2, 20, 100, 15}, {false, 3, 30}}, -1, {1}},
        {"9: lowest share of max HP, the later one on a tie", 9, 0,
         {{true, -1, 50, 100}, {true, -2, 100, 200}, {true, -3, 150, 200}}, -1, {1}},
        {"9: shields count in the share", 9, 0, {{true, -1, 50, 100, 40}, {true, -2, 100, 200}}, -1, {1}},
        {"12: beyond the reference, never the reference", 12, 2,
         {{false, 1}, {false, 2}, {false, 3}, {false, 2.5f}, {false, 9}}, 1, {2, 3}},
        {"12: nothing beyond a reference at the front", 12, 5, {{false, 1}, {false, 2}}, 1, {}},
    };
    for (const Case& c : cases) {
        BattleFixture b;
        b.skill(9200, {hit(0, 1, static_cast<float>(c.mode), c.range)}, 1);
        Hero& caster = b.hero(0);
        caster.faceTo(10);
        std::vector<PlayerObj*> units;
        for (const Unit& u : c.units) {
            PlayerObj& made = u.hero ? static_cast<PlayerObj&>(b.hero(u.x, {}, u.max))
                                     : static_cast<PlayerObj&>(b.enemy(u.x, {}, u.max));
            made.bloodNow = u.hp;
            if (u.shield > 0) b.status(made, 21, static_cast<float>(u.shield));
            units.push_back(&made);
        }
        b.castById(caster, 9200, c.exchange >= 0 ? units[static_cast<size_t>(c.exchange)] : nullptr);
        std::vector<int> hitUnits;
        for (size_t i = 0; i < units.size(); ++i) {
            const int hpBefore = c.units[i].hp;
            const buff* shield = units[i]->checkBuff(21);
            const bool shieldTook = shield && shield->memory < static_cast<float>(c.units[i].shield);
            if (units[i]->bloodNow < hpBefore || shieldTook) hitUnits.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(hitUnits, c.hitUnits) << c.what;
        EXPECT_EQ(caster.bloodNow, 200) << c.what;
    }
}

TEST(Passives, AWalkSkipsThePassiveAfterOneThatSpendsItself) {
    BattleFixture b;
    b.skill(9300, {{0, 6, 0, 25}}, 27);    // spends itself
    b.skill(9301, {hit(0, 5, 6)}, 27);     // hurts its owner, to be seen
    b.skill(9302, {hit(0, 100, 6)}, 19);  // another trigger: never cast here
    Hero& h = b.hero(0);
    h.skill.passiveSkills = {9300, 9301, 9302};
    h.triggerPassiveSkill(27, nullptr, 0);
    EXPECT_EQ(h.skill.passiveSkills, (std::vector<int>{9301, 9302}));
    EXPECT_EQ(h.bloodNow, 200);
    h.triggerPassiveSkill(27, nullptr, 0);
    EXPECT_EQ(h.bloodNow, 195);
    // A dead unit's passives stay quiet.
    h.changeBlood(hpChange::set, 0, nullptr, damageType::other, {});
    h.triggerPassiveSkill(27, nullptr, 0);
    EXPECT_EQ(h.bloodNow, 0);
    EXPECT_EQ(h.skill.passiveSkills, (std::vector<int>{9301, 9302}));
}

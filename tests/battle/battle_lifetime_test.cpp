/*
 * Runs one crowded battle, tears it down in mid-flight and checks that nothing it made survives.
 * fight fills the skill and enemy tables first, then places both sides, records every frame and
 * destroys the units and projectiles. It compares the live objects, pending waits and faults with
 * the counts from before the battle. The test runs it twice with one seed and compares the
 * recordings.
 */
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "battle/bullet_control.h"
#include "engine/dispatch.h"

namespace {

// One frame of a battle: every unit's HP and x, and the projectiles in flight.
struct Frame {
    // Heroes come first, then enemies, each in group order. The list grows when a summon joins, so
    // equal frames also mean that units joined at the same moment.
    std::vector<int> hp;
    std::vector<float> x;
    size_t bullets = 0;
    // The comparison is exact for the floats too: a replay with the same seed has to match to the
    // bit, not nearly.
    friend bool operator==(const Frame&, const Frame&) = default;
};

// Filled in before the teardown, because the units it describes are gone afterwards.
struct Outcome {
    std::vector<Frame> frames;
    size_t heroes = 0, enemies = 0, bulletsAtTheEnd = 0;
    bool heroesHurt = false, enemiesHurt = false;
};

size_t bulletsIn(const engine::Node& parent) {
    size_t n = 0;
    for (auto& c : parent.children())
        if (!c->destroyPending() && c->getComponent<bulletControl>()) ++n;
    return n;
}

// A common attack by projectile, hitting once.
skillMeta& shot(BattleFixture& b, int id, const char* gfx, float speed, std::vector<std::vector<float>> rows) {
    // The reference is good only until the next insert into the skill table, so all fields are set
    // here at once.
    skillMeta& s = b.skill(id, std::move(rows));
    s.action = "attack";
    s.bulletType = 1;
    s.bulletGfx = gfx;
    s.bulletOffsetPos = {0.3f, 0.5f};
    s.bulletMoveSpeed = speed;
    s.bulletLifeTime = 2;
    s.bulletCollideOne = true;
    s.bulletCollideDestory = true;
    return s;
}

enemyMeta enemyOf(int id, int attack, std::vector<int> skills) {
    enemyMeta m;
    m.id = id;
    m.name = "test";
    m.scale = 1.5f;
    m.prefab = "enemy/slime";
    m.bloodMax = 160;
    m.atkDistance = 4;
    m.attr = {{0, 6}};
    // This is the id of the skill used as common attack, such as 9623, not a strength.
    m.attack = attack;
    m.skill = std::move(skills);
    return m;
}

// An archer, a swordsman and a mage against spitting enemies that clone themselves and call for
// help; the swordsman builds a machine, the mage calls the void god. After a few seconds, with
// projectiles in flight, the battle's units and projectiles are destroyed the way the battle end
// does it.
Outcome fight(uint64_t seed) {
    BattleFixture b(seed);
    // Taken once the fixture stands, so its own objects are in both counts and only what the
    // battle adds can make a difference.
    const size_t live = b.world.registry().liveCount();
    const int faults = engine::faultCount();
    Tools& t = b.tools;
    t.constConfig.at(0).stepEnemyAttrRatio[0] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    b.skill(0, {{0, 0, 0, 0, 0, 1}}).action = "attack";  // the machines' common attack
    b.skill(9622, {{0, 0, 0, 0, 0, 1}}).action = "attack";
    shot(b, 9620, "bullet/arrow", 12, {{0, 0, 0, 0, 0, 1}});
    shot(b, 9621, "bullet/magicBolt", 8, {{0, 0, 0, 0, 1, 0.9f}});
    shot(b, 9623, "bullet/spit", 8, {{0, 0, 0, 0, 0, 1}});
    b.skill(9610, {{0, 6, 0, 26, 1, 0.5f, 80}}).skillCDStart = 0.5f;
    b.skill(9611, {{0, 6, 0, 12, 0.5f}}).skillCDStart = 1;
    // The reference is used up before skill 9601 is inserted below, since an insert may move the
    // records.
    skillMeta& clone = b.skill(9600, {{0, 6, 0, 13, -1, 1, 0.8f}});
    clone.skillCDStart = 0.5f;
    clone.skillCD = 1;
    b.skill(9601, {{0, 6, 0, 13, 901, 1, -0.8f}}).skillCDStart = 1.5f;
    // Only enemy 900 has skills. Skill 9601 names 901, which has none, so a summoned 901 cannot
    // summon in turn.
    t.enemyConfig.insert(900, enemyOf(900, 9623, {9600, 9601}));
    t.enemyConfig.insert(901, enemyOf(901, 9623, {}));

    b.mg.battle().stepNum = 1;
    b.mg.battle().battleRoomTypeNow = 0;
    const int attacks[3] = {9620, 9622, 9621};
    for (int i = 0; i < 3; ++i) {
        Hero& h = b.hero(b.mg.soliderBaseX(i), {{0, 8}});
        h.skill.attackId = attacks[i];
        h.stats.attackDistance = i == 1 ? 1.2f : 5;
        if (i > 0) h.skill.skills = {{i == 1 ? 9610 : 9611, 0}};
        // hero() reset the unit before it had these skills, so it is reset again to start with the
        // new skill list and its cooldowns.
        h.resetPlayerObj(&b.mg.battle(), true, h.id, i, nullptr, 0, std::nullopt, nullptr);
    }
    b.mg.battle().setAEnemy({901, 2}, 1, 1, nullptr);
    b.mg.battle().setAEnemy({900, 3.5f}, 1, 1, nullptr);
    b.mg.battle().inBattle = true;
    for (auto& h : b.mg.battle().soliderGroup) h->startBattlePlayer(true);
    for (auto& e : b.mg.battle().enemyGroup) e->startBattlePlayer(true);

    Outcome out;
    // Walks the groups anew on each call, so summoned units are recorded from the frame they join.
    auto record = [&] {
        Frame f;
        for (auto& h : b.mg.battle().soliderGroup) {
            f.hp.push_back(h->bloodNow);
            f.x.push_back(h->node().position().x);
        }
        for (auto& e : b.mg.battle().enemyGroup) {
            f.hp.push_back(e->bloodNow);
            f.x.push_back(e->node().position().x);
        }
        f.bullets = bulletsIn(*b.mg.battle().bulletParent);
        out.frames.push_back(std::move(f));
    };
    // Runs at least 240 frames, then on until a projectile is in flight, giving up soon after
    // frame 480. The frame test comes first, so back() is not reached while the list is still
    // empty.
    for (int frame = 0; frame < 4 * 60 || out.frames.back().bullets == 0; ++frame) {
        b.frame();
        record();
        if (frame > 8 * 60) break;
    }
    out.heroes = b.mg.battle().soliderGroup.size();
    out.enemies = b.mg.battle().enemyGroup.size();
    out.bulletsAtTheEnd = out.frames.back().bullets;
    for (auto& h : b.mg.battle().soliderGroup) out.heroesHurt = out.heroesHurt || h->bloodNow < h->bloodMax;
    for (auto& e : b.mg.battle().enemyGroup) out.enemiesHurt = out.enemiesHurt || e->bloodNow < e->bloodMax;

    // The groups hold weak handles, which can be empty, hence the test before each destroy.
    for (auto& h : b.mg.battle().soliderGroup)
        if (h) b.world.destroy(&h->node());
    for (auto& e : b.mg.battle().enemyGroup)
        if (e) b.world.destroy(&e->node());
    // Destroying only marks a node until the frame ends, so the children can be walked meanwhile.
    for (auto& c : b.mg.battle().bulletParent->children()) b.world.destroy(c.get());
    // A further second gives the marked nodes time to be freed and any wait left behind time to
    // show itself as a fault.
    b.advance(1);
    EXPECT_EQ(b.mg.battle().bulletParent->childCount(), 0u);
    EXPECT_EQ(b.mg.battle().enemyParent->childCount(), 0u);
    EXPECT_EQ(b.mg.battle().soliderParent->childCount(), 3u);  // the panel placeholders
    EXPECT_EQ(b.mg.battle().bloodBarParent->childCount(), 0u);
    EXPECT_EQ(b.mg.battle().moveTextParent->childCount(), 0u);
    // No wait may outlive the unit that started it.
    EXPECT_EQ(b.world.scheduler().pending(), 0u);
    EXPECT_EQ(b.world.registry().liveCount(), live);
    EXPECT_EQ(engine::faultCount(), faults);
    return out;
}

}  // namespace

TEST(BattleLifetime, SummonsClonesAndProjectilesLeaveNothingBehind) {
    Outcome a = fight(5);
    // Three heroes started, so five means that both summons arrived; the two starting enemies
    // likewise have to become four.
    EXPECT_GE(a.heroes, 5u);   // a machine and the void god joined
    EXPECT_GE(a.enemies, 4u);  // clones and a summoned enemy joined
    // The loop can also end on its frame limit, so this makes sure the teardown really met
    // projectiles in flight.
    EXPECT_GT(a.bulletsAtTheEnd, 0u);
    EXPECT_TRUE(a.heroesHurt);
    EXPECT_TRUE(a.enemiesHurt);

    // The same engine seed gives the same battle, frame for frame.
    Outcome again = fight(5);
    // Equal lengths have to be certain before both lists are indexed together.
    ASSERT_EQ(a.frames.size(), again.frames.size());
    for (size_t i = 0; i < a.frames.size(); ++i) ASSERT_EQ(a.frames[i], again.frames[i]) << "frame " << i;
}

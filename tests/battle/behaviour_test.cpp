/*
 * Checks what a unit decides from frame to frame: whom to target, whether to attack or walk, when
 * to stop, and which queued skill to cast. A case sets up a fresh fixture, writes the few fields
 * it is about, starts the unit and steps it, then reads its state and recorded casts. Where hits
 * is off, a cast is recorded without taking effect, so the decision can be seen alone. The walking
 * figure outside battle is tested by its own wait and stroll cycle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/battle_fixture.h"
#include "battle/main_player.h"

TEST(UnitStep, AttackReach) {
    struct Case {
        float distance;
        bool attacks;
    } cases[] = {{2.4f, true}, {2.6f, false}};  // 2 > 0.8 x 2.4, but not 0.8 x 2.6
    for (const Case& c : cases) {
        BattleFixture b;
        Hero& h = b.hero(0);
        Enemy& target = b.enemy(c.distance);
        h.stats.attackDistance = 2;
        // An attack that is ready at once leaves distance as the only thing that decides.
        h.skill.attackCDNow = 0;
        h.hits = false;
        h.startBattlePlayer(false);
        ASSERT_EQ(h.fight.targetBase.get(), &target);
        b.frame();
        EXPECT_EQ(h.casts, c.attacks ? std::vector<int>{-1} : std::vector<int>{}) << c.distance;
        EXPECT_EQ(h.fight._currentState, c.attacks ? PlayerState::idle : PlayerState::run) << c.distance;
        if (!c.attacks) {
            // With reach 2 the goal lies 1.6 before the target: for a target at 2.6 the unit walks
            // to x = 1.0.
            EXPECT_FLOAT_EQ(h.body._goalPos.x, c.distance - 1.6f);  // 0.8 x reach short of the target
        }
    }
}

// The first hero stands 3 away. One at 2.9 takes over as target, while one at exactly 3 does not,
// so a tie keeps the old target.
TEST(TargetRule, EnemySwitchesOnlyToAStrictlyCloserHero) {
    struct Case {
        float secondX;
        bool switches;
    } cases[] = {{-2.9f, true}, {-3.0f, false}};
    for (const Case& c : cases) {
        BattleFixture b;
        Enemy& e = b.enemy(0);
        Hero& first = b.hero(3);
        // Started while only the first hero exists, so the choice of target is certain.
        e.startBattlePlayer(false);
        ASSERT_EQ(e.fight.targetBase.get(), &first);
        Hero& second = b.hero(c.secondX);
        e.renewTargetBase();
        EXPECT_EQ(e.fight.targetBase.get(), c.switches ? &second : &first) << c.secondX;
    }
}

// The near enemy has defence 10 at distance 1, the far one defence 5 at distance 6. Without the
// status distance decides; with it defence does, however far away the enemy is.
TEST(TargetRule, StatusTwentyTwoPicksTheLowestDefence) {
    BattleFixture b;
    Hero& h = b.hero(0);
    Enemy& near = b.enemy(1, {{1, 10}});
    Enemy& far = b.enemy(6, {{1, 5}});
    h.startBattlePlayer(false);
    EXPECT_EQ(h.fight.targetBase.get(), &near);
    b.status(h, 22);
    h.renewTargetBase();
    EXPECT_EQ(h.fight.targetBase.get(), &far);
    // A target found dead is dropped, and the unit hears of it.
    far.fight._currentState = PlayerState::death;
    h.renewTargetBase();
    EXPECT_EQ(h.fight.targetBase.get(), &near);
    EXPECT_TRUE(h.fired(11));
}

TEST(Walking, StopsWithinAboutPointThreeOfTheGoal) {
    struct Case {
        float offset;
        PlayerState after;
    } cases[] = {{0.31f, PlayerState::idle}, {0.32f, PlayerState::run}};  // sqrt(0.1) = 0.316
    // The squared distance is what is compared with 0.1: 0.31 gives 0.0961 and stops, 0.32 gives
    // 0.1024 and walks on.
    for (const Case& c : cases) {
        BattleFixture b;
        Hero& h = b.hero(0);
        engine::Vec3 at = h.node().position();
        h.SetMovePos({at.x + c.offset, at.y, 0});
        b.frame();
        EXPECT_EQ(h.fight._currentState, c.after) << c.offset;
        // The animation is read one frame later than the state it follows.
        b.frame();
        EXPECT_EQ(h.body._spriteRig->animation(), c.after == PlayerState::idle ? "idle" : "run") << c.offset;
    }
}

TEST(Walking, BetweenBattlesHeroesHurryAndFaceTheirWay) {
    BattleFixture b;
    Hero& h = b.hero(0);
    h.SetMovePos({-3, h.node().position().y, 0});
    b.frame();
    EXPECT_FLOAT_EQ(h.body._charMS, 8);
    // Speed 8 over one frame of 1/60 s is about 0.133 to the left.
    EXPECT_NEAR(h.node().position().x, -8.0f / 60, 1e-5);
    EXPECT_EQ(h.body._spriteRig->node().localScale().x, h.body.scaleBase);  // walking left: not mirrored
}

// Frozen units neither attack nor cast, silenced ones still attack. In both cases cooldowns run
// on, so after 4.5 s both skills wait in the queue.
TEST(Cooldowns, FrozenOrSilencedUnitsKeepQueueing) {
    struct Case {
        bool frozen, silenced, attacksMeanwhile;
    } cases[] = {{true, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        BattleFixture b;
        Hero& h = b.hero(0);
        b.enemy(1);
        h.hits = false;
        h.skill.skills = {{2001, 0}, {2002, 0}};  // ready after 3 s and 4 s
        // The skills were set after hero() had reset the unit, so it needs another reset to load
        // their cooldowns.
        h.resetPlayerObj(&b.mg.battle(), true, h.id, 0, nullptr, 0, std::nullopt, nullptr);
        h.control.freezed = c.frozen;
        h.control.silenced = c.silenced;
        h.startBattlePlayer(false);
        b.advance(4.5f);
        EXPECT_EQ(h.skill.skillCastIndexArray, (std::vector<int>{0, 1}));
        EXPECT_EQ(std::count(h.casts.begin(), h.casts.end(), -1) > 0, c.attacksMeanwhile);
        EXPECT_EQ(std::count_if(h.casts.begin(), h.casts.end(), [](int i) { return i >= 0; }), 0);
        EXPECT_EQ(h.body._spriteRig->speed, c.frozen ? 0.0f : 1.0f);

        // Released, the queue is cast one skill per frame, in the order the skills became ready.
        h.control.freezed = h.control.silenced = false;
        // Clears the attacks made while silenced, so only casts after the release are compared.
        h.casts.clear();
        b.frame();
        EXPECT_EQ(h.casts, std::vector<int>{0});
        // A cast starts the full cooldown of 7 s, longer than the 3 s before the first cast.
        EXPECT_FLOAT_EQ(h.skill.skillCDNow[0], 7);
        b.frame();
        EXPECT_EQ(h.casts, (std::vector<int>{0, 1}));
        EXPECT_TRUE(h.skill.skillCastIndexArray.empty());
        EXPECT_TRUE(h.fired(27));
    }
}

TEST(AttackTimer, FrenzyShortensTheIntervalWithMissingHp) {
    struct Case {
        float kuang;
        float interval;
    } cases[] = {{0, 1 / 1.5f}, {50, 1 / 1.75f}};  // attack speed 50; half HP lost adds 25 points
    // Speed 50 gives 1 / (1 + 0.50). With 50 of 100 HP missing, a factor of 50 adds 25 points: 1 /
    // (1 + 0.75).
    for (const Case& c : cases) {
        BattleFixture b;
        Hero& h = b.hero(0, {{3, 50}}, 100);
        b.enemy(1);
        h.hits = false;
        h.mods.kuangRatio = {c.kuang, 0};
        h.bloodNow = 50;
        h.skill.attackCDNow = 0;
        h.startBattlePlayer(false);
        b.frame();
        ASSERT_EQ(h.casts, std::vector<int>{-1});
        EXPECT_FLOAT_EQ(h.skill.attackCDNow, c.interval) << c.kuang;
        // The animation speed is the reciprocal of the interval, 1.5 or 1.75, so the swing keeps
        // pace with the attacks.
        EXPECT_FLOAT_EQ(h.body._spriteRig->getFloat("attackSpeed"), 1 / c.interval) << c.kuang;
    }
}

TEST(HomeWalker, IdlesThenStrollsToARandomSpot) {
    BattleFixture b;
    engine::Node& n = b.world.createNode("figure");
    n.addComponent<engine::SpriteRig>();
    auto& walker = n.addComponent<mainPlayer>();
    EXPECT_EQ(n.localScale(), (engine::Vec3{2, 2, 0}));
    EXPECT_EQ(walker.scaleBase, 2);
    EXPECT_EQ(walker._spriteRig->speed, 2);
    // The wait is random, so the test reads the drawn value and checks 0.1 s before and 0.1 s
    // after it.
    const float wait = walker.waitTime;
    EXPECT_GE(wait, 2.0f);
    EXPECT_LT(wait, 4.0f);
    b.advance(wait - 0.1f);
    EXPECT_EQ(walker.state, 0);
    b.advance(0.2f);
    ASSERT_EQ(walker.state, 1);
    EXPECT_GE(walker._goalPos.x, -4.5f);
    EXPECT_LT(walker._goalPos.x, 4.5f);
    // At speed 2 the farthest spot is reached within five seconds; then it idles again.
    for (int frame = 0; frame < 300 && walker.state == 1; ++frame) b.frame();
    EXPECT_EQ(walker.state, 0);
    EXPECT_GE(walker.waitTime, 2.0f);
    EXPECT_EQ(walker._spriteRig->animation(), "idle");
    // The walker stops within about 0.316 of its goal, not on it, hence the tolerance.
    EXPECT_NEAR(n.position().x, walker._goalPos.x, 0.32f);
}

// A queue entry made before the skill list shrank (fetters recounted between battles) names no
// skill: it is dropped, not cast, and nothing faults.
TEST(Cooldowns, AQueuedIndexPastTheSkillListIsDropped) {
    BattleFixture b;
    Hero& h = b.hero(0);
    b.enemy(1);
    h.skill.skills = {{2001, 0}};
    h.resetPlayerObj(&b.mg.battle(), true, h.id, 0, nullptr, 0, std::nullopt, nullptr);
    h.startBattlePlayer(false);
    // The list holds one skill, so index 1 points past its end and stands in front of the valid 0.
    h.skill.skillCastIndexArray = {1, 0};
    const int faults = b.world.faultCount();
    b.frame();
    // Dropping the bad entry uses up the frame; the valid one behind it waits for the next.
    EXPECT_EQ(h.skill.skillCastIndexArray, std::vector<int>{0});
    b.frame();
    // Counted instead of compared as a list, because common attacks may be recorded as -1 in
    // between.
    EXPECT_EQ(std::count(h.casts.begin(), h.casts.end(), 0), 1);
    EXPECT_TRUE(h.skill.skillCastIndexArray.empty());
    EXPECT_EQ(b.world.faultCount(), faults);
}

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "battle/battle_fixture.h"
#include "battle/bullet_control.h"
#include "engine/physics.h"

namespace {

struct Call {
    engine::Node* unit;
    int kind;
    bool touch;
    engine::Vec3 at;  // where the called-with object stood
};

// A projectile placed by hand under the run's projectile layer, with a small trigger collider;
// its calls land in `calls`.
struct Shot {
    engine::Weak<engine::Node> node;
    engine::Weak<bulletControl> bullet;
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    engine::Vec3 at() const { return node->position(); }
};

struct Launch {
    int type = 1;
    engine::Vec2 from{}, aim{5, 0};
    float speed = 1, lifeTime = 0, tick = 0;
    std::string tag = "selfBullet";
    engine::Node* caster = nullptr;
    engine::Node* followed = nullptr;
};

Shot shoot(BattleFixture& b, const Launch& l) {
    engine::Node& n = b.world.createNode("bullet", b.mg.battle().bulletParent.get());
    n.setPosition({l.from.x, l.from.y, 0});
    n.addComponent<engine::Collider>().radius = 0.2f;
    auto& bullet = n.addComponent<bulletControl>();
    Shot s;
    s.node = &n;
    s.bullet = &bullet;
    auto calls = s.calls;
    bullet.initBullet(
        &b.mg.battle(), l.tag, l.type, l.aim, l.speed, l.lifeTime, l.tick,
        [calls](engine::Node* u, int kind, bool touch) {
            calls->push_back({u, kind, touch, u->position()});
        },
        l.caster, l.followed);
    return s;
}

// A tagged node with a trigger collider, standing in for a unit's body.
engine::Node& body(BattleFixture& b, const std::string& tag, engine::Vec2 at, float radius = 0.3f) {
    engine::Node& n = b.world.createNode("body");
    n.tag = tag;
    n.setPosition({at.x, at.y, 0});
    n.addComponent<engine::Collider>().radius = radius;
    return n;
}

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

TEST(Projectile, StraightShotKeepsItsHeight) {
    struct Case {
        float degrees;  // direction of the aim from the launch point
        float rotation;
    } cases[] = {{30, -90}, {150, 90}, {-60, -90}};
    BattleFixture b;
    std::vector<Shot> shots;
    for (const Case& c : cases) {
        const float a = c.degrees * kPi / 180;
        const float y = static_cast<float>(shots.size());
        shots.push_back(
            shoot(b, {.from = {0, y}, .aim = {5 * std::cos(a), y + 5 * std::sin(a)}, .speed = 3}));
        EXPECT_FLOAT_EQ(shots.back().node->localRotation(), c.rotation) << c.degrees;
        EXPECT_FALSE(shots.back().bullet->bs);
    }
    b.advance(1);
    for (size_t i = 0; i < shots.size(); ++i) {
        const float a = cases[i].degrees * kPi / 180;
        EXPECT_NEAR(shots[i].at().x, 3 * std::cos(a), 1e-3f) << cases[i].degrees;
        EXPECT_FLOAT_EQ(shots[i].at().y, static_cast<float>(i)) << cases[i].degrees;
    }
}

TEST(Projectile, EveryShotOfAnAngledShooterFliesAtFortyFiveDegreesUpAtDoubleSpeed) {
    struct Case {
        float aimX;
        float rotation;  // the quaternion z of -90 (or 90) degrees, then 45 more towards the sky
        float dx;
    } cases[] = {{5, -std::sin(kPi / 4) - 45, 1}, {-5, std::sin(kPi / 4) + 45, -1}};
    for (const Case& c : cases) {
        BattleFixture b;
        Hero& shooter = b.hero(0);
        shooter.mods.bulletSkyRatio = 100;
        Shot s = shoot(b, {.aim = {c.aimX, 0}, .speed = 2, .caster = &shooter.node()});
        EXPECT_TRUE(s.bullet->bs) << c.aimX;
        EXPECT_NEAR(s.node->localRotation(), c.rotation, 1e-4f) << c.aimX;
        b.advance(1);
        // Twice the speed along 45 degrees: 4 / sqrt(2) on each axis.
        EXPECT_NEAR(s.at().x, c.dx * 4 / std::sqrt(2.0f), 1e-3f) << c.aimX;
        EXPECT_NEAR(s.at().y, 4 / std::sqrt(2.0f), 1e-3f) << c.aimX;
    }
}

TEST(Projectile, TimedFlightArrivesWhenItsLifetimeEndsAndCallsOnce) {
    BattleFixture b;
    const engine::Vec2 aim{6 * std::cos(0.5f), 6 * std::sin(0.5f)};
    body(b, "enemy", aim * 0.5f);  // on the way: a timed flight meets nothing
    Shot s = shoot(b, {.type = 3, .aim = aim, .speed = 1, .lifeTime = 2});
    EXPECT_FLOAT_EQ(s.bullet->moveSpeed, 3);
    for (int frame = 0; frame < 150 && s.node; ++frame) {
        b.frame();
        if (frame < 118) {
            EXPECT_TRUE(s.calls->empty()) << frame;
        }
    }
    EXPECT_FALSE(s.node.alive());
    ASSERT_EQ(s.calls->size(), 1u);
    EXPECT_FALSE((*s.calls)[0].touch);
    EXPECT_EQ((*s.calls)[0].kind, 0);
    EXPECT_NEAR((*s.calls)[0].at.x, aim.x, 0.06f);  // within one frame's flight of the aim
    EXPECT_NEAR((*s.calls)[0].at.y, aim.y, 0.06f);

    // Without a lifetime there is no arrival time: it stays put rather than fly off at infinite speed.
    Shot still = shoot(b, {.type = 3, .from = {1, 1}, .aim = aim, .speed = 1});
    b.advance(0.5f);
    EXPECT_EQ(still.at(), (engine::Vec3{1, 1, 0}));
}

TEST(Projectile, TimerCallsOnTheFirstFrameThenEveryTick) {
    BattleFixture b;
    Shot s = shoot(b, {.type = 0, .tick = 0.5f});
    const std::pair<int, size_t> checks[] = {{1, 1}, {27, 1}, {33, 2}, {65, 3}, {300, 10}};
    int frames = 0;
    for (auto [at, calls] : checks) {
        for (; frames < at; ++frames) b.frame();
        EXPECT_EQ(s.calls->size(), calls) << at;
    }
    for (const Call& c : *s.calls) EXPECT_FALSE(c.touch);
    EXPECT_TRUE(s.node.alive());  // lifetime 0: it lives until something destroys it
}

TEST(Projectile, LifetimeEndsTheProjectile) {
    BattleFixture b;
    Shot s = shoot(b, {.type = 1, .lifeTime = 1});
    b.advance(0.95f);
    EXPECT_TRUE(s.node.alive());
    b.advance(0.1f);
    EXPECT_FALSE(s.node.alive());
    EXPECT_TRUE(s.calls->empty());  // only a timed flight calls at its end
}

TEST(Projectile, BouncingShotBouncesOnlyOnceItHasBeenOnScreen) {
    // The screen spans x in about [-8.9, 8.9] here.
    BattleFixture b;
    Shot away = shoot(b, {.type = 5, .from = {-12, 0}, .aim = {-20, 0}, .speed = 10});
    Shot in = shoot(b, {.type = 5, .from = {-12, 0}, .aim = {0, 0}, .speed = 10});
    float furthest = -12;
    for (int frame = 0; frame < 200; ++frame) {
        b.frame();
        furthest = std::max(furthest, in.at().x);
        if (frame == 5) {
            EXPECT_FALSE(in.bullet->haveShow);  // still off screen, and not bounced
        }
    }
    EXPECT_TRUE(in.bullet->haveShow);
    EXPECT_LT(furthest, 9.1f);  // turned back at the right edge
    EXPECT_LT(in.at().x, 0.0f);
    EXPECT_FALSE(away.bullet->haveShow);
    EXPECT_NEAR(away.at().x, -12 - 10 * 200 / 60.0f, 0.01f);  // never on screen, never turned
}

TEST(Projectile, ContactsByTag) {
    struct Case {
        int type;
        const char* bulletTag;
        const char* bodyTag;
        int kind;  // -1: no call
    } cases[] = {
        {1, "selfBullet", "enemy", 0},     {0, "enemyBullet", "self", 1},
        {5, "enemyBullet", "enemy", 2},    {2, "selfBullet", "self", 3},
        {6, "selfBullet", "Untagged", -1}, {1, "enemyBullet", "enemyBullet", -1},
        {3, "selfBullet", "enemy", -1},    {4, "selfBullet", "enemy", -1},
        {7, "enemyBullet", "self", -1},
    };
    // Each pair far from the others, so only its own contact can happen.
    BattleFixture b;
    std::vector<std::pair<engine::Node*, Shot>> pairs;
    for (const Case& c : cases) {
        const float x = 10.0f * static_cast<float>(pairs.size());
        engine::Node& unit = body(b, c.bodyTag, {x + 0.1f, 0}, 1.5f);  // orbits stay inside it
        engine::Node& centre = b.world.createNode("centre");
        centre.setPosition({x, 0, 0});
        pairs.emplace_back(&unit, shoot(b, {.type = c.type,
                                            .from = {x, 0},
                                            .aim = {x + 0.1f, 0},
                                            .speed = 0,
                                            .tag = c.bulletTag,
                                            .followed = &centre}));
    }
    b.advance(0.1f);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Case& c = cases[i];
        const auto& [unit, s] = pairs[i];
        const std::string what = std::to_string(c.type) + " " + c.bulletTag + " " + c.bodyTag;
        if (c.kind < 0) {
            EXPECT_TRUE(s.calls->empty()) << what;
            continue;
        }
        ASSERT_EQ(s.calls->size(), 1u) << what;  // entering once, however long they overlap
        EXPECT_EQ((*s.calls)[0].unit, unit) << what;
        EXPECT_EQ((*s.calls)[0].kind, c.kind) << what;
        EXPECT_TRUE((*s.calls)[0].touch) << what;
    }
}

TEST(Projectile, FollowingProjectileGoesWhenItsUnitDies) {
    BattleFixture b;
    Enemy& e = b.enemy(2);
    Shot s = shoot(b, {.type = 4, .from = {-3, 0}, .followed = &e.node()});
    for (engine::Vec3 to : {engine::Vec3{2, -0.9f, 0}, engine::Vec3{4, 1, 0}}) {
        e.node().setPosition(to);
        b.frame();
        EXPECT_NEAR(distance(s.at(), e.node().position()), 0, 1e-5f);
    }
    e.fight._currentState = PlayerState::death;
    b.frame();
    EXPECT_FALSE(s.node.alive());
}

TEST(Projectile, OrbitsItsCentreAtRadiusOne) {
    BattleFixture b;
    engine::Node& centre = b.world.createNode("centre");
    centre.setPosition({1, 1, 0});
    Shot s = shoot(b, {.type = 2, .from = {3, 1}, .speed = 90, .followed = &centre});
    b.advance(1);
    // A quarter turn in a second, counter-clockwise from the right of the centre.
    EXPECT_NEAR(s.at().x, 1, 0.03f);
    EXPECT_NEAR(s.at().y, 2, 0.03f);
    EXPECT_NEAR(s.node->localRotation(), 90, 0.01f);
}

TEST(Projectile, BeamStretchesToItsAim) {
    BattleFixture b;
    Shot s = shoot(b, {.type = 6, .aim = {0, 6}});
    EXPECT_EQ(s.node->localScale(), (engine::Vec3{2, 6, 0}));
    EXPECT_FLOAT_EQ(s.node->localRotation(), 0);  // pointing up: 90 degrees, less the quarter turn
}

/*
 * Flies a projectile and reports its contacts, timer ticks and arrival. initBullet must run first:
 * it sets the tag, aim, speed and callback that the rest relies on. Then update moves the node by
 * its type and runs the tick and lifetime, while onTriggerEnter sorts contacts by tag. Everything
 * is reported through touchCall: a contact passes the touched node, a kind and true, while a tick
 * or arrival passes the projectile itself, 0 and false.
 */
#include "battle/bullet_control.h"

#include <cmath>
#include <numbers>

#include "battle/player_obj.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "battle/battle_context.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegrees = 180.0f / kPi;

// The z component of the rotation quaternion of a z rotation in degrees. The launch rules add
// this component (not an angle) to the new z angle, and the look of every shot depends on it.
float quaternionZ(float degrees) { return std::sin(degrees / kDegrees / 2.0f); }

}  // namespace

void bulletControl::initBullet(BattleContext* _gc, const std::string& _tag, int _type, engine::Vec2 _targetPos,
                               float _moveSpeed, float _lifeTime, float _tick, call _touchCall, engine::Node* caster,
                               engine::Node* _target) {
    engine::Node& self = node();
    gc = _gc;
    self.tag = _tag;
    type = _type;
    startPos = self.position().xy();
    targetPos = _targetPos;
    angle = std::atan2(targetPos.y - startPos.y, targetPos.x - startPos.x);

    if (type == bulletType::timedFlight || type == bulletType::bouncing || type == bulletType::beam) {
        // For a node that starts unrotated, a target straight above gives 90 - 90 = 0, and one
        // level on the right gives -90.
        self.setLocalRotation(quaternionZ(self.rotation()) + angle * kDegrees - 90.0f);
    } else if (type == bulletType::straight) {
        float q = quaternionZ(self.rotation());
        bool right = targetPos.x > startPos.x;
        self.setLocalRotation(right ? q - 90.0f : q + 90.0f);
        PlayerObj* unit = caster ? caster->getComponent<PlayerObj>() : nullptr;
        if (unit && unit->mods.bulletSkyRatio > 0) {
            // The roll is drawn only for a positive ratio, so other shots leave the world's random
            // sequence untouched. With a ratio of 30, rolls below 30 succeed.
            int roll = world().random().range(0, 100);
            if (static_cast<float>(roll) < unit->mods.bulletSkyRatio) {
                bs = true;
                float q2 = quaternionZ(self.rotation());
                self.setLocalRotation(right ? q2 - 45.0f : q2 + 45.0f);
                float base = std::atan2(targetPos.y - startPos.y, targetPos.x - startPos.x);
                // The signs differ so that both sides climb: a level target on the right gives 45
                // degrees, one on the left 180 - 45 = 135.
                angle = right ? base + kPi / 4 : base - kPi / 4;
            }
        }
    }

    moveSpeed = _moveSpeed;
    // Must be set before the timed flight's speed, which divides by it: 12 units with a lifetime
    // of 2 gives speed 6. There the passed speed only matters as zero or not.
    lifeTime = _lifeTime;
    // A timed flight without a lifetime has no arrival time to fly to: it stays where it is.
    if (type == bulletType::timedFlight)
        moveSpeed = _moveSpeed == 0 || lifeTime <= 0 ? 0 : engine::distance(startPos, targetPos) / lifeTime;
    if (type == bulletType::beam) {
        float d = engine::distance(targetPos, self.position().xy());
        // The scale follows the distance to the target: 6 units away gives 2 across and 6 along.
        self.setLocalScale({d / 3, d, 0});
    }
    tick = _tick;
    touchCall = std::move(_touchCall);
    target = _target;
    tickTime = 0;  // a timer fires on the first frame
}

void bulletControl::orbit(float dt) {
    engine::Node& self = node();
    engine::Node* followed = target.get();
    // Once the followed node is gone, the last known centre stays in use.
    if (followed) targetPos = followed->position().xy();
    engine::Vec2 p = self.position().xy();
    engine::Vec2 out = p - targetPos;
    float len = out.length();
    // Exactly on the centre there is no direction to normalise, so the positive x axis is taken.
    // The result is put back at radius 1 every frame, which lets the projectile keep up with a
    // moving centre.
    engine::Vec2 unit = len > 0 ? out * (1.0f / len) : engine::Vec2{1, 0};
    engine::Vec2 onCircle = targetPos + unit;
    // Rotate about z through the centre, turning the projectile with it.
    float step = moveSpeed * dt / kDegrees;
    // For an orbit moveSpeed is in degrees per second: 180 over 0.5 seconds is a quarter turn.
    float c = std::cos(step), s = std::sin(step);
    engine::Vec2 r = onCircle - targetPos;
    engine::Vec2 turned{r.x * c - r.y * s, r.x * s + r.y * c};
    float z = self.position().z;
    self.setPosition({targetPos.x + turned.x, targetPos.y + turned.y, z});
    self.setLocalRotation(self.localRotation() + moveSpeed * dt);
}

void bulletControl::update() {
    engine::World& w = world();
    engine::Node& self = node();
    const float dt = w.time.deltaTime;
    switch (type) {
        case bulletType::straight:
        case bulletType::bouncing: {
            engine::Vec3 p = self.position();
            // These shots move on both axes at double speed; the others keep their height.
            if (bs) {
                p.x += 2 * moveSpeed * dt * std::cos(angle);
                p.y += 2 * moveSpeed * dt * std::sin(angle);
            } else {
                p.x += moveSpeed * dt * std::cos(angle);
            }
            p.z = 0;
            self.setPosition(p);
            if (type == bulletType::bouncing) {
                engine::Vec2 s = w.worldToScreen(p);
                // The edges turn a shot only after it has been on screen once, so one launched
                // from outside can fly in.
                if (!haveShow) {
                    if (s.x > 0 && s.x < w.screenWidth && s.y > 0 && s.y < w.screenHeight) haveShow = true;
                } else {
                    if (s.x > w.screenWidth || s.x < 0) angle = kPi - angle;
                    if (s.y > w.screenHeight || s.y < 0) angle = -angle;
                }
            }
            break;
        }
        case bulletType::orbit:
        case bulletType::orbitNoContact:
            orbit(dt);
            break;
        case bulletType::timedFlight: {
            engine::Vec3 p = self.position();
            p.x += moveSpeed * std::cos(angle) * dt;
            p.y += moveSpeed * std::sin(angle) * dt;
            p.z = 0;
            self.setPosition(p);
            break;
        }
        case bulletType::attached: {
            engine::Node* followed = target.get();
            PlayerObj* unit = followed ? followed->getComponent<PlayerObj>() : nullptr;
            if (followed) self.setPosition(followed->position());
            // A dead unit ends the projectile as surely as a missing node. The return skips the
            // tick and lifetime, so touchCall does not run for it in this frame.
            if (!followed || (unit && unit->fight._currentState == PlayerState::death)) {
                w.destroy(&self);
                return;
            }
            break;
        }
        default: break;
    }
    if (tick > 0) {
        tickTime -= dt;
        if (tickTime < 0) {
            if (touchCall) touchCall(&self, 0, false);
            // The overshoot is dropped and at most one tick fires per frame: with tick 0.5 and
            // frames of 0.2 seconds, later ticks come every third frame, 0.6 seconds apart.
            tickTime = tick;
        }
    }
    // A lifetime that starts at 0 or below never runs out here.
    if (lifeTime > 0) {
        lifeTime -= dt;
        if (lifeTime <= 0) {
            // Arrival is reported before the node is marked for destruction, so the callback can
            // still read its position.
            if (type == bulletType::timedFlight && touchCall) touchCall(&self, 0, false);
            w.destroy(&self);
        }
    }
}

void bulletControl::onTriggerEnter(engine::Collider& other) {
    if (type == bulletType::timedFlight || type == bulletType::attached ||
        type == bulletType::orbitNoContact || !touchCall)
        return;
    engine::Node& unit = other.node();
    const std::string& mine = node().tag;
    // Kinds 0 and 1 are hits across the sides, 2 and 3 contacts within one side, which the
    // callback can tell apart. Other tag pairs stay at -1 and are ignored.
    int kind = -1;
    if (unit.tag == "enemy" && mine == "selfBullet") kind = 0;
    else if (unit.tag == "self" && mine == "enemyBullet") kind = 1;
    else if (unit.tag == "enemy" && mine == "enemyBullet") kind = 2;
    else if (unit.tag == "self" && mine == "selfBullet") kind = 3;
    if (kind >= 0) touchCall(&unit, kind, true);
}

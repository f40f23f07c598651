#pragma once
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Node;
}
class BattleContext;

// A projectile: moves by its type, reports contacts with units through the hit callback, may call
// the callback on a timer, and removes itself when its lifetime is over.
class bulletControl : public engine::Component {
public:
    // (unit object, hit kind, touch): touch is false for timer calls and the end of a timed flight.
    using call = std::function<void(engine::Node*, int, bool)>;

    const char* typeName() const override { return "bulletControl"; }
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    void initBullet(BattleContext* _gc, const std::string& _tag, int _type, engine::Vec2 _targetPos, float _moveSpeed,
                    float _lifeTime, float _tick, call _touchCall, engine::Node* caster, engine::Node* _target);

    int type = 0;
    float moveSpeed = 0;
    float lifeTime = 0;
    call touchCall;
    engine::Vec2 startPos;
    engine::Vec2 targetPos;
    float angle = 0;  // radians
    engine::Weak<BattleContext> gc;
    float startDis = 0;
    float tick = 0;
    float tickTime = 0;
    engine::Weak<engine::Node> target;
    bool bs = false;
    float disNow = 0;
    bool haveShow = false;

private:
    void orbit(float dt);
};

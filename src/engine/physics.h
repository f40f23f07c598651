#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// A trigger shape in world units on the node's position (plus offset, times the node's scale).
class Collider : public Component {
public:
    enum class Shape { Circle, Box } shape = Shape::Circle;
    float radius = 0.5f;
    Vec2 size{1, 1};
    Vec2 offset{};
    bool isTrigger = true;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Collider"; }
    bool overlaps(const Collider& other) const;
};

// Each fixed step: colliders that begin to overlap get onTriggerEnter once, on both sides, in the
// order the colliders were created. A pair that separates may enter again later.
class Triggers {
public:
    void add(Collider& c);
    void step();
    size_t colliderCount() const { return colliders_.size(); }

    // A collider's shape in world units, as overlaps() measures it.
    struct WorldShape {
        bool circle;
        Vec2 c;
        float r;
        Vec2 half;
    };

private:
    // The colliders that take part in this step, with their shapes measured once for all pairs.
    struct Live {
        Collider* collider;
        WorldShape shape;
        uint64_t key;
    };
    std::vector<Weak<Collider>> colliders_;
    std::vector<Live> live_;
    // Kept between steps so that a step with contacts does not allocate (nothing re-enters step()).
    std::vector<std::pair<Collider*, Collider*>> entering_;
    std::vector<Component*> hearers_;
    std::vector<std::pair<uint64_t, uint64_t>> touching_;  // sorted (lower key, higher key)
    std::vector<std::pair<uint64_t, uint64_t>> next_;
};

}  // namespace engine

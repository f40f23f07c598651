/*
 * Finds the pairs of colliders that overlap in a step and tells both sides of each pair that has
 * just begun to touch. A step measures the usable colliders, tests them pair by pair, and looks
 * each overlapping pair up in the sorted list of the step before. The new list replaces the old
 * one before the first callback runs, and the callbacks come after all the testing.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/dispatch.h"
#include "engine/node.h"

namespace engine {

namespace {
using WorldShape = Triggers::WorldShape;
// The offset keeps the sign of the scale, so a mirrored node mirrors it, while extents use
// absolute values. With scale (2, -3), radius 0.5 becomes 1.5 and a 1 by 1 box gets half extents
// (1, 1.5). Rotation is not read: boxes stay aligned to the axes.
WorldShape worldShape(const Collider& col) {
    Vec3 p = col.node().position();
    Vec3 s = col.node().lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    Vec2 centre{p.x + col.offset.x * s.x, p.y + col.offset.y * s.y};
    if (col.shape == Collider::Shape::Circle) return {true, centre, col.radius * std::max(sx, sy), {}};
    return {false, centre, 0, {col.size.x * sx / 2, col.size.y * sy / 2}};
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.circle && b.circle) {
        float dx = a.c.x - b.c.x, dy = a.c.y - b.c.y, r = a.r + b.r;
        return dx * dx + dy * dy <= r * r;
    }
    if (!a.circle && !b.circle)
        return std::fabs(a.c.x - b.c.x) <= a.half.x + b.half.x && std::fabs(a.c.y - b.c.y) <= a.half.y + b.half.y;
    const WorldShape& circ = a.circle ? a : b;
    const WorldShape& box = a.circle ? b : a;
    // Clamping the circle's centre gives the nearest point of the box, or the centre itself when
    // inside (distance 0).
    float nx = std::clamp(circ.c.x, box.c.x - box.half.x, box.c.x + box.half.x);
    float ny = std::clamp(circ.c.y, box.c.y - box.half.y, box.c.y + box.half.y);
    float dx = circ.c.x - nx, dy = circ.c.y - ny;
    return dx * dx + dy * dy <= circ.r * circ.r;
}
}  // namespace

bool Collider::overlaps(const Collider& other) const { return shapesOverlap(worldShape(*this), worldShape(other)); }

void Triggers::add(Collider& c) { colliders_.push_back(Weak<Collider>(&c)); }

void Triggers::step() {
    std::erase_if(colliders_, [](const Weak<Collider>& w) { return !w; });
    auto key = [](const Collider& c) {
        // The generation keeps a new collider in a reused slot from passing for the old one.
        return (static_cast<uint64_t>(c.objectIndex()) << 32) | c.objectGeneration();
    };
    next_.clear();
    entering_.clear();
    // Nothing moves between here and the callbacks below, so each shape is measured once; the
    // pairs are visited in the same order as over the whole list.
    live_.clear();
    for (auto& w : colliders_) {
        Collider* a = w.get();
        // A collider skipped here forms no pairs, so if it returns while still overlapping, it
        // enters again.
        if (!a || a->destroyPending() || !a->enabled || !a->node().activeInHierarchy()) continue;
        live_.push_back({a, worldShape(*a), key(*a)});
    }
    for (size_t i = 0; i < live_.size(); ++i) {
        const Live& la = live_[i];
        Collider* a = la.collider;
        for (size_t j = i + 1; j < live_.size(); ++j) {
            const Live& lb = live_[j];
            Collider* b = lb.collider;
            if (&a->node() == &b->node() || !(a->isTrigger || b->isTrigger) || !shapesOverlap(la.shape, lb.shape))
                continue;
            auto ka = la.key, kb = lb.key;
            // Lower key first, so a pair looks the same whatever its list order.
            std::pair<uint64_t, uint64_t> p = ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
            next_.push_back(p);
            if (!std::binary_search(touching_.begin(), touching_.end(), p)) entering_.emplace_back(a, b);
        }
    }
    // The binary search of the next step needs this order.
    std::sort(next_.begin(), next_.end());
    touching_.swap(next_);
    // Handles, so a contact callback that destroys the other side is safe.
    for (auto& [pa, pb] : entering_) {
        Weak<Collider> wa(pa), wb(pb);
        auto notify = [this](Weak<Collider>& self, Weak<Collider>& other) {
            Collider* s = self.get();
            Collider* o = other.get();
            if (!s || !o || s->destroyPending() || o->destroyPending()) return;
            // Every component on the node hears the contact, like a physics message.
            std::vector<Component*>& comps = hearers_;
            comps.clear();
            // Copied first, since a callback may change the node's component list.
            for (auto& c : s->node().components()) comps.push_back(c.get());
            for (Component* c : comps) {
                if (!other || c->destroyPending()) continue;
                guarded(c->typeName(), [&] { c->onTriggerEnter(*other.get()); });
            }
        };
        notify(wa, wb);
        notify(wb, wa);
    }
}

}  // namespace engine

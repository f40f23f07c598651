/*
 * Tests colliders for overlap in world space and reports pairs that have just begun to touch. Each
 * step drops dead handles, compares every usable pair, and checks the hits against the sorted
 * pairs of the previous step. Callbacks run only after the scan is over and the new contact set is
 * in place, so a handler may add colliders without disturbing the loops.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/dispatch.h"
#include "engine/node.h"

namespace engine {

namespace {
struct WorldShape {
    bool circle;
    Vec2 c;
    float r;
    Vec2 half;
};
// Node rotation is not applied, so boxes stay axis-aligned. The offset keeps the sign of the scale
// and flips with a mirrored node, while sizes use its absolute value: radius 0.5 at scale (2, -3)
// becomes 1.5, from the larger axis.
WorldShape worldShape(const Collider& col) {
    Vec3 p = col.node().position();
    Vec3 s = col.node().lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    Vec2 centre{p.x + col.offset.x * s.x, p.y + col.offset.y * s.y};
    if (col.shape == Collider::Shape::Circle) return {true, centre, col.radius * std::max(sx, sy), {}};
    return {false, centre, 0, {col.size.x * sx / 2, col.size.y * sy / 2}};
}
}  // namespace

bool Collider::overlaps(const Collider& other) const {
    WorldShape a = worldShape(*this), b = worldShape(other);
    if (a.circle && b.circle) {
        float dx = a.c.x - b.c.x, dy = a.c.y - b.c.y, r = a.r + b.r;
        // Comparing squares avoids a root; shapes that just touch count as overlapping.
        return dx * dx + dy * dy <= r * r;
    }
    if (!a.circle && !b.circle)
        return std::fabs(a.c.x - b.c.x) <= a.half.x + b.half.x && std::fabs(a.c.y - b.c.y) <= a.half.y + b.half.y;
    const WorldShape& circ = a.circle ? a : b;
    const WorldShape& box = a.circle ? b : a;
    // Clamping the circle's centre to the box gives the nearest point of the box. A centre inside
    // is its own nearest point, at distance 0.
    float nx = std::clamp(circ.c.x, box.c.x - box.half.x, box.c.x + box.half.x);
    float ny = std::clamp(circ.c.y, box.c.y - box.half.y, box.c.y + box.half.y);
    float dx = circ.c.x - nx, dy = circ.c.y - ny;
    return dx * dx + dy * dy <= circ.r * circ.r;
}

void Triggers::add(Collider& c) { colliders_.push_back(Weak<Collider>(&c)); }

void Triggers::step() {
    std::erase_if(colliders_, [](const Weak<Collider>& w) { return !w; });
    auto key = [](const Collider& c) {
        // The generation is part of the key, so a new collider in a reused slot is not mistaken
        // for the old one.
        return (static_cast<uint64_t>(c.objectIndex()) << 32) | c.objectGeneration();
    };
    next_.clear();
    std::vector<std::pair<Collider*, Collider*>> entering;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* a = colliders_[i].get();
        // A skipped collider's pairs drop out of the contact set, so one re-enabled while still
        // overlapping enters again.
        if (!a || a->destroyPending() || !a->enabled || !a->node().activeInHierarchy()) continue;
        for (size_t j = i + 1; j < colliders_.size(); ++j) {
            Collider* b = colliders_[j].get();
            if (!b || b->destroyPending() || !b->enabled || !b->node().activeInHierarchy()) continue;
            if (&a->node() == &b->node() || !(a->isTrigger || b->isTrigger) || !a->overlaps(*b)) continue;
            auto ka = key(*a), kb = key(*b);
            std::pair<uint64_t, uint64_t> p = ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
            next_.push_back(p);
            // The search relies on the sort done at the end of the previous step.
            if (!std::binary_search(touching_.begin(), touching_.end(), p)) entering.emplace_back(a, b);
        }
    }
    std::sort(next_.begin(), next_.end());
    touching_.swap(next_);
    // Handles, so a contact callback that destroys the other side is safe.
    for (auto& [pa, pb] : entering) {
        Weak<Collider> wa(pa), wb(pb);
        auto notify = [](Weak<Collider>& self, Weak<Collider>& other) {
            Collider* s = self.get();
            Collider* o = other.get();
            if (!s || !o || s->destroyPending() || o->destroyPending()) return;
            // Every component on the node hears the contact, like a physics message.
            std::vector<Component*> comps;
            // A handler may add components to the node, which could reallocate its list, so the
            // loop walks a copy.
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

/*
 * Keeps the node tree: ownership, sibling order, lookup by path, active state and transforms. A
 * parent owns its children, which hold a plain pointer back. Active state, rectangle size and
 * positions are worked out on demand, asking the parent first where its values are needed, and
 * then cached. Setters clear those caches down the subtree, wake the components that watch the
 * layout, and tell the world when the effective active state flips.
 */
#include "engine/node.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <numbers>

#include "engine/world.h"

namespace engine {

World& Component::world() const { return node_->world(); }

Node::Node(World& world, std::string n) : name(std::move(n)), world_(&world) { world.nodeCreated(*this); }

Node::~Node() {
    // Children go first; the world has already run onDestroy on the whole subtree.
    children_.clear();
    // Each component leaves its registry while it still exists; clear() below destroys them.
    for (auto& c : components_)
        if (c->registry()) c->registry()->remove(*c);
    components_.clear();
    if (registry()) registry()->remove(*this);
}

// Goes down one name at a time and gives null at the first missing one. Empty parts are skipped,
// so "/a//b" finds the same node as "a/b" and an empty path gives this node. Among siblings of the
// same name the first wins.
Node* Node::find(std::string_view path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase; erasing a filled slot would destroy this node.
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_->wakeLayouts();
    parent_ = nullptr;
    movedInTree();
    return self;
}

void Node::setParent(Node* newParent, bool keepWorld) {
    if (!newParent) newParent = &world_->root();
    if (newParent == parent_ || newParent == this || newParent->isDescendantOf(*this)) return;
    // The world pose and active state are read now, because detach cuts the link to the old
    // ancestors.
    Vec3 wp = position();
    Vec3 ws = lossyScale();
    float wr = rotation();
    const bool was = activeInHierarchy();
    auto self = detach();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    newParent->wakeLayouts();
    movedInTree();
    if (activeInHierarchy() != was) world_->activityChanged(*this);
    if (keepWorld) {
        Vec3 ps = newParent->lossyScale();
        // A world scale of 6 under a parent scaled by 2 becomes a local 3. Where the parent's
        // scale is 0 the world value is kept undivided.
        setLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
        setLocalRotation(wr - newParent->rotation());
        setPosition(wp);
    }
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    // The index counts after the removal, so it is the final place: in a, b, c, d, moving a to 2
    // gives b, c, a, d.
    sib.insert(sib.begin() + index, std::move(self));
    parent_->wakeLayouts();
}

bool Node::isDescendantOf(const Node& other) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

namespace {
// Bit equality: a write of the same value leaves the caches alone (and -0 is not 0 here).
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool sameBits(Vec3 a, Vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
}  // namespace

bool Node::activeInHierarchy() const {
    if (!activeValid_) {
        activeCached_ = active_ && (!parent_ || parent_->activeInHierarchy());
        activeValid_ = true;
    }
    return activeCached_;
}

void Node::setActive(bool active) {
    if (active == active_) return;
    const bool was = activeInHierarchy();
    active_ = active;
    invalidateActive();
    if (parent_) parent_->wakeLayouts();
    // Under an inactive parent the flag changes but the effective state stays false, so the world
    // is not told.
    if (activeInHierarchy() != was) world_->activityChanged(*this);
}

void Node::invalidateActive() {
    // Stopping here is enough: a descendant can hold a valid answer below an uncleared-looking gap
    // only at or under a node switched off itself, and that answer is false whatever its ancestors
    // do.
    if (!activeValid_) return;
    activeValid_ = false;
    for (auto& ch : children_) ch->invalidateActive();
}

void Node::invalidateTransform() {
    // A valid node has valid ancestors, since ensureTransform fills the parent first, so below an
    // invalid node there is nothing left to clear.
    if (!transformValid_) return;
    transformValid_ = worldValid_ = false;
    wakeLayouts();
    for (auto& ch : children_) ch->invalidateTransform();
}

void Node::wakeLayouts() const {
    for (Component* c : layoutWatchers_) c->setProcessing(true);
}

void Node::changedForLayout() const {
    wakeLayouts();
    if (parent_) parent_->wakeLayouts();
}

void Node::movedInTree() {
    invalidateActive();
    invalidateTransform();
}

void Node::ensureTransform() const {
    if (transformValid_) return;
    if (parent_) parent_->ensureTransform();
    if (rect_) {
        Vec2 parentSize = parent_ ? parent_->rectSize() : Vec2{};
        // With a parent 200 wide, anchors 0.25 and 0.75 and a sizeDelta of -20, the width is 200 *
        // 0.5 - 20 = 80. Equal anchors leave sizeDelta alone.
        rectSizeCached_ = {parentSize.x * (rect_->anchorMax.x - rect_->anchorMin.x) + rect_->sizeDelta.x,
                           parentSize.y * (rect_->anchorMax.y - rect_->anchorMin.y) + rect_->sizeDelta.y};
        Vec2 ref = anchorReference();
        localPositionCached_ = {ref.x + rect_->anchoredPosition.x, ref.y + rect_->anchoredPosition.y, localPosition_.z};
    } else {
        rectSizeCached_ = {};
        localPositionCached_ = localPosition_;
    }
    const Vec3 lp = localPositionCached_;
    // x - (+0) and x / 1 are exact, so such a node gives a point back bit for bit.
    identityCached_ = std::bit_cast<uint32_t>(lp.x) == 0 && std::bit_cast<uint32_t>(lp.y) == 0 &&
                      std::bit_cast<uint32_t>(lp.z) == 0 && localRotation_ == 0 && localScale_.x == 1 &&
                      localScale_.y == 1 && localScale_.z == 1;
    identityChainCached_ = identityCached_ && (!parent_ || parent_->identityChainCached_);
    transformValid_ = true;
}

RectData& Node::rect() {
    if (!rect_) {
        // Becoming an interface node keeps the current local position.
        Vec3 lp = localPosition_;
        rect_ = std::make_unique<RectData>();
        setLocalPosition(lp);
    }
    // The caches are cleared before the caller writes through the reference. Call rect() again for
    // later changes: a kept reference would alter the data without clearing what has been
    // recomputed since.
    invalidateTransform();
    changedForLayout();
    return *rect_;
}

Vec2 Node::rectSize() const {
    if (!rect_) return {};
    ensureTransform();
    return rectSizeCached_;
}

Vec2 Node::anchorReference() const {
    // The parent's rectangle in its local space runs from -pivot × size to (1 - pivot) × size.
    if (!parent_ || !parent_->rect_) return {};
    Vec2 ps = parent_->rectSize();
    Vec2 pp = parent_->rect_->pivot;
    // The pivot picks a point between the anchors: 0.5 between 0 and 1 gives 0.5, which for a
    // parent 200 wide with pivot 0 is a reference of 100.
    Vec2 a{lerp(rect_->anchorMin.x, rect_->anchorMax.x, rect_->pivot.x),
           lerp(rect_->anchorMin.y, rect_->anchorMax.y, rect_->pivot.y)};
    return {(a.x - pp.x) * ps.x, (a.y - pp.y) * ps.y};
}

Vec3 Node::localPosition() const {
    if (!rect_) return localPosition_;
    ensureTransform();
    return localPositionCached_;
}

void Node::setLocalPosition(Vec3 p) {
    bool same = sameBits(localPosition_, p);
    localPosition_ = p;
    if (rect_) {
        Vec2 ref = anchorReference();
        Vec2 a{p.x - ref.x, p.y - ref.y};
        // An equal localPosition_ is not enough for an interface node, as its anchoredPosition may
        // have been changed through rect() or its parent resized.
        same = same && sameBits(rect_->anchoredPosition.x, a.x) && sameBits(rect_->anchoredPosition.y, a.y);
        rect_->anchoredPosition = a;
    }
    if (!same) {
        invalidateTransform();
        changedForLayout();
    }
}

void Node::setLocalScale(Vec3 s) {
    if (sameBits(localScale_, s)) return;
    localScale_ = s;
    invalidateTransform();
}

void Node::setLocalRotation(float degrees) {
    if (sameBits(localRotation_, degrees)) return;
    localRotation_ = degrees;
    invalidateTransform();
}

namespace {
inline Vec3 rotateZ(Vec3 v, float degrees) {
    // Skips the trigonometry and returns the point bit for bit, which the exact paths rely on.
    if (degrees == 0) return v;
    float r = degrees * static_cast<float>(std::numbers::pi / 180.0);
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_) s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

// Angles are summed without wrapping, so 270 under 180 gives 450.
float Node::rotation() const {
    float r = localRotation_;
    for (const Node* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

Vec3 Node::localToWorld(Vec3 p) const {
    for (const Node* n = this; n; n = n->parent_) {
        p = {p.x * n->localScale_.x, p.y * n->localScale_.y, p.z * n->localScale_.z};
        // Scale, then turn, then move, one level at a time. localPosition() is used rather than
        // the field because an interface node's place comes from its anchors.
        p = rotateZ(p, n->localRotation_) + n->localPosition();
    }
    return p;
}

Vec3 Node::worldToLocal(Vec3 p) const {
    // Most ancestors (the root, the scene, the unit groups' parents) neither move, turn nor scale
    // and are passed by: the point comes back bit for bit from them.
    if (!transformValid_) ensureTransform();
    if (identityChainCached_) return p;
    if (parent_ && !parent_->identityChainCached_) p = parent_->worldToLocal(p);
    if (identityCached_) return p;
    // Undoes localToWorld in reverse: move back, turn back, then divide by the scale. An axis
    // scaled to 0 cannot be undone and gives 0.
    p = rotateZ(p - localPositionCached_, -localRotation_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
            localScale_.z != 0 ? p.z / localScale_.z : 0};
}

Vec3 Node::position() const {
    if (!worldValid_) {
        // Keeps worldValid_ from being set while transformValid_ is false; invalidateTransform
        // would stop early and leave a stale world position.
        ensureTransform();
        Vec3 lp = localPosition();
        worldPositionCached_ = parent_ ? parent_->localToWorld(lp) : lp;
        worldValid_ = true;
    }
    return worldPositionCached_;
}

void Node::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->worldToLocal(p) : p); }

Component& Node::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The component is linked and stored before the world hears of it. The returned reference
    // outlives growth of the vector, which moves only the pointers.
    ref.node_ = this;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    world_->componentAttached(ref);
    return ref;
}

}  // namespace engine

#include "engine/world.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/clock.h"
#include "engine/dispatch.h"
#include "engine/ui.h"

namespace engine {

namespace {
// The worlds alive on this thread, oldest first (they may end in any order).
thread_local std::vector<World*> threadWorlds;
}  // namespace

World::World(std::filesystem::path assetsRoot, uint64_t randomSeed)
    : resources_(std::move(assetsRoot)),
      templates_(resources_),
      input_(*this),
      random_(randomSeed),
      cosmetic_(randomSeed ^ 0x9e3779b97f4a7c15ULL),
      audio_(std::make_unique<RecordingAudio>()),
      clock_(std::make_unique<SystemClock>()) {
    root_ = std::make_unique<Node>(*this, "root");
    threadWorlds.push_back(this);
}

World::~World() {
    // Run onDestroy for everything still alive, then free the tree.
    for (auto& ch : root_->children()) destroy(ch.get());
    flushDestroyed();
    root_.reset();
    threadWorlds.erase(std::remove(threadWorlds.begin(), threadWorlds.end(), this), threadWorlds.end());
}

void World::setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

World* World::current() {
    return threadWorlds.empty() ? nullptr : threadWorlds.back();
}

void World::nodeCreated(Node& n) { registry_.add(n); }

Node& World::createNode(std::string name, Node* parent) {
    if (!parent) parent = root_.get();
    auto owned = std::make_unique<Node>(*this, std::move(name));
    Node& ref = *owned;
    ref.parent_ = parent;
    parent->children_.push_back(std::move(owned));
    parent->wakeLayouts();
    return ref;
}

void Component::setProcessing(bool on) {
    if (node_) node_->world().setProcessing(*this, on);
}

void World::setProcessing(Component& c, bool on) {
    if (c.processing_ == on) return;
    c.processing_ = on;
    // Off: the update pass skips it and drops it from the list at its end. On: back at its place
    // by creation order; a place the running pass has already gone by waits for the next frame,
    // as it would have when it never left.
    // Under an inactive node it waits: the node's activation lists it.
    if (!on || c.listed_ || !c.wantsUpdate() || !c.registry() || !c.node().activeInHierarchy()) return;
    list(c);
}

namespace {
auto nameOf(const Component& c) {
    return [&c] { return c.typeName(); };
}
auto bySequence = [](const auto& l, uint64_t s) { return l.sequence < s; };
}  // namespace

void World::list(Component& c) {
    auto at = std::lower_bound(behaviours_.begin(), behaviours_.end(), c.sequence_, bySequence);
    const auto index = static_cast<size_t>(at - behaviours_.begin());
    behaviours_.insert(at, Listed{Weak<Component>(&c), c.sequence_});
    if (inUpdatePass_ && index <= updating_) ++updating_;
    c.listed_ = true;
}

void World::unlist(Component& c) {
    auto at = std::lower_bound(behaviours_.begin(), behaviours_.end(), c.sequence_, bySequence);
    // Still joining (made this frame): the join looks at the activity itself.
    if (at == behaviours_.end() || at->sequence != c.sequence_) return;
    const auto index = static_cast<size_t>(at - behaviours_.begin());
    behaviours_.erase(at);
    // The pass goes on with the behaviour that took this place (unsigned wrap-around included).
    if (inUpdatePass_ && index <= updating_) --updating_;
    c.listed_ = false;
}

void World::activityChanged(Node& n) {
    // Only nodes whose own flag is on turn with n; below one that is off nothing changed.
    const bool on = n.activeInHierarchy();
    std::vector<Weak<Component>> shown;  // the few that ask to hear it (empty: no allocation)
    std::vector<Node*>& stack = activityStack_;
    stack.assign(1, &n);
    while (!stack.empty()) {
        Node* m = stack.back();
        stack.pop_back();
        for (auto& c : m->components_) {
            if (on && c->wantsActivation() && c->awoken_ && !c->destroyPending()) shown.emplace_back(c.get());
            if (!c->wantsUpdate() || !c->registry()) continue;
            if (on && !c->listed_ && c->processing_)
                list(*c);
            else if (!on && c->listed_)
                unlist(*c);
        }
        for (auto& ch : m->children_)
            if (ch->active_) stack.push_back(ch.get());
    }
    // After the walk: a hook may turn nodes on or off itself.
    for (auto& w : shown) {
        Component* c = w.get();
        if (c && !c->destroyPending() && c->node().activeInHierarchy()) guardedNamed(nameOf(*c), [&] { c->onActivated(); });
    }
}

void World::componentAttached(Component& c) {
    registry_.add(c);
    c.sequence_ = ++nextSequence_;
    // Added to a node on its way out: it goes with the node and never runs.
    if (c.node().destroyPending()) c.destroyPending_ = true;
    if (c.wantsUpdate()) {
        joining_.push_back(Weak<Component>(&c));
        c.listed_ = true;
    }
    if (auto* col = dynamic_cast<Collider*>(&c)) triggers_.add(*col);
    if (deferAwake == 0) awakeComponent(c);
}

void World::awakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    guardedNamed(nameOf(c), [&] { c.awake(); });
}

void World::destroy(Node* node) {
    if (!node || node->destroyPending() || node == root_.get()) return;
    // Mark the whole subtree so nothing in it runs again this frame (a kept stack: no allocation).
    std::vector<Node*>& stack = destroyStack_;
    stack.assign(1, node);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroyPending_ = true;
        for (auto& c : n->components_) c->destroyPending_ = true;
        for (auto& ch : n->children_) stack.push_back(ch.get());
    }
    destroyNodes_.push_back(Weak<Node>(node));
    // A layout group leaves a child on its way out at once.
    if (node->parent_) node->parent_->wakeLayouts();
}

void World::destroy(Component* component) {
    if (!component || component->destroyPending()) return;
    component->destroyPending_ = true;
    destroyComponents_.push_back(Weak<Component>(component));
}

void World::releaseComponent(Component& c) {
    // A component that never woke (a half-built template) has nothing to tear down.
    if (c.awoken_) guardedNamed(nameOf(c), [&] { c.onDestroy(); });
    tweens_.kill(&c);
    registry_.remove(c);
}

void World::destroyNow(Node& n) {
    // Children first, then this node's components, then the node itself. Indexes, not iterators:
    // an onDestroy may add children or components here, and those go too.
    n.destroyPending_ = true;
    for (size_t i = 0; i < n.children_.size(); ++i) destroyNow(*n.children_[i]);
    for (size_t i = 0; i < n.components_.size(); ++i) {
        Component& c = *n.components_[i];
        c.destroyPending_ = true;
        if (c.registry()) releaseComponent(c);
    }
    tweens_.kill(&n);
    registry_.remove(n);
}

void World::flushDestroyed() {
    // onDestroy may destroy more; keep going until nothing is left.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& w : comps) {
            Component* c = w.get();
            if (!c) continue;
            releaseComponent(*c);
            Node& owner = *c->node_;
            std::erase_if(owner.components_, [&](auto& p) { return p.get() == c; });
            ++owner.componentsVersion_;
        }
        auto nodes = std::move(destroyNodes_);
        destroyNodes_.clear();
        for (auto& w : nodes) {
            Node* n = w.get();
            if (!n) continue;
            destroyNow(*n);
            n->detach();  // frees the subtree
        }
    }
}

void World::destroyImmediately(Node* node) {
    if (!node || node == root_.get() || !node->parent_) return;
    destroyNow(*node);
    node->detach();
}

void World::after(Object* owner, float seconds, std::function<void()> fn) {
    scheduler_.add(owner, time.time + seconds, false, time.frameCount, std::move(fn));
}

void World::afterUnscaled(Object* owner, float seconds, std::function<void()> fn) {
    scheduler_.add(owner, time.unscaledTime + seconds, true, time.frameCount, std::move(fn));
}

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

Vec2 World::worldToScreen(Vec3 p) const {
    float ppu = screenHeight / (2 * camera.orthographicSize);
    return {(p.x - camera.position.x) * ppu + screenWidth / 2, (p.y - camera.position.y) * ppu + screenHeight / 2};
}

Vec3 World::screenToWorld(Vec2 p) const {
    float ppu = screenHeight / (2 * camera.orthographicSize);
    return {(p.x - screenWidth / 2) / ppu + camera.position.x, (p.y - screenHeight / 2) / ppu + camera.position.y, 0};
}

void World::runFixedSteps() {
    fixedAccumulator_ += static_cast<double>(time.deltaTime);
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    while (fixedAccumulator_ + 1e-9 >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        for (size_t i = 0; i < fixedBehaviours_.size(); ++i) {
            Component* c = fixedBehaviours_[i].get();
            if (!c || c->destroyPending() || !c->enabled || !c->started_ || !c->node().activeInHierarchy()) continue;
            guardedNamed(nameOf(*c), [&] { c->fixedUpdate(); });
        }
        triggers_.step();
    }
}

void World::runUpdates() {
    // Behaviours made during the previous frame join now; those made during this pass join after it.
    for (auto& w : joining_) {
        Component* c = w.get();
        if (!c) continue;
        if (c->wantsFixedUpdate()) fixedBehaviours_.push_back(w);
        // Sequences grow with creation, so the newcomers go at the end.
        if (c->processing_ && c->node().activeInHierarchy())
            behaviours_.push_back(Listed{w, c->sequence_});
        else
            c->listed_ = false;
    }
    joining_.clear();
    bool dropped = false;
    inUpdatePass_ = true;
    visits_ = {behaviours_.size(), 0};
    for (updating_ = 0; updating_ < behaviours_.size(); ++updating_) {
        Component* c = behaviours_[updating_].component.get();
        if (!c || !c->processing_) {
            dropped = true;
            continue;
        }
        // Behaviours under inactive nodes are off the list (the nodes report their activity).
        if (c->destroyPending() || !c->enabled || !c->awoken_) continue;
        ++visits_.updated;
        if (!c->started_) {
            c->started_ = true;
            guardedNamed(nameOf(*c), [&] { c->start(); });
            if (c->destroyPending()) continue;
        }
        guardedNamed(nameOf(*c), [&] { c->update(); });
    }
    inUpdatePass_ = false;
    if (dropped)
        std::erase_if(behaviours_, [](const Listed& l) {
            Component* c = l.component.get();
            if (c && !c->processing_) c->listed_ = false;
            return !c || !c->processing_;
        });
    std::erase_if(fixedBehaviours_, [](const Weak<Component>& w) { return !w; });
}

void World::step(float dt) {
    ++time.frameCount;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += dt;

    // 1. Completions posted by worker threads (network answers).
    {
        std::lock_guard lock(postedMutex_);
        running_.swap(posted_);
    }
    for (auto& fn : running_) guarded("posted completion", fn);
    running_.clear();
    // 2. Pointer input queued by the front end.
    input_.dispatch();
    // 3. Physics: fixed steps from the accumulator, trigger contacts after each.
    runFixedSteps();
    // 4. Per-frame behaviour steps, in creation order.
    runUpdates();
    // 5. Timed waits that fell due.
    scheduler_.runDue(time.time, time.unscaledTime, time.frameCount);
    // 6. Tweens, after the behaviours so their values are this frame's last word.
    tweens_.update(time.deltaTime, time.unscaledDeltaTime);
    // 7. Destruction last: anything above may still have referred to an object destroyed this frame.
    flushDestroyed();
}

}  // namespace engine

/*
 * Queues raw pointer events and, on dispatch, turns them into hover, press, drag and click calls
 * on nodes. Each event is hit-tested against the canvases to find the topmost node, then offered
 * to that node and its ancestors until a handler accepts it. The press state carries over between
 * events: a down event sets it, moves may turn it into a drag, and the up event ends it.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/dispatch.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace engine {

void Input::pointerMove(Vec2 p) { queue_.push_back({Raw::Move, p, 0}); }
void Input::pointerDown(Vec2 p, int button) { queue_.push_back({Raw::Down, p, button}); }
void Input::pointerUp(Vec2 p, int button) { queue_.push_back({Raw::Up, p, button}); }

namespace {

bool takesInput(const Node& n) {
    for (auto& c : n.components()) {
        if (c->destroyPending() || !c->enabled) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get()); img && img->raycastTarget) return true;
        if (auto* lab = dynamic_cast<const Label*>(c.get()); lab && lab->raycastTarget) return true;
    }
    return false;
}

// Reads rectData() unchecked, so callers test isRect() first. The pivot places the box around the
// position: width 100 at scale 2 with pivot 0.5 and x 300 spans 200 to 400. The absolute scale
// keeps a mirrored node's size positive.
bool contains(const Node& n, Vec2 p) {
    Vec2 size = n.rectSize();
    Vec3 s = n.lossyScale();
    Vec3 pos = n.position();
    const RectData* r = n.rectData();
    float w = size.x * std::abs(s.x), h = size.y * std::abs(s.y);
    float left = pos.x - r->pivot.x * w, bottom = pos.y - r->pivot.y * h;
    return p.x >= left && p.x <= left + w && p.y >= bottom && p.y <= bottom + h;
}

// Topmost first: later siblings draw over earlier ones and children over their parent.
Node* hitTest(Node& n, Vec2 p, bool groupBlocks) {
    if (!n.activeSelf() || n.destroyPending()) return nullptr;
    // Once switched off, the flag stays off for the whole subtree; a nested group cannot switch it
    // back on.
    if (auto* g = n.getComponent<CanvasGroup>(); g && !g->blocksInput) groupBlocks = false;
    // A scroll view's content is only there inside its viewport.
    const Node* viewport = nullptr;
    if (auto* scroll = n.getComponent<ScrollView>(); scroll && scroll->enabled)
        if (const Node* content = n.find(scroll->contentPath)) viewport = content->parent();
    for (size_t i = n.childCount(); i-- > 0;) {
        Node* child = n.child(i);
        // Outside the viewport its whole subtree is skipped, but its siblings are still tested.
        if (child == viewport && !(child->isRect() && contains(*child, p))) continue;
        if (Node* hit = hitTest(*child, p, groupBlocks)) return hit;
    }
    if (groupBlocks && n.isRect() && takesInput(n) && contains(n, p)) return &n;
    return nullptr;
}

// Stops at the first canvas on each branch: a nested canvas is hit-tested as part of the outer
// one, and its own sortingOrder has no effect here.
void collectCanvases(Node& n, std::vector<std::pair<int, Node*>>& out) {
    if (!n.activeSelf()) return;
    if (auto* c = n.getComponent<Canvas>()) {
        out.emplace_back(c->sortingOrder, &n);
        return;
    }
    for (auto& ch : n.children()) collectCanvases(*ch, out);
}

// Returns the node where a handler accepted the event, or null when none did or a node on the way
// up is being destroyed.
template <class F>
Node* bubble(Node* from, PointerEvent& e, F call) {
    for (Node* n = from; n; n = n->parent()) {
        if (n->destroyPending()) return nullptr;
        // Collected before any call, so a handler that adds components does not disturb the loop
        // over them.
        std::vector<std::pair<Component*, PointerHandler*>> handlers;
        for (auto& c : n->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled && !c->destroyPending())
                handlers.emplace_back(c.get(), h);
        bool handled = false;
        e.target = n;
        for (const auto& entry : handlers) {
            // An earlier handler of this event may have destroyed this one (or its node).
            if (entry.first->destroyPending()) continue;
            // A named pointer, not a structured binding: clang 14 cannot capture those in a lambda.
            PointerHandler* h = entry.second;
            // The call stands left of the ||, so every handler on the node runs even after one has
            // accepted. One that throws leaves handled as it was.
            guarded("pointer event", [&] { handled = call(*h, e) || handled; });
        }
        if (handled) return n;
    }
    return nullptr;
}

}  // namespace

Node* Input::raycast(Vec2 p) const {
    std::vector<std::pair<int, Node*>> canvases;
    collectCanvases(world_.root(), canvases);
    // Stable, so canvases of equal order keep their tree order and the backward walk below tries
    // the later one first.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = canvases.size(); i-- > 0;)
        if (Node* hit = hitTest(*canvases[i].second, p, true)) return hit;
    return nullptr;
}

void Input::dispatch() {
    // Taken out first, so events queued by a handler wait for the next dispatch instead of growing
    // the list being walked.
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& r : events) {
        switch (r.kind) {
            case Raw::Move: handleMove(r.p); break;
            case Raw::Down: handleDown(r.p, r.button); break;
            case Raw::Up: handleUp(r.p, r.button); break;
        }
    }
}

void Input::handleMove(Vec2 p) {
    // Built before position_ is overwritten, since the delta needs the old position.
    PointerEvent e{p, pressPosition_, p - position_, heldButton_, nullptr};
    position_ = p;
    Node* over = raycast(p);
    if (over != hovered_.get()) {
        if (Node* old = hovered_.get()) bubble(old, e, [](PointerHandler& h, PointerEvent& ev) { return h.onPointerExit(ev); });
        hovered_ = over;
        if (over) bubble(over, e, [](PointerHandler& h, PointerEvent& ev) { return h.onPointerEnter(ev); });
    }
    if (!held_) return;
    // Measured from the press point, not the last move, so slow small steps still add up to a
    // drag. If no handler accepts onBeginDrag, dragNode_ is null and no drag calls follow, yet
    // dragging_ still rules out a click.
    if (!dragging_ && distance(p, pressPosition_) >= dragThreshold) {
        dragging_ = true;
        if (Node* pressed = pressed_.get())
            dragNode_ = bubble(pressed, e, [](PointerHandler& h, PointerEvent& ev) { return h.onBeginDrag(ev); });
    }
    if (dragging_)
        if (Node* d = dragNode_.get()) bubble(d, e, [](PointerHandler& h, PointerEvent& ev) { return h.onDrag(ev); });
}

void Input::handleDown(Vec2 p, int button) {
    // Brings hover and position_ up to date before the press is recorded.
    if (p != position_) handleMove(p);
    held_ = true;
    dragging_ = false;
    heldButton_ = button;
    pressPosition_ = p;
    dragNode_ = nullptr;
    PointerEvent e{p, p, {}, button, nullptr};
    Node* hit = raycast(p);
    pressed_ = hit;
    if (hit) bubble(hit, e, [](PointerHandler& h, PointerEvent& ev) { return h.onPointerDown(ev); });
}

void Input::handleUp(Vec2 p, int button) {
    // Runs while held_ is still set, so a release far from the press can itself begin the drag and
    // is then not taken for a click.
    if (p != position_) handleMove(p);
    if (!held_) return;
    held_ = false;
    PointerEvent e{p, pressPosition_, {}, button, nullptr};
    Node* pressed = pressed_.get();
    // Goes to the node that was pressed, even if the pointer has since left it.
    if (pressed) bubble(pressed, e, [](PointerHandler& h, PointerEvent& ev) { return h.onPointerUp(ev); });
    if (dragging_) {
        if (Node* d = dragNode_.get()) bubble(d, e, [](PointerHandler& h, PointerEvent& ev) { return h.onEndDrag(ev); });
    } else if (pressed && !pressed->destroyPending()) {
        // A click is a press and release on the same node without a drag.
        Node* over = raycast(p);
        // The raycast comes after onPointerUp, so a node that its handlers deactivated gets no
        // click.
        if (over == pressed) bubble(pressed, e, [](PointerHandler& h, PointerEvent& ev) { return h.onPointerClick(ev); });
    }
    dragging_ = false;
    pressed_ = nullptr;
    dragNode_ = nullptr;
}

}  // namespace engine

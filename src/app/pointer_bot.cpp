/*
 * Turns pointer gestures on nodes into queued screen-space events and replays them through the
 * world's input. click() and drag() only append steps to the script; tick() sends at most one step
 * per call, so a click takes two ticks. The static queries read the node tree and a raycast
 * without touching the script, so a caller can test a target before queuing a gesture.
 */
#include "app/pointer_bot.h"

#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace {

engine::Vec2 centreOf(const engine::Node& n) {
    return engine::screenRect(n).centre();
}

}  // namespace

void PointerBot::click(const engine::Node& node) {
    // The position is fixed at queue time: a node that moves before the steps are played is not
    // followed.
    const engine::Vec2 at = centreOf(node);
    script_.push_back({Step::down, at});
    script_.push_back({Step::up, at});
}

void PointerBot::drag(const engine::Node& from, const engine::Node& to, int moves) {
    const engine::Vec2 a = centreOf(from), b = centreOf(to);
    script_.push_back({Step::down, a});
    for (int i = 1; i <= moves; ++i) {
        // Starts at 1 and ends on the target: with moves = 4, t is 0.25, 0.5, 0.75, 1, so the last
        // move lands on b before the release there. With moves = 0 the loop is skipped, which also
        // avoids dividing by zero.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        script_.push_back({Step::move, a + (b - a) * t});
    }
    script_.push_back({Step::up, b});
}

void PointerBot::tick(engine::World& world) {
    if (script_.empty()) return;
    // Copied, not referenced, because pop_front destroys the element.
    const Step s = script_.front();
    script_.pop_front();
    switch (s.kind) {
        case Step::down:
            world.input().pointerDown(s.at);
            break;
        case Step::move:
            world.input().pointerMove(s.at);
            break;
        case Step::up:
            world.input().pointerUp(s.at);
            break;
    }
}

const engine::Node* PointerBot::pressable(engine::World& world, const engine::Node* n) {
    if (!n) return nullptr;
    auto* b = n->getComponent<engine::Button>();
    if (!b || !b->interactable || !reachable(world, *n)) return nullptr;
    return n;
}

std::string PointerBot::labelText(const engine::Node* n) {
    auto* l = n ? n->getComponent<engine::Label>() : nullptr;
    return l ? l->text : "";
}

bool PointerBot::reachable(engine::World& world, const engine::Node& node) {
    if (!node.activeInHierarchy()) return false;
    const engine::Node* hit = world.input().raycast(centreOf(node));
    // The raycast may return a descendant, such as a label inside a button, so climb from the hit;
    // meeting the node on the way up counts as reaching it.
    for (const engine::Node* n = hit; n; n = n->parent())
        if (n == &node) return true;
    return false;
}

std::string PointerBot::pathOf(const engine::Node& node) {
    std::string path = node.name;
    // Stops before the ancestor that has no parent, so the root's own name is left out.
    for (const engine::Node* n = node.parent(); n && n->parent(); n = n->parent()) path = n->name + "/" + path;
    return path;
}

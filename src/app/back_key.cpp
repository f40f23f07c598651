#include "app/back_key.h"

#include <string_view>

#include "app/pointer_bot.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace {

// The home screen's talent tree and achievement panels name theirs "exitImage" and "exitButton".
bool wayOut(std::string_view name) {
    return name == "close" || name == "closeButton" || name == "closeRoadMap" || name == "exitImage" ||
           name == "exitButton";
}

bool pressable(engine::World& world, const engine::Node* n) {
    if (!n || n->destroyPending()) return false;
    const auto* b = n->getComponent<engine::Button>();
    return b && b->enabled && b->interactable && PointerBot::reachable(world, *n);
}

// The last way out in drawing order that a press would reach: the one on top.
void findWayOut(engine::World& world, engine::Node& n, engine::Node*& found) {
    if (!n.activeSelf() || n.destroyPending()) return;
    if (wayOut(n.name) && pressable(world, &n)) found = &n;
    for (auto& c : n.children()) findWayOut(world, *c, found);
}

bool click(engine::World& world, engine::Node& n) {
    world.input().click(engine::screenRect(n).centre());
    return true;
}

}  // namespace

bool backOnEsc(engine::World& world) {
    engine::Node* out = nullptr;
    findWayOut(world, world.root(), out);
    if (out) return click(world, *out);
    engine::Node* canvas = world.find("mainGame/Canvas");
    if (!canvas) return false;
    engine::Node* pause = canvas->find("pauseNode");
    engine::Node* target = pause && pause->activeSelf() ? pause->find("continue") : canvas->find("pauseButton");
    return pressable(world, target) && click(world, *target);
}

#include "app/autoplay_policy.h"

#include "app/pointer_bot.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/main_game.h"

namespace {

const engine::Node* activeButton(engine::World& world, const engine::Node* n) {
    if (!n) return nullptr;
    auto* b = n->getComponent<engine::Button>();
    if (!b || !b->interactable || !PointerBot::reachable(world, *n)) return nullptr;
    return n;
}

}  // namespace

BotAction AutoplayPolicy::decide(engine::World& world, mainGame& mg) {
    engine::Node* canvas = mg.canvas.get();
    if (!canvas) return {BotAction::stop, nullptr, nullptr, "the run screen is gone"};

    // A curse offer stays over everything until it is taken (a revive question may wait beneath
    // it): taken as offered, never re-drawn.
    if (const engine::Node* curse = activeButton(world, canvas->find("getEvilEnergy")))
        return {BotAction::click, curse, nullptr, "curse offer: accept"};
    // A question dialog: the revive offer is taken ("yes"); any other is answered with its first choice.
    if (engine::Node* ask = canvas->find("askNode"); ask && ask->activeInHierarchy()) {
        if (const engine::Node* yes = activeButton(world, ask->find("yes")))
            return {BotAction::click, yes, nullptr, "dialog: yes"};
        return {};
    }
    if (const engine::Node* next = activeButton(world, mg.nextButtonNode.get()))
        return {BotAction::click, next, nullptr, "next button"};
    if (mg.inBattle) {
        idleFrames = 0;
        return {};
    }
    // Nothing to press: a transition is running, or a panel the policy does not know is open.
    if (++idleFrames < 60 * 20) return {};
    std::string open;
    for (auto& c : canvas->children())
        if (c->activeSelf() && !c->destroyPending()) open += (open.empty() ? "" : ", ") + c->name;
    return {BotAction::stop, nullptr, nullptr, "no action for the screen (open: " + open + ")"};
}

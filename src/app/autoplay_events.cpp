/*
 * Turns an open event question into at most one click: answers 0 to 2 are checked in order, and
 * the first that can be paid and has a button the pointer reaches is pressed.
 */
#include "app/autoplay_events.h"

#include <string>

#include "app/pointer_bot.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "rooms/random_room.h"

std::optional<BotAction> eventAction(engine::World& world, engine::Node& canvas) {
    engine::Node* panel = canvas.find("roomNode/randomRoom");
    if (!panel || !panel->activeInHierarchy() || panel->destroyPending()) return std::nullopt;
    auto* room = panel->getComponent<randomRoom>();
    if (!room || room->answered()) return std::nullopt;
    for (int j = 0; j < 3; ++j) {
        if (!room->canPay(j)) continue;
        const engine::Node* button = room->choiceButton[static_cast<size_t>(j)].get();
        auto* b = button ? button->getComponent<engine::Button>() : nullptr;
        if (b && b->interactable && button->activeInHierarchy() && PointerBot::reachable(world, *button))
            return BotAction{BotAction::click, button, nullptr, "event: answer " + std::to_string(j)};
    }
    // No answer can be pressed now, so the caller goes on to its later cases.
    return std::nullopt;
}

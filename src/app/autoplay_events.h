#pragma once
// The bot's case for the event room: the first answer that can be taken now, pressed once; with
// none, the room's next button (shown for that case) leads on.
#include <optional>

#include "app/autoplay_policy.h"

// What to press in an open event whose question waits, or nothing.
std::optional<BotAction> eventAction(engine::World& world, engine::Node& canvas);

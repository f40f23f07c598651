#pragma once
// The bot's cases for the prize wheel and the slot machine. At the wheel it stakes one item of
// the kind asked (the bag's cheapest piece of equipment, the first potion or blessing), spins and
// takes what the wheel gives; at the slot machine it spins once when it can pay (a health price
// only while every standing hero has more than half its health) and takes the prize.
#include <optional>

#include "app/autoplay_policy.h"

// What to press in an open wheel or slot machine (a wait while it turns), or nothing when neither
// asks for anything (the next button then leaves the room).
std::optional<BotAction> wheelsAction(engine::World& world, mainGame& mg, engine::Node& canvas, AutoplayPolicy::WheelsMemory& memory);

#pragma once
// The bot's case for the bank: holding 10 coins or more it deposits as the dealing opens (half its
// coins), never borrows and never buys the insurance; otherwise it leaves the bank as it found it.
#include <optional>

#include "app/autoplay_policy.h"

// What to press in an open bank, or nothing when the bank asks for nothing (or is not open).
std::optional<BotAction> bankAction(engine::World& world, mainGame& mg, engine::Node& canvas);

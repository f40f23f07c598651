#pragma once
// The bot's cases for the hero panels and the start wheel: it spins the start wheel while free
// spins are left, and rolls a profession once for the first hero, in an equipment shop, when the
// hero has none and the talent points reach; it takes what the roll gives.
#include <optional>

#include "app/autoplay_policy.h"

// What to press for an open roll, detail panel or start wheel (a wait while one turns), or
// nothing when none of them asks for anything.
std::optional<BotAction> panelsAction(engine::World& world, mainGame& mg, engine::Node& canvas);

#pragma once
// The bot's judgement of what it owns: how much a piece of equipment is worth on a hero, which
// drag improves the party (a merge, a better piece, a sale of what nobody can use), which shelf
// item to buy, which heal gift, potion and road-map room to take. It reads what the screen shows
// (the heroes' slots, the bag, the shelves, the potion bar, the map's room types) and answers
// presses and drags; it never calls a rule.
#include <optional>
#include <set>

#include "app/autoplay_policy.h"

namespace engine {
class Node;
class World;
}  // namespace engine
class mainGame;

namespace autoplayItems {

// The next equipment drag: merge copies, wear a better piece, sell one nobody can use. A drag in
// `tried` (the same items on both ends) is not made again in the room.
std::optional<BotAction> equipmentAction(engine::World& world, mainGame& mg, engine::Node& canvas,
                                         std::set<AutoplayPolicy::MoveKey>& tried);

// What equipment `id` (level 0, as a shelf sells it) adds to the party: the best gain of wearing
// it or of merging it into a copy; 0 when it adds nothing.
float purchaseValue(const mainGame& mg, int id);

// The heal room's gift worth taking now (the one that heals most, a talent point when nobody is
// hurt), or nullptr while the room is not open.
const engine::Node* healGift(engine::World& world, mainGame& mg, engine::Node& canvas);

// The road map's room to enter: among those that can be entered, the one a careful player takes
// (a heal room when hurt, shops, treasure; an elite only when the party is healthy).
const engine::Node* chooseRoom(engine::World& world, const mainGame& mg, const engine::Node& map);

// A potion worth drinking now, in battle or between rooms; a drink in `tried` (the same slot and
// potion in this room) is not pressed again, so a potion the rules refuse is not pressed for ever.
std::optional<BotAction> potionAction(engine::World& world, mainGame& mg, engine::Node& canvas,
                                      std::set<AutoplayPolicy::MoveKey>& tried);

}  // namespace autoplayItems

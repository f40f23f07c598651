/*
 * Makes PlayerObj available to templates by name; the factory ignores the JSON it is handed.
 */
#include "battle/battle_types.h"

#include "battle/player_obj.h"
#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"

void registerBattleTypes(engine::Templates& t) {
    t.registerType("PlayerObj", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<PlayerObj>(); }, {});
}

/*
 * Maps the type names used in templates to the code that builds each behaviour. Each entry adds
 * its component to the given node and returns it, so this call only fills the type table;
 * components appear when a template is instantiated. Two entries also copy a field from the
 * template's JSON.
 */
#include "services/game_types.h"

#include "battle/player_obj.h"
#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "items/solider.h"
#include "run/hero_drag.h"
#include "run/main_game.h"
#include "services/local_label.h"
#include "services/tools.h"

void registerGameTypes(engine::Templates& t) {
    t.registerType("Tools", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<Tools>(); });
    t.registerType("localLabel", [](engine::Node& n, const engine::Json& d) -> engine::Component& {
        auto& c = n.addComponent<localLabel>();
        // A template without "key" gets an empty key.
        c.key = d.value("key", std::string());
        return c;
    });
    t.registerType("PlayerObj", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<PlayerObj>(); }, {});
    // Summoned allies are heroes on the field (their unit resources carry the class).
    t.registerType("solider", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<solider>(); }, {});
    t.registerType("mainGame", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<mainGame>(); });
    t.registerType("heroDragHandle", [](engine::Node& n, const engine::Json& d) -> engine::Component& {
        auto& c = n.addComponent<heroDragHandle>();
        // A template without "panel" gets panel 0.
        c.panel = d.value("panel", 0);
        return c;
    });
}

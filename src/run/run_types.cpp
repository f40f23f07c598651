/*
 * Maps type names in template data to factories that attach the matching component to the node
 * being built.
 */
#include "run/run_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "run/hero_drag.h"
#include "run/main_game.h"

void registerRunTypes(engine::Templates& t) {
    t.registerType("mainGame", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<mainGame>(); });
    t.registerType("heroDragHandle", [](engine::Node& n, const engine::Json& d) -> engine::Component& {
        auto& c = n.addComponent<heroDragHandle>();
        // A missing panel means 0; a string there throws, which checkTemplates turns into a
        // problem line.
        c.panel = d.value("panel", 0);
        return c;
    });
}

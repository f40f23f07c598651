/*
 * Ties the type names used in the home templates to factories that add the matching component to a
 * node; neither factory reads the JSON it is handed.
 */
#include "home/home_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "home/system_control.h"
#include "home/talent_tree.h"

void registerHomeTypes(engine::Templates& t) {
    t.registerType(
        "systemControl",
        [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<systemControl>(); },
        {});
    t.registerType(
        "talentTree",
        [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<talentTree>(); }, {});
}

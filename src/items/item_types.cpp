#include "items/item_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "items/solider.h"

void registerItemTypes(engine::Templates& t) {
    // Summoned allies are heroes on the field (their unit resources carry the class).
    t.registerType("solider", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<solider>(); }, {});
}

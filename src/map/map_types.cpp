/*
 * Ties type names used in templates to factories that add the matching component to a node and
 * return it. The map and its levels also read layout numbers from the template's JSON, while
 * rooms, the dispatcher and the cave take none. Registration has to happen before a template
 * naming these types is instantiated.
 */
#include "map/map_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "map/cave.h"
#include "map/road_map.h"
#include "map/room_dispatch.h"

void registerMapTypes(engine::Templates& t) {
    t.registerType("roadMap", [](engine::Node& n, const engine::Json& d) -> engine::Component& {
        auto& c = n.addComponent<roadMap>();
        const engine::TemplateFields f(d, "roadMap of " + n.name);
        // The component's own value is passed as the fallback, so a template needs to list only
        // the numbers it changes. The node's name goes into the field reader's label.
        c.maxLevel = f.get("maxLevel", c.maxLevel);
        c.maxCount = f.get("maxCount", c.maxCount);
        c.iSeed = f.get("iSeed", c.iSeed);
        c.paddingX = f.get("paddingX", c.paddingX);
        c.paddingY = f.get("paddingY", c.paddingY);
        return c;
    }, {"maxLevel", "maxCount", "iSeed", "paddingX", "paddingY"});
    t.registerType("roomLevel", [](engine::Node& n, const engine::Json& d) -> engine::Component& {
        auto& c = n.addComponent<roomLevel>();
        const engine::TemplateFields f(d, "roomLevel of " + n.name);
        c.oneCellWidth = f.get("oneCellWidth", c.oneCellWidth);
        c.oneCellHeight = f.get("oneCellHeight", c.oneCellHeight);
        c.padding = f.get("padding", c.padding);
        return c;
    }, {"oneCellWidth", "oneCellHeight", "padding"});
    t.registerType("roomNode", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<roomNode>(); }, {});
    t.registerType("roomDispatch", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<roomDispatch>(); }, {});
    t.registerType("cave", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<cave>(); }, {});
}

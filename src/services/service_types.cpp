/*
 * Registers the factories for two behaviours; each adds its component to the node, and localLabel
 * also takes its key from the template's JSON.
 */
#include "services/service_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "services/local_label.h"
#include "services/tools.h"

void registerServiceTypes(engine::Templates& t) {
    t.registerType("Tools", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<Tools>(); });
    t.registerType("localLabel", [](engine::Node& n, const engine::Json& d) -> engine::Component& {
        auto& c = n.addComponent<localLabel>();
        c.key = d.value("key", std::string());
        return c;
    });
}

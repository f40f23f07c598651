#include "ui/ui_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "ui/button_event.h"
#include "ui/equip_icon_input.h"
#include "ui/hero_tips.h"
#include "ui/profession_roll.h"
#include "ui/tooltips.h"
#include "ui/potion_bar.h"

void registerUiTypes(engine::Templates& t) {
    // The owners bind the callbacks in code (initButton, initEffect): the templates carry no data.
    t.registerType("buttonEvent", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<buttonEvent>(); }, {});
    // The item tooltip fills itself from initTips.
    t.registerType("tips", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<tips>(); }, {});
    // The potion bar finds the run controller above it when it wakes.
    t.registerType("potionEffect", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<potionEffect>(); }, {});
    t.registerType("breathEffect", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<breathEffect>(); }, {});
    t.registerType("equipIconInput", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<equipIconInput>(); }, {});
    // The hero detail and odds panels, and the profession roll they open.
    t.registerType("heroTipsPanels", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<heroTipsPanels>(); }, {});
    t.registerType("randomProfession", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<randomProfession>(); }, {});
}

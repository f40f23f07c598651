#include "ui/ui_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "ui/battle_stats.h"
#include "ui/button_event.h"
#include "ui/equip_icon_input.h"
#include "ui/item_views.h"
#include "ui/item_widgets.h"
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
    // The place an equipment icon shows is set when the view draws it.
    t.registerType("equipIcon", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<equipIcon>(); }, {});
    // Keeps the curse offer over whatever opens after it.
    t.registerType("keepOnTop", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<keepOnTop>(); }, {});
    // The run screen's item views register themselves on the run controller of their node.
    t.registerType("itemViews", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<runItemViews>(); }, {});
    t.registerType("equipIconInput", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<equipIconInput>(); }, {});
    // The hero detail and odds panels, and the profession roll they open.
    t.registerType("heroTipsPanels", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<heroTipsPanels>(); }, {});
    // The battle statistics panel finds the run controller above it when it wakes.
    t.registerType("battleDataPanel", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<battleDataPanel>(); }, {});
    t.registerType("randomProfession", [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<randomProfession>(); }, {});
}

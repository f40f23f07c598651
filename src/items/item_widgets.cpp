/*
 * Wires item icons to their touch and drag callbacks, builds the canvas's item bar the first time
 * a part of it is asked for, and keeps a chosen node drawn last among its siblings.
 */
#include "items/item_widgets.h"

#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "items/item_context.h"
#include "services/tools.h"

void bindItemIcon(engine::Node& icon, float longCheckTime, call touchcall, call longTouchCall, call longTouchEndCall,
                  call beginDragCall, call onDragCall, call endDragCall, bool battleChangeLongTouch) {
    itemIconInput* input = widgetOf<itemIconInput>(icon);
    // An icon without the input component stops here with its name, rather than staying on screen
    // without reacting.
    if (!input) throw DataFault("item icon \"" + icon.name + "\" has no buttonEvent");
    input->initButton(longCheckTime, std::move(touchcall), std::move(longTouchCall), std::move(longTouchEndCall),
                      std::move(beginDragCall), std::move(onDragCall), std::move(endDragCall), battleChangeLongTouch);
}

engine::Node* itemBarPart(ItemContext& m, const char* part) {
    engine::Node* canvas = m.battle().canvas.get();
    if (!canvas) return nullptr;
    engine::Node* bar = canvas->find("itemBar");
    if (!bar) {
        Tools& t = Tools::current();
        // Built only when the canvas has no bar yet. The click listener is added in this same
        // branch, so repeated calls don't stack listeners and one click opens the list once.
        bar = &t.setAObject(*t.loadTemplate("itemBar"), *canvas, 0, 0);
        bar->rect().anchoredPosition = {0, 0};
        m.blessIconParent = bar->find("blessIconParent");
        m.evilEnergyButton = bar->find("evilEnergyButton");
        m.evilEnergyListNode = bar->find("evilEnergyList");
        // Held weakly because the button keeps the listener and may outlive the context.
        engine::Weak<ItemContext> self(&m);
        if (engine::Node* b = m.evilEnergyButton.get())
            if (auto* button = b->getComponent<engine::Button>())
                button->onClick.addListener([self] {
                    if (auto* mg = static_cast<ItemContext*>(self.get())) {
                        Tools::current().playAudio("click");
                        mg->openEvilEnergyList();
                    }
                });
    }
    return bar->find(part);
}

// The order is changed only when another sibling has come last.
void keepOnTop::update() {
    engine::Node* parent = node().parent();
    if (parent && parent->childCount() > 0 && parent->child(parent->childCount() - 1) != &node()) node().setAsLastSibling();
}

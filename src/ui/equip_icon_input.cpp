#include "ui/equip_icon_input.h"

#include "engine/node.h"
#include "items/equipment_inventory.h"
#include "items/item_context.h"
#include "ui/button_event.h"

namespace {

// Runs an inventory action for the icon, when the icon still knows its run.
template <class F>
call forIcon(engine::Weak<equipIcon> icon, F action) {
    return [icon, action](engine::PointerEvent* e) {
        equipIcon* i = icon.get();
        ItemContext* m = i ? i->mg.get() : nullptr;
        if (m) action(*m, *i, e);
    };
}

}  // namespace

void equipIconInput::awake() {
    engine::Node& n = node();
    auto* place = n.getComponent<equipIcon>();
    if (!place) place = &n.addComponent<equipIcon>();
    auto* input = n.getComponent<buttonEvent>();
    if (!input) input = &n.addComponent<buttonEvent>();
    engine::Weak<equipIcon> icon(place);
    // A tap does nothing; a press of 0.3 s shows the item's tooltip until the release.
    input->initButton(
        0.3f, nullptr,
        forIcon(icon, [](ItemContext& m, equipIcon& i, engine::PointerEvent*) { m.equipIconLongTouch(i); }),
        forIcon(icon,
                [](ItemContext& m, equipIcon& i, engine::PointerEvent*) { m.equipIconLongTouchEnd(i); }),
        forIcon(icon,
                [](ItemContext& m, equipIcon& i, engine::PointerEvent*) {
                    m.equipIconLongTouchEnd(i);
                    m.equipIconBeginDrag(i);
                }),
        forIcon(icon,
                [](ItemContext& m, equipIcon& i, engine::PointerEvent* e) {
                    if (e) m.equipIconDrag(i, e->position);
                }),
        forIcon(icon, [](ItemContext& m, equipIcon& i, engine::PointerEvent*) { m.equipIconEndDrag(i); }),
        false);
    if (engine::Node* up = n.find("up")) up_ = up->getComponent<breathEffect>();
}

void equipIconInput::update() {
    // The rules only show and hide the marker; it pulses from each time it is shown.
    breathEffect* pulse = up_.get();
    if (!pulse) return;
    const bool shown = pulse->node().activeSelf();
    if (shown && !pulsing_) pulse->initEffect();
    pulsing_ = shown;
}

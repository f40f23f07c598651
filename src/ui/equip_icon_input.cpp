/*
 * Carries an equipment icon's long press and drag to the inventory. At awake the node gets an
 * equipIcon, which says which place it stands for, and a buttonEvent whose callbacks look up that
 * place and its ItemContext each time they run. A drag begins only if the inventory allows it,
 * follows the pointer, and ends by handing the inventory both the source place and the place found
 * by equipDropPlace. The dragging flag links these steps: while it is false, moves and the end of
 * a drag do nothing.
 */
#include "ui/equip_icon_input.h"

#include <string>

#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/equipment_inventory.h"
#include "items/item_context.h"
#include "items/prize_wheel.h"
#include "items/solider.h"
#include "ui/button_event.h"
#include "ui/item_views.h"

namespace {

// The rectangle is given by its centre, and its edges count as inside: a centre of 100 and a width
// of 40 take x from 80 to 120. The z of the point is ignored.
bool contains(engine::Vec2 centre, engine::Vec2 size, engine::Vec3 p) {
    return p.x >= centre.x - size.x / 2 && p.x <= centre.x + size.x / 2 && p.y >= centre.y - size.y / 2 &&
           p.y <= centre.y + size.y / 2;
}

// A panel without a hero reads as locked.
bool slotLocked(const ItemContext& m, int hero, int slot) {
    const solider* h = m.heroAt(static_cast<size_t>(hero));
    // A first number of −2 marks a locked slot.
    return !h || h->equips.at(static_cast<size_t>(slot))[0] == -2;
}

void longTouch(ItemContext& m, equipIcon& icon) {
    const ItemPair item = m.inventory().equipAt(icon.soliderIndex, icon.equipIndex);
    // A negative first number means the place holds no piece, so there is nothing to show.
    if (item[0] >= 0) m.itemView().showItemTips(item[0], "equip", item[1], &icon.node());
}

// Also the start of a drag: the tooltip never follows a dragged icon.
void longTouchEnd(ItemContext& m, equipIcon& /*icon*/) { m.itemView().hideItemTips(); }

void beginDrag(ItemContext& m, equipIcon& icon) {
    // Cleared before the check, so a refused drag leaves the icon where it is and the later drag
    // calls pass it by.
    icon.dragging = false;
    if (!m.inventory().equipDraggable(icon.soliderIndex, icon.equipIndex)) return;
    const ItemPair item = m.inventory().equipAt(icon.soliderIndex, icon.equipIndex);
    icon.dragging = true;
    // Drawn over every panel while it follows the pointer.
    if (engine::Node* top = m.battle().canvas.get()) {
        icon.node().setParent(top, true);
        icon.node().setAsLastSibling();
    }
    // The sell area appears with the price of this piece when a drag starts, and endDrag hides it
    // again.
    if (engine::Node* sell = m.itemView().equipSellArea()) {
        sell->setActive(true);
        if (engine::Node* text = sell->find("coinText"))
            if (auto* label = text->getComponent<engine::Label>())
                label->text = std::to_string(m.inventory().equipSellPrice(item[0]));
    }
}

void drag(equipIcon& icon, engine::Vec2 pointer) {
    if (!icon.dragging) return;
    icon.node().setPosition({pointer.x, pointer.y, 0});
}

void endDrag(ItemContext& m, equipIcon& icon, ItemPair target) {
    if (!icon.dragging) return;
    icon.dragging = false;
    if (engine::Node* sell = m.itemView().equipSellArea()) sell->setActive(false);
    // The inventory is told of the end of each started drag, also with {−2, 0} when the icon was
    // dropped on no known place.
    m.inventory().endEquipDrag(icon.soliderIndex, icon.equipIndex, target);
}

}  // namespace

ItemPair equipDropPlace(const ItemContext& m, engine::Node& icon) {
    const engine::World& w = m.world();
    // The heroes' slots are laid out for 16:9 and stretched with a wider screen.
    const float sc = (w.screenWidth / 1280.0f) / (w.screenHeight / 720.0f);
    // The icon's own position is tested, a single point, so overlapping a place with the icon's
    // edge is not enough.
    const engine::Vec3 at = icon.position();
    ItemPair target{-2, 0};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 4; ++i) {
            engine::Node* a = equipPlaceAnchor(m, k, i);
            if (!a) continue;
            const engine::Vec3 c = a->position();
            // Only the hero slots take the stretch factor. A 1600×720 screen gives 1.25, so a slot
            // 80 wide accepts drops over 100; at 1280×720 the factor is 1.
            if (!contains({c.x, c.y}, a->rectSize() * sc, at)) continue;
            // A locked slot leaves the target as it was. The break ends the search of this hero's
            // slots only; the next heroes are still tested.
            if (!slotLocked(m, k, i)) target = {k, i};
            break;
        }
    for (int j = 0; j < 6; ++j) {
        engine::Node* a = equipPlaceAnchor(m, -1, j);
        if (!a) continue;
        const engine::Vec3 c = a->position();
        if (contains({c.x, c.y}, a->rectSize(), at)) {
            target = {-1, j};
            break;
        }
    }
    const runItemViews* views = itemViewsOf(m);
    if (engine::Node* sell = views ? views->sellNode.get() : nullptr) {
        const engine::Vec2 c = engine::screenRect(*sell).centre();
        if (contains(c, sell->rectSize(), at)) target = {-3, 0};
    }
    // Tested last, so the wheel's drop area wins over a slot, bag place or sell area under it.
    if (const prizeWheelPrice* wheel = m.prizeWheel.get(); wheel && wheel->wheelDropArea(icon))
        target = {-4, 0};
    return target;
}

namespace {

// Runs an inventory action for the icon, when the icon still knows its run.
template <class F>
call forIcon(engine::Weak<equipIcon> icon, F action) {
    // The run is looked up at each event, not when the callback is made, so mg may be set after
    // awake.
    return [icon, action](engine::PointerEvent* e) {
        equipIcon* i = icon.get();
        ItemContext* m = i ? i->mg.get() : nullptr;
        if (m) action(*m, *i, e);
    };
}

}  // namespace

// Components already on the node are reused. The equipIcon has to exist before the callbacks are
// made, because they keep a weak reference to it.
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
        forIcon(icon, [](ItemContext& m, equipIcon& i, engine::PointerEvent*) { longTouch(m, i); }),
        forIcon(icon,
                [](ItemContext& m, equipIcon& i, engine::PointerEvent*) { longTouchEnd(m, i); }),
        forIcon(icon,
                [](ItemContext& m, equipIcon& i, engine::PointerEvent*) {
                    longTouchEnd(m, i);
                    beginDrag(m, i);
                }),
        forIcon(icon,
                [](ItemContext&, equipIcon& i, engine::PointerEvent* e) {
                    // The position comes from the event, so a call without one moves nothing.
                    if (e) drag(i, e->position);
                }),
        forIcon(icon,
                [](ItemContext& m, equipIcon& i, engine::PointerEvent*) {
                    // Only a drag the rules let start has a place to land on.
                    const ItemPair place = i.dragging ? equipDropPlace(m, i.node()) : ItemPair{-2, 0};
                    // The place is worked out before this call because endDrag clears the dragging
                    // flag it depends on.
                    endDrag(m, i, place);
                }),
        false);
}

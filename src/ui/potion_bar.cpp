/*
 * Binds three potion slots to pointer gestures and turns each gesture into a call on the run:
 * drink, show or hide a tooltip, discard, or pay the prize wheel. Setup starts in awake, which
 * must find the run before any gesture has an effect, since each handler returns when mg is empty.
 * A drag goes through begin, move and end, tied together by the slot's dragging_ flag, while
 * tipShown_ remembers whether a long press opened a tooltip that still has to be closed.
 */
#include "ui/potion_bar.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/node.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"
#include "ui/button_event.h"

// Hides the sell area, then climbs the parents and wires the bar to the nearest RunContext. With
// none above it, mg stays empty and the slots are left unbound.
void potionEffect::awake() {
    sellNode = node().find("sellNode");
    if (engine::Node* s = sellNode.get()) s->setActive(false);
    for (engine::Node* p = node().parent(); p; p = p->parent())
        if (auto* run = p->getComponent<RunContext>()) {
            initPotion(run);
            return;
        }
}

engine::Node* potionEffect::buttonNode(int i) const {
    buttonEvent* b = magicButton[static_cast<size_t>(i)].get();
    return b ? &b->node() : nullptr;
}

void potionEffect::initPotion(RunContext* _mg) {
    mg = _mg;
    // The callbacks hold a weak reference and the slot number, so one that fires after the bar is
    // gone does nothing.
    engine::Weak<potionEffect> self(this);
    for (int i = 0; i < 3; ++i) {
        engine::Node* slot = node().find("magic" + std::to_string(i));
        if (!slot) throw DataFault("prefab/potionBar has no magic" + std::to_string(i));
        auto* b = slot->getComponent<buttonEvent>();
        if (!b) b = &slot->addComponent<buttonEvent>();
        magicButton[static_cast<size_t>(i)] = b;
        // Kept as a local position because a drag moves the button freely; endDragMagic puts it
        // back here.
        startPosition_[static_cast<size_t>(i)] = slot->localPosition();
        auto on = [self, i](void (potionEffect::*fn)(int)) {
            return [self, i, fn](engine::PointerEvent*) {
                if (potionEffect* p = self.get()) (p->*fn)(i);
            };
        };
        b->initButton(
            0.3f, on(&potionEffect::clickMagicButton), on(&potionEffect::longTouchMagicButton),
            on(&potionEffect::longTouchMagicButtonEnd), on(&potionEffect::beginDragMagic),
            [self, i](engine::PointerEvent* e) {
                if (potionEffect* p = self.get()) p->dragMagic(i, e);
            },
            on(&potionEffect::endDragMagic), false);
    }
}

void potionEffect::clickMagicButton(int i) {
    RunContext* m = mg.get();
    if (!m) return;
    // The flag is cleared only once the slot is empty, so a drink that leaves the potion there
    // also leaves its tooltip up.
    m->potions().drinkPotion(i);
    // A potion dropped by its drink takes its tooltip with it (the slot itself stays).
    if (!m->hasPotionIn(i) && std::exchange(tipShown_[static_cast<size_t>(i)], false)) m->itemView().hideItemTips();
}

void potionEffect::longTouchMagicButton(int i) {
    RunContext* m = mg.get();
    if (!m || !m->hasPotionIn(i)) return;
    m->itemView().showItemTips(m->potions().magicBag[static_cast<size_t>(i)][0], "potion", 0, buttonNode(i));
    tipShown_[static_cast<size_t>(i)] = true;
}

void potionEffect::longTouchMagicButtonEnd(int i) {
    RunContext* m = mg.get();
    // Ends what this slot showed, even when its potion has gone meanwhile.
    if (m && std::exchange(tipShown_[static_cast<size_t>(i)], false)) m->itemView().hideItemTips();
}

void potionEffect::beginDragMagic(int i) {
    RunContext* m = mg.get();
    dragging_[static_cast<size_t>(i)] = false;
    // A refused start leaves the flag false, which makes the later move and end calls return
    // early.
    if (!m || m->battle().inBattle || m->gameEndState) return;
    dragging_[static_cast<size_t>(i)] = true;
    m->itemView().hideItemTips();
    if (engine::Node* s = sellNode.get()) s->setActive(true);
}

void potionEffect::dragMagic(int i, const engine::PointerEvent* e) {
    RunContext* m = mg.get();
    engine::Node* button = buttonNode(i);
    if (!m || !button || !e || m->battle().inBattle || !dragging_[static_cast<size_t>(i)]) return;
    button->setPosition({e->position.x, e->position.y, 0});
}

void potionEffect::endDragMagic(int i) {
    RunContext* m = mg.get();
    engine::Node* button = buttonNode(i);
    // Battle is not tested here: if one starts during a drag, dragMagic stops moving the button,
    // but the release still hides the area and settles the slot.
    if (!m || !button || !std::exchange(dragging_[static_cast<size_t>(i)], false)) return;
    engine::Node* area = sellNode.get();
    if (area) area->setActive(false);
    if (area) {
        engine::World& w = world();
        const float screenConst = screenConstOf(w.screenWidth, w.screenHeight);
        const engine::Vec3 at = button->position();
        const engine::Vec3 centre = area->position();
        const engine::Vec2 size = area->rectSize();
        // A third of the size to either side accepts the middle two thirds of the area: with width
        // 300 and a factor of 1, the button's centre may be up to 100 from the area's centre.
        if (std::fabs(at.x - centre.x) <= size.x / 3 * screenConst &&
            std::fabs(at.y - centre.y) <= size.y / 3 * screenConst) {
            m->potions().discardPotion(i);
            button->setLocalPosition(startPosition_[static_cast<size_t>(i)]);
            return;
        }
    }
    // The prize wheel that asks for a potion takes it as its stake; the slot empties.
    prizeWheelPrice* wheel = m->prizeWheel.get();
    if (wheel && m->hasPotionIn(i) && wheel->wheelPotionArea(*button)) {
        // The id is read before discardPotion, because the slot no longer holds it afterwards.
        const int id = m->potions().magicBag[static_cast<size_t>(i)][0];
        wheel->wheelTakesCost(id, 0);
        m->potions().discardPotion(i);
        m->itemView().hideItemTips();
    }
    button->setLocalPosition(startPosition_[static_cast<size_t>(i)]);
}

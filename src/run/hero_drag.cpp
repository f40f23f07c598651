/*
 * Lets the player reorder the three heroes outside battle by dragging one onto another's figure or
 * panel. heroDragHandle receives the pointer events of one panel and passes them to heroDragPart:
 * the begin step sets out place markers, each drag step moves handle and hero together, and the
 * end step swaps two heroes if the drop hit one, then puts everything back in place.
 * selfPosMarkers_ also shows that a drag is under way: the drag and end steps do nothing while it
 * is empty.
 */
#include "run/hero_drag.h"

#include <cmath>

#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "services/tools.h"

// Places are evenly spaced: a start of -6 and a step of 2 put index 2 at -2. A config with fewer
// than two values throws.
float mainGame::soliderBaseX(int index) const {
    const auto& base = tools().constConfig[0].soliderBasePositionX;
    if (base.size() < 2) throw DataFault("soliderBasePositionX needs a start and a step");
    return base[0] + base[1] * static_cast<float>(index);
}

namespace {
// A hero stands half a unit ahead of its base (the walk at every room entry ends there); its drag
// handle stands with it, over the figure from its feet up, so a press on the hero takes it.
constexpr float standOffset = 0.5f;
}  // namespace

engine::Vec2 heroDragPart::handleBasePosition(int index) const {
    float y = mg_.battle().soliderParent ? mg_.battle().soliderParent->position().y : 0;
    return mg_.world().worldToScreen({mg_.soliderBaseX(index) + standOffset, y, 0});
}

// Empty when the panel or its dragCheck child is missing, so callers must test it. panel is used
// as an array index without a range check.
engine::Weak<engine::Node> heroDragPart::dragHandle(int panel) const {
    engine::Node* p = mg_.battle().soliderMessageNode[static_cast<size_t>(panel)].get();
    return p ? engine::Weak<engine::Node>(p->find("dragCheck")) : engine::Weak<engine::Node>();
}

void heroDragPart::heroDragBegin(int /*panel*/) {
    if (mg_.battle().inBattle) return;
    // Without a parent for the markers none are made, and the rest of the drag is ignored.
    engine::Node* parent = mg_.runScreen.selfPosParent.get();
    if (!parent) return;
    Tools& t = mg_.tools();
    auto marker = t.loadTemplate("selfPos");
    float y = mg_.battle().soliderParent ? mg_.battle().soliderParent->position().y : 0;
    for (int i = 0; i < 3; ++i) selfPosMarkers_.push_back(&t.setAObject(*marker, *parent, mg_.soliderBaseX(i), y));
}

void heroDragPart::heroDrag(int panel, engine::Vec2 pointer) {
    if (mg_.battle().inBattle || selfPosMarkers_.empty()) return;
    solider* hero = mg_.heroAt(static_cast<size_t>(panel));
    engine::Node* handle = dragHandle(panel).get();
    if (!hero || !handle || hero->fight._currentState == PlayerState::death) return;
    // Handle and hero share one point, half the handle's height below the pointer: with height 200
    // and the pointer at y 500, that is y 400. The hero gets it converted to world space and keeps
    // its own z.
    engine::Vec2 at{pointer.x, pointer.y - handle->rectSize().y / 2};
    handle->setPosition({at.x, at.y, 0});
    engine::Vec3 w = mg_.world().screenToWorld(at);
    hero->node().setPosition({w.x, w.y, hero->node().position().z});
}

void heroDragPart::heroDragEnd(int panel) {
    mainGame& m = mg_;
    if (m.battle().inBattle || selfPosMarkers_.empty()) return;
    engine::Node* handle = dragHandle(panel).get();
    if (!handle) return;
    engine::World& world = m.world();
    const float sc = screenConstOf(world.screenWidth, world.screenHeight);
    // The handle follows the pointer with its centre: where it was let go is where the pointer was.
    const engine::Vec2 dropped = engine::screenRect(*handle).centre();
    // Looks the hero up by place when called, so after a swap it moves whoever now holds that
    // place.
    auto placeHero = [&](int index) {
        if (solider* s = m.heroAt(static_cast<size_t>(index))) {
            float y = m.battle().soliderParent ? m.battle().soliderParent->position().y : 0;
            s->node().setPosition({m.soliderBaseX(index), y, s->node().position().z});
        }
    };
    // Let go over another hero's figure (its handle, size × screenConst about its centre) or over
    // its panel.
    auto over = [&](int i) {
        if (engine::Node* other = dragHandle(i).get()) {
            // With a size of 100 by 200 and a scale of 0.5, a drop hits within 25 sideways and 50
            // up or down of the centre.
            const engine::Vec2 size = other->rectSize() * sc;
            const engine::Vec2 c = engine::screenRect(*other).centre();
            if (std::fabs(dropped.x - c.x) <= size.x / 2 && std::fabs(dropped.y - c.y) <= size.y / 2) return true;
        }
        engine::Node* p = m.battle().soliderMessageNode[static_cast<size_t>(i)].get();
        return p && p->activeInHierarchy() && engine::screenRect(*p).contains(dropped);
    };
    // The lowest matching place wins and the loop stops there, so one drop swaps at most one pair.
    for (int i = 0; i < 3; ++i) {
        if (i == panel || !over(i)) continue;
        solider* a = m.heroAt(static_cast<size_t>(panel));
        solider* b = m.heroAt(static_cast<size_t>(i));
        // index has to move along with the group entry: the start of battle adds to a hero's reach
        // by it.
        if (a && b) std::swap(a->index, b->index);
        std::swap(m.battle().soliderGroup[static_cast<size_t>(panel)], m.battle().soliderGroup[static_cast<size_t>(i)]);
        for (int slot = 0; slot < 4; ++slot) {
            m.inventory().renewEquip(panel, slot);
            m.inventory().renewEquip(i, slot);
        }
        if (a) m.recheckFetter(*a);
        if (b) m.recheckFetter(*b);
        placeHero(i);
        m.renewProfessionIcon(panel);
        m.renewProfessionIcon(i);
        break;
    }
    // Runs with or without a swap: it returns a hero dropped on nothing, or seats the one just
    // swapped in. The handle belongs to the panel, so it goes home either way.
    placeHero(panel);
    engine::Vec2 home = handleBasePosition(panel);
    handle->setPosition({home.x, home.y, 0});
    for (auto& marker : selfPosMarkers_)
        if (marker) world.destroy(marker.get());
    selfPosMarkers_.clear();
}

bool heroDragHandle::onBeginDrag(engine::PointerEvent&) {
    mainGame* g = mg.get();
    if (!g || g->battle().inBattle) return true;
    // Set only when the drag began outside battle; later events of a refused drag are swallowed
    // without effect.
    dragging_ = true;
    g->heroDrags.heroDragBegin(panel);
    return true;
}

bool heroDragHandle::onDrag(engine::PointerEvent& e) {
    if (mainGame* g = mg.get(); g && dragging_) g->heroDrags.heroDrag(panel, e.position);
    return true;
}

bool heroDragHandle::onEndDrag(engine::PointerEvent&) {
    if (mainGame* g = mg.get(); g && dragging_) g->heroDrags.heroDragEnd(panel);
    dragging_ = false;
    return true;
}

// The frozen copies of the heroes shown in their panels.
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "items/solider.h"
#include "run/main_game.h"

namespace {

// A still copy of a visual: nodes, transforms and sprites; the animation is not carried over.
void copyLook(const engine::Node& from, engine::Node& to) {
    // Children marked for destruction are still in the list, so the recursion leaves them out.
    // Layers are not copied; setLayer fills them in afterwards.
    to.tag = from.tag;
    to.setActive(from.activeSelf());
    to.setLocalPosition(from.localPosition());
    to.setLocalScale(from.localScale());
    to.setLocalRotation(from.localRotation());
    if (auto* s = from.getComponent<engine::SpriteRenderer>()) {
        auto& c = to.addComponent<engine::SpriteRenderer>();
        c.sprite = s->sprite;
        c.color = s->color;
        c.flipX = s->flipX;
        c.flipY = s->flipY;
        c.sortingOrder = s->sortingOrder;
    }
    for (auto& ch : from.children())
        if (!ch->destroyPending()) copyLook(*ch, to.world().createNode(ch->name, &to));
}

void setLayer(engine::Node& n, int layer) {
    n.layer = layer;
    for (auto& ch : n.children()) setLayer(*ch, layer);
}

}  // namespace

// Rebuilds the panel copy of hero 0, 1 or 2 from its live rig. If the hero, its rig, its
// "UnitRoot" node or the heroes' parent is missing, it returns before touching the slot, so the
// previous copy stays in place.
void mainGame::changeHeadShow(int index) {
    if (index < 0 || index > 2 || static_cast<size_t>(index) >= battle().soliderGroup.size()) return;
    solider* hero = heroAt(static_cast<size_t>(index));
    engine::SpriteRig* rig = hero ? hero->body._spriteRig.get() : nullptr;
    engine::Node* unitRoot = rig ? rig->node().find("UnitRoot") : nullptr;
    engine::Node* parent = battle().soliderParent.get();
    if (!unitRoot || !parent) return;
    engine::World& w = world();
    auto& slot = runScreen.showHeadModel[static_cast<size_t>(index)];
    if (engine::Node* old = slot.get()) w.destroy(old);

    engine::Node& copy = w.createNode(unitRoot->name, parent);
    copyLook(*unitRoot, copy);
    // The fetter flames stay on the battlefield.
    if (engine::Node* body = copy.find("Root/BodySet/P_Body"))
        for (auto& ch : body->children())
            if (ch->name == "Fire_26(Clone)") w.destroy(ch.get());
    static constexpr int panelLayers[3] = {3, 7, 8};
    setLayer(copy, panelLayers[index]);
    std::vector<engine::SpriteRenderer*> sprites;
    engine::getComponentsInChildren(copy, sprites);
    // The colours came from the live hero, whatever its alpha was at that moment; the panel copy
    // is made fully opaque.
    for (auto* s : sprites) s->color.a = 1;
    // The panel shows the first idle pose, standing still.
    auto& still = copy.addComponent<engine::SpriteRig>();
    still.parts = rig->parts;
    still.flipX = rig->flipX;
    still.sortingOrder = rig->sortingOrder;
    still.play("idle");
    still.speed = 0;
    // This has to follow copyLook, which gave the copy the source's own local position and scale.
    // The negative x scale mirrors the figure.
    copy.setPosition({soliderBaseX(index), -23.86f, 0});
    copy.setLocalScale({-2, 2, 0});
    // The slot remembers this copy so that the next call can destroy it; without that, copies
    // would pile up under the heroes' parent.
    slot = &copy;
}

// The profession mark of hero panel `index`.
void mainGame::renewProfessionIcon(int index) {
    // Out-of-range indexes and empty hero positions are ignored.
    if (index < 0 || index > 2) return;
    if (solider* hero = heroAt(static_cast<size_t>(index))) hero->showProfession();
}

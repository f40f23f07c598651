#pragma once
// The potion bar of the run screen: three slot buttons with tap (drink), long press (tooltip) and
// drag (discard, or stake on the prize wheel).
#include <array>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Node;
struct PointerEvent;
}  // namespace engine
class RunContext;
class buttonEvent;

class potionEffect : public engine::Component {
public:
    engine::Weak<RunContext> mg;
    engine::Weak<engine::Node> sellNode;  // the discard area, shown while a potion is dragged
    std::array<engine::Weak<buttonEvent>, 3> magicButton;

    // Wires itself to the run controller it is placed under (the bar is made at run start).
    void awake() override;
    void initPotion(RunContext* _mg);
    void clickMagicButton(int i);
    void longTouchMagicButton(int i);
    void longTouchMagicButtonEnd(int i);
    void beginDragMagic(int i);
    void dragMagic(int i, const engine::PointerEvent* e);
    void endDragMagic(int i);

    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "potionEffect"; }

private:
    std::array<engine::Vec3, 3> startPosition_{};
    // A drag refused at its start (in battle, after the run ended) moves and discards nothing.
    std::array<bool, 3> dragging_{};
    std::array<bool, 3> tipShown_{};  // this slot's potion tooltip is up
    engine::Node* buttonNode(int i) const;
};

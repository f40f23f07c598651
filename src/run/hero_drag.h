#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Node;
}
class mainGame;

// Reordering the heroes outside battle by dragging a panel's handle: the drop markers, the handle
// and the hero following the pointer, the exchange of two heroes (their slots, fetters and
// professions follow). A part of the run controller (mainGame::heroDrags).
class heroDragPart {
public:
    explicit heroDragPart(mainGame& mg) : mg_(mg) {}

    // Where hero panel `index`'s handle rests: over the hero where it stands.
    engine::Vec2 handleBasePosition(int index) const;
    void heroDragBegin(int panel);
    void heroDrag(int panel, engine::Vec2 pointer);
    void heroDragEnd(int panel);
    engine::Weak<engine::Node> dragHandle(int panel) const;

private:
    mainGame& mg_;
    std::vector<engine::Weak<engine::Node>> selfPosMarkers_;
};

// The drag handle "dragCheck" of a hero panel, over the hero's figure, and the panel itself:
// dragging either reorders the heroes outside battle (let go over another hero or its panel).
// Taps and long presses on it do nothing.
class heroDragHandle : public engine::Component, public engine::PointerHandler {
public:
    const char* typeName() const override { return "heroDragHandle"; }
    bool wantsUpdate() const override { return false; }
    engine::Weak<mainGame> mg;
    int panel = 0;

    bool onBeginDrag(engine::PointerEvent&) override;
    bool onDrag(engine::PointerEvent& e) override;
    bool onEndDrag(engine::PointerEvent&) override;
    bool onPointerDown(engine::PointerEvent&) override { return true; }

private:
    bool dragging_ = false;
};

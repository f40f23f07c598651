#pragma once
#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"

class mainGame;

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

#pragma once
// Pointer input of item icons: a tap, a long press (or press-and-hold), dragging and hover,
// turned into the owner's callbacks; and the pulsing marker of upgradable items.
#include <functional>

#include "engine/component.h"
#include "engine/input.h"
#include "ui/item_widgets.h"

namespace engine {
class Image;
class Settings;
}  // namespace engine


// Hover tooltips belong to the build flavour 3, and to desktop front ends, which have a pointer
// that moves without a press.
bool hoverWanted(const engine::Settings* settings, bool desktop = false);

class buttonEvent : public engine::Component, public engine::PointerHandler, public itemIconInput {
public:
    call touchCall, longTouchCall, longTouchEndCall, beginDragCall, onDragCall, endDragCall;
    float longCheckTime = 0;
    // Press-and-hold mode: the long-press call on the press, its end on the release, no tap.
    bool battleChangeLongTouch = true;
    // What the engine button's next click runs.
    call buttonFunction;
    bool drag = false;
    float longCheckCount = 0;  // armed by a press, which also wakes the frame step that counts it
    // Enter and exit act as a long press and its end; set from the build flavour in awake.
    bool hover = false;
    // A pointer that rests this long on the icon without a press (a mouse: touch screens send no
    // moves without a press) acts as a long press until it leaves or presses; 0 turns it off.
    float hoverRestTime = 0.5f;

    // Stores the callbacks (an empty one does nothing) and rebinds the engine button of this node
    // (made when the icon has none) to run buttonFunction, unless a drag is in progress.
    void initButton(float longCheckTime, call touchcall, call longTouchCall, call longTouchEndCall, call beginDragCall,
                    call onDragCall, call endDragCall, bool battleChangeLongTouch = true) override;

    void awake() override;
    void update() override;
    bool onPointerDown(engine::PointerEvent& e) override;
    bool onPointerUp(engine::PointerEvent& e) override;
    bool onBeginDrag(engine::PointerEvent& e) override;
    bool onDrag(engine::PointerEvent& e) override;
    bool onEndDrag(engine::PointerEvent& e) override;
    bool onPointerEnter(engine::PointerEvent& e) override;
    bool onPointerExit(engine::PointerEvent& e) override;
    const char* typeName() const override { return "buttonEvent"; }

private:
    // A drag began since the last press: the release then never arms the tap, even when the
    // pointer came back near where it went down.
    bool draggedSincePress_ = false;
    bool pressed_ = false;
    bool over_ = false;
    float hoverRestCount_ = 0;
    bool restShown_ = false;  // the rest's long-press call ran and its end has not
};

// Holds the marker opaque for a second, fades it out over one, in over one, and again; it starts
// over each time the marker is shown (its node tells it: nothing watches for it every frame).
class breathEffect : public engine::Component {
public:
    float alpha = 1;
    float c = 1;  // +1 fading in, −1 fading out
    float containCount = 0;

    // Opaque yellow, held for a second; the pulse runs from now on.
    void initEffect();
    void update() override;
    bool wantsActivation() const override { return true; }
    void onActivated() override { initEffect(); }
    const char* typeName() const override { return "breathEffect"; }

private:
    bool running_ = false;
    engine::Image* image();
};

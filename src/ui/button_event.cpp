/*
 * Turns raw pointer events on an icon into the owner's stored callbacks. A press arms
 * longCheckCount and update counts it down: if it runs out first the long press runs, and if the
 * release comes first the tap is armed. The release never runs the tap itself; it puts touchCall
 * in buttonFunction, and the engine button's click must come after it to run that. The drag flag
 * holds back clicks, timers and hover while an icon is being moved. A second, separate component
 * pulses the alpha of a marker image from its own frame step.
 */
#include "ui/button_event.h"

#include <utility>

#include "engine/node.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/tools.h"

namespace {

void nothing(engine::PointerEvent*) {}

// Gives the callbacks stored by initButton a callable value, so an owner may pass nullptr for an
// action it does not need.
call orNothing(call fn) { return fn ? std::move(fn) : call(nothing); }

void run(const call& fn, engine::PointerEvent* e) {
    if (fn) fn(e);
}

}  // namespace

bool hoverWanted(const engine::Settings* settings, bool desktop) {
    return desktop || (settings && settings->packageType() == 3);
}

void buttonEvent::awake() {
    // Clicks are harmless before initButton has run; the other callbacks are still empty then,
    // which is why run tests them.
    buttonFunction = nothing;
    const Tools* t = Tools::tools;
    hover = hoverWanted(t ? t->settings : nullptr);
}

void buttonEvent::initButton(float _longCheckTime, call touchcall, call _longTouchCall, call _longTouchEndCall,
                             call _beginDragCall, call _onDragCall, call _endDragCall, bool _battleChangeLongTouch) {
    longCheckTime = _longCheckTime;
    touchCall = orNothing(std::move(touchcall));
    longTouchCall = orNothing(std::move(_longTouchCall));
    longTouchEndCall = orNothing(std::move(_longTouchEndCall));
    beginDragCall = orNothing(std::move(_beginDragCall));
    onDragCall = orNothing(std::move(_onDragCall));
    endDragCall = orNothing(std::move(_endDragCall));
    battleChangeLongTouch = _battleChangeLongTouch;
    buttonFunction = nothing;
    auto* button = node().getComponent<engine::Button>();
    if (!button) button = &node().addComponent<engine::Button>();
    button->onClick.removeAllListeners();
    engine::Weak<buttonEvent> self(this);
    // The listener holds only a weak reference, so a click that arrives after this component is
    // gone does nothing.
    button->onClick.addListener([self] {
        buttonEvent* b = self.get();
        if (!b || b->drag) return;
        // One tap per press: a second click without a press (a key, a script) runs nothing.
        const call fn = std::exchange(b->buttonFunction, call(nothing));
        run(fn, nullptr);
    });
}

void buttonEvent::update() {
    if (hoverRestCount_ > 0) {
        hoverRestCount_ -= world().time.deltaTime;
        // The conditions are tested again when the time is up, because a press or a drag may have
        // begun since the pointer entered.
        if (hoverRestCount_ <= 0 && over_ && !pressed_ && !drag) {
            restShown_ = true;
            // Callbacks run from a local copy: one that calls initButton again would otherwise
            // replace the function while it is still running.
            const call fn = longTouchCall;
            run(fn, nullptr);
        }
    }
    if (longCheckCount > 0) {
        longCheckCount -= world().time.deltaTime;
        // A count of zero or less also tells onPointerUp that the long-press time has passed. With
        // longCheckTime 0.3, a release after 0.2 s finds about 0.1 left and arms the tap; after
        // 0.4 s it runs longTouchEndCall instead.
        if (longCheckCount <= 0 && !drag) {
            buttonFunction = nothing;
            const call fn = longTouchCall;
            run(fn, nullptr);
        }
    }
    // Both timers run down: nothing to count until a press or a resting pointer arms one.
    if (hoverRestCount_ <= 0 && longCheckCount <= 0) setProcessing(false);
}

bool buttonEvent::onPointerDown(engine::PointerEvent& e) {
    // The press takes over from a resting pointer: what the rest showed ends, and the press's
    // own calls show and hide the tooltip.
    hoverRestCount_ = 0;
    if (std::exchange(restShown_, false)) {
        const call fn = longTouchEndCall;
        run(fn, &e);
    }
    pressed_ = true;
    draggedSincePress_ = false;
    // Drops a tap left armed by an earlier release that no click followed.
    buttonFunction = nothing;
    if (battleChangeLongTouch) {
        const call fn = longTouchCall;
        run(fn, &e);
    } else {
        // This mode needs a longCheckTime above 0: with 0 the release takes the long-press branch,
        // and no tap is ever armed.
        longCheckCount = longCheckTime;
        setProcessing(true);
    }
    return true;
}

// In press-and-hold mode each release ends the hold, after a drag too. Otherwise the time left
// decides; if a drag was on when the time ran out, the end call comes without a long-press call
// before it, so it must bear that.
bool buttonEvent::onPointerUp(engine::PointerEvent& e) {
    pressed_ = false;
    if (battleChangeLongTouch) {
        buttonFunction = nothing;
        const call fn = longTouchEndCall;
        run(fn, &e);
        return true;
    }
    if (longCheckCount > 0) {
        longCheckCount = 0;
        // The engine sends no click after a drag, but an armed tap would wait for the next click
        // that comes without a press (a key, a scripted click) and run then.
        buttonFunction = draggedSincePress_ ? call(nothing) : touchCall;
    } else {
        buttonFunction = nothing;
        const call fn = longTouchEndCall;
        run(fn, &e);
    }
    return true;
}

bool buttonEvent::onBeginDrag(engine::PointerEvent& e) {
    drag = true;
    draggedSincePress_ = true;
    const call fn = beginDragCall;
    run(fn, &e);
    return true;
}

bool buttonEvent::onDrag(engine::PointerEvent& e) {
    const call fn = onDragCall;
    run(fn, &e);
    return true;
}

bool buttonEvent::onEndDrag(engine::PointerEvent& e) {
    const call fn = endDragCall;
    run(fn, &e);
    // Cleared only after the callback, so the icon still counts as dragged while endDragCall runs.
    drag = false;
    return true;
}

bool buttonEvent::onPointerEnter(engine::PointerEvent& e) {
    over_ = true;
    // Without hover the pointer has to rest first; with hover the long-press call runs at once,
    // further down.
    if (!hover && !pressed_ && !drag && hoverRestTime > 0) {
        hoverRestCount_ = hoverRestTime;
        setProcessing(true);
    }
    if (!hover || drag) return false;
    const call fn = longTouchCall;
    run(fn, &e);
    return true;
}

bool buttonEvent::onPointerExit(engine::PointerEvent& e) {
    over_ = false;
    hoverRestCount_ = 0;
    // What the rest timer showed is ended here whatever the hover setting, and restShown_ makes
    // sure it is ended once.
    if (restShown_) {
        restShown_ = false;
        const call fn = longTouchEndCall;
        run(fn, &e);
        return true;
    }
    if (!hover || drag) return false;
    const call fn = longTouchEndCall;
    run(fn, &e);
    return true;
}

// ---------------------------------------------------------------- breathEffect

engine::Image* breathEffect::image() { return node().getComponent<engine::Image>(); }

void breathEffect::initEffect() {
    if (auto* img = image()) img->color = {1, 1, 0, 1};
    containCount = 1;
    alpha = 1;
    running_ = true;
    setProcessing(true);
}

void breathEffect::update() {
    // Not started: it leaves the frame until initEffect starts it.
    if (!running_) {
        setProcessing(false);
        return;
    }
    const float dt = world().time.deltaTime;
    if (containCount > 0) {
        containCount -= dt;
    } else {
        alpha += dt * c;
        // Passing 1 turns the fade downwards and arms another second of hold: 0.99 plus a step of
        // 0.02 is cut back to 1. Passing 0 only turns it upwards, so the marker does not stay
        // invisible.
        if (alpha > 1) {
            alpha = 1;
            c = -1;
            containCount = 1;
        } else if (alpha < 0) {
            alpha = 0;
            c = 1;
        }
    }
    if (auto* img = image()) img->color = {1, 1, 0, alpha};
}

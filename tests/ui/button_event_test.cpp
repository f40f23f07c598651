// The pointer widget of item icons, driven through the real input queue: taps, long presses,
// press-and-hold, drags and hover; and the pulsing marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "support/test_world.h"
#include "ui/button_event.h"

using engine::Vec2;

namespace {

const Vec2 at{640, 360};

struct Icon {
    TestWorld t;
    buttonEvent* widget = nullptr;
    std::vector<std::string> calls;

    explicit Icon(bool holdMode, float threshold = 0.3f) {
        engine::Node& n = t.world.createNode("icon", &t.canvas());
        n.rect().sizeDelta = {80, 80};
        n.addComponent<engine::Image>();
        n.addComponent<engine::Button>();
        widget = &n.addComponent<buttonEvent>();
        auto note = [this](const char* what) {
            return [this, what](engine::PointerEvent*) {
                // One entry for a run of drag movements.
                if (calls.empty() || calls.back() != what || std::string(what) != "drag") calls.emplace_back(what);
            };
        };
        widget->initButton(threshold, note("touch"), note("long"), note("longEnd"), note("beginDrag"), note("drag"),
                           note("endDrag"), holdMode);
    }
    void press() { t.world.input().pointerDown(at); }
    void move(Vec2 to) { t.world.input().pointerMove(to); }
    void release(Vec2 p = at) {
        t.world.input().pointerUp(p);
        t.frames(1);
    }
    // The click a key or a script would send, with no press before it.
    void clickWithoutPress() { t.node("Canvas/icon")->getComponent<engine::Button>()->onClick.invoke("test"); }
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(ButtonEvent, TapLongPressAndDragInTheTimedMode) {
    struct Case {
        const char* name;
        float releaseAt;      // seconds after the press
        bool dragEarly;       // a drag starts at 0.1 s
        Calls atRelease;      // before the release
        Calls afterRelease;
    };
    const Case cases[] = {
        {"early release taps through the click", 0.1f, false, {}, {"touch"}},
        {"late release ends the long press", 0.5f, false, {"long"}, {"long", "longEnd"}},
        {"a drag during the timer stops the long press", 0.5f, true, {"beginDrag", "drag"},
         {"beginDrag", "drag", "longEnd", "endDrag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icon icon(false);
        icon.press();
        if (c.dragEarly) {
            icon.t.advance(0.1f);
            icon.move(at + Vec2{30, 0});
            icon.move(at + Vec2{60, 0});
            icon.t.advance(c.releaseAt - 0.1f);
        } else {
            icon.t.advance(c.releaseAt);
        }
        EXPECT_EQ(icon.calls, c.atRelease);
        icon.release(c.dragEarly ? at + Vec2{60, 0} : at);
        EXPECT_EQ(icon.calls, c.afterRelease);
        // Whatever the release did, a later click without a press runs nothing more.
        icon.clickWithoutPress();
        EXPECT_EQ(icon.calls, c.afterRelease);
    }
}

TEST(ButtonEvent, LongPressFiresWhenTheThresholdIsReached) {
    Icon icon(false);
    icon.press();
    icon.t.advance(0.28f);
    EXPECT_TRUE(icon.calls.empty());
    icon.t.advance(0.04f);
    EXPECT_EQ(icon.calls, Calls{"long"});
    icon.t.advance(1);
    EXPECT_EQ(icon.calls, Calls{"long"});  // once
}

TEST(ButtonEvent, PressAndHoldModeNeverTaps) {
    for (float hold : {0.05f, 1.0f}) {
        Icon icon(true, 0);
        icon.press();
        icon.t.frames(1);
        EXPECT_EQ(icon.calls, Calls{"long"});
        icon.t.advance(hold);
        icon.release();
        EXPECT_EQ(icon.calls, (Calls{"long", "longEnd"}));
        icon.clickWithoutPress();
        EXPECT_EQ(icon.calls, (Calls{"long", "longEnd"}));
    }
}

// Once a drag began, the release arms no tap, whether the pointer ends far away or back beside
// the press point (closer than the drag threshold).
TEST(ButtonEvent, AQuickDragNeverArmsTheTap) {
    for (Vec2 end : {at + Vec2{3, 0}, at + Vec2{60, 0}}) {
        Icon icon(false);
        icon.press();
        icon.t.frames(1);
        icon.move(at + Vec2{40, 0});
        icon.t.frames(1);
        icon.move(end);
        icon.t.frames(1);
        icon.release(end);
        EXPECT_EQ(icon.calls, (Calls{"beginDrag", "drag", "endDrag"}));
        icon.clickWithoutPress();
        EXPECT_EQ(icon.calls, (Calls{"beginDrag", "drag", "endDrag"}));

        // The next plain tap works as ever.
        icon.calls.clear();
        icon.press();
        icon.t.frames(2);
        icon.release();
        EXPECT_EQ(icon.calls, Calls{"touch"});
    }
}

TEST(ButtonEvent, HoverOnlyWithTheFlag) {
    for (bool hover : {false, true}) {
        Icon icon(false);
        icon.widget->hover = hover;
        icon.move(at);
        icon.t.frames(1);
        icon.move({100, 100});
        icon.t.frames(1);
        EXPECT_EQ(icon.calls, hover ? (Calls{"long", "longEnd"}) : Calls{});
    }
    EXPECT_FALSE(hoverWanted(nullptr));
    EXPECT_TRUE(hoverWanted(nullptr, true));
}

TEST(BreathEffect, StartsOverEachTimeItsMarkerIsShown) {
    TestWorld t;
    engine::Node& icon = t.world.createNode("icon", &t.canvas());
    engine::Node& up = t.world.createNode("up", &icon);
    up.setActive(false);
    auto& img = up.addComponent<engine::Image>();
    auto& breath = up.addComponent<breathEffect>();
    t.frames(2);
    EXPECT_EQ(img.color, (engine::Color{1, 1, 1, 1}));  // hidden: not started
    up.setActive(true);
    EXPECT_EQ(img.color, (engine::Color{1, 1, 0, 1}));
    t.frames(150);  // into the first fade out
    EXPECT_LT(breath.alpha, 1);
    // Hidden with its icon and shown again: held opaque from the start once more.
    icon.setActive(false);
    t.frames(3);
    icon.setActive(true);
    EXPECT_EQ(breath.alpha, 1);
    EXPECT_EQ(img.color, (engine::Color{1, 1, 0, 1}));
    t.frames(30);
    EXPECT_EQ(breath.alpha, 1);  // the hold of the start
}

TEST(BreathEffect, HoldsFadesOutFadesInAndHoldsAgain) {
    TestWorld t;
    engine::Node& n = t.world.createNode("up", &t.canvas());
    auto& img = n.addComponent<engine::Image>();
    auto& breath = n.addComponent<breathEffect>();
    t.frames(5);
    EXPECT_EQ(img.color, (engine::Color{1, 1, 1, 1}));  // nothing until started
    breath.initEffect();
    EXPECT_EQ(img.color, (engine::Color{1, 1, 0, 1}));

    // Sample the alpha every frame for ten seconds: it stays within [0, 1], is yellow throughout,
    // and swings between opaque and transparent once every three seconds.
    std::vector<float> alphas;
    for (int i = 0; i < 600; ++i) {
        t.frames(1);
        EXPECT_EQ(img.color.r, 1);
        EXPECT_EQ(img.color.b, 0);
        alphas.push_back(img.color.a);
    }
    int fadesOut = 0;
    for (size_t i = 1; i < alphas.size(); ++i) {
        EXPECT_GE(alphas[i], 0);
        EXPECT_LE(alphas[i], 1);
        if (alphas[i] == 0 && alphas[i - 1] > 0) ++fadesOut;
    }
    EXPECT_EQ(fadesOut, 3);
    // The first hold lasts two seconds (the pulse starts by turning back at the top), so the
    // first fade out ends near 3 s, after about a second of descent.
    size_t firstZero = 0;
    while (alphas[firstZero] > 0) ++firstZero;
    size_t top = firstZero;
    while (alphas[top - 1] < 1) --top;
    EXPECT_NEAR(static_cast<float>(firstZero), 180, 5);
    EXPECT_NEAR(static_cast<float>(firstZero - top), 60, 2);
}

// A mouse that rests on the icon acts as a long press until it leaves; a press ends what the
// rest showed before its own calls.
TEST(ButtonEvent, ARestingPointerActsAsALongPress) {
    struct Case {
        const char* name;
        bool holdMode;
        float rest;
        bool pressAfter;
        Calls want;
    } cases[] = {
        {"passing over", false, 0.4f, false, {}},
        {"resting, then leaving", false, 0.6f, false, {"long", "longEnd"}},
        {"resting, then a tap", false, 0.6f, true, {"long", "longEnd", "touch"}},
        {"resting, then press and hold", true, 0.6f, true, {"long", "longEnd", "long", "longEnd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icon icon(c.holdMode, c.holdMode ? 0 : 0.3f);
        icon.move(at);
        icon.t.advance(c.rest);
        if (c.pressAfter) {
            icon.press();
            icon.t.frames(2);
            icon.release();
        } else {
            icon.move({100, 100});
            icon.t.frames(1);
        }
        EXPECT_EQ(icon.calls, c.want);
    }
}

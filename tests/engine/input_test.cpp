// Pointer input: clicks, drags, who receives an event, and handlers that destroy their own node.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "support/test_world.h"

using engine::Node;
using engine::PointerEvent;
using engine::Vec2;

namespace {

// A rectangle that takes input, centred at `centre` on the logical screen (the canvas fills it).
Node& box(TestWorld& t, Node& parent, const char* name, Vec2 centre, Vec2 size) {
    Node& n = t.world.createNode(name, &parent);
    engine::RectData& r = n.rect();
    Vec2 origin = TestWorld::centreOf(parent);
    // The position counts from the parent's centre, so that centre is subtracted: under a canvas
    // centred at (640, 360), the target (200, 200) becomes (-440, -160).
    r.anchoredPosition = centre - origin;
    r.sizeDelta = size;
    // The image is what pointer hits land on. With its raycastTarget off, as in a case below, the
    // click passes through to what lies beneath.
    n.addComponent<engine::Image>();
    return n;
}

Node& button(TestWorld& t, Node& parent, const char* name, Vec2 centre, Vec2 size,
             std::vector<std::string>& clicks) {
    Node& n = box(t, parent, name, centre, size);
    // The list is held by reference and the name as a bare pointer, so the list must outlive the
    // button and the name must be a literal or live as long.
    n.addComponent<engine::Button>().onClick.addListener([&clicks, name] { clicks.emplace_back(name); });
    return n;
}

// Writes down every pointer event it hears.
struct PointerLog : engine::Component, engine::PointerHandler {
    std::vector<std::string> events;
    // Needed where a test destroys the log: its own list goes with it, and this one can still be
    // read.
    std::vector<std::string>* copy = nullptr;  // outlives the handler
    // The answer given to each event. With false the event is still written down but is offered to
    // the parent next.
    bool handles = true;
    bool note(const char* e) {
        events.emplace_back(e);
        if (copy) copy->emplace_back(e);
        return handles;
    }
    bool onPointerDown(PointerEvent&) override { return note("down"); }
    bool onPointerUp(PointerEvent&) override { return note("up"); }
    bool onPointerClick(PointerEvent&) override { return note("click"); }
    bool onBeginDrag(PointerEvent&) override { return note("begin"); }
    bool onDrag(PointerEvent&) override { return note("drag"); }
    bool onEndDrag(PointerEvent&) override { return note("end"); }
    bool wantsUpdate() const override { return false; }
};

// The middle of the 1280 by 720 logical screen.
const Vec2 centre{640, 360};

}  // namespace

TEST(Input, ClickInvokesTheButtonListenersAndTheyCanAllBeRemoved) {
    TestWorld t;
    std::vector<std::string> clicks;
    Node& ok = button(t, t.canvas(), "ok", {200, 200}, {100, 50}, clicks);
    ASSERT_TRUE(t.click("Canvas/ok"));
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});

    auto& onClick = ok.getComponent<engine::Button>()->onClick;
    // Clears the listener that button() added too, so the second click may add only "rebound".
    onClick.removeAllListeners();
    onClick.addListener([&] { clicks.emplace_back("rebound"); });
    t.click("Canvas/ok");
    // The button covers 150 to 250 across and 175 to 225 down, so this point misses it.
    t.world.input().click({600, 600});  // beside it
    t.frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "rebound"}));
    EXPECT_FALSE(t.click("Canvas/missing"));
}

// A drag ends with "up" and then "end", and no click follows. The four "drag" entries come from
// the steps of the drag helper; the bubbling test asks for 2 steps and gets two.
TEST(Input, MovingPastTheThresholdWhileHeldIsADragNotAClick) {
    struct Case {
        float move;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {40, {"down", "begin", "drag", "drag", "drag", "drag", "up", "end"}},
        {5, {"down", "up", "click"}},  // below the threshold: still a click
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TestWorld t;
        std::vector<std::string> clicks;
        Node& card = button(t, t.canvas(), "card", centre, {200, 200}, clicks);
        auto& log = card.addComponent<PointerLog>();
        t.drag(centre, centre + Vec2{c.move, 0});
        EXPECT_EQ(log.events, c.events);
        // The button's own listener must agree with the log: one click if the events end in
        // "click", otherwise none.
        EXPECT_EQ(clicks.size(), c.events.back() == "click" ? 1u : 0u);
    }
}

TEST(Input, TheEventGoesToTheTopmostNodeThatTakesInput) {
    // Every scene has the button "under" at the screen centre; each case adds something to it.
    struct Case {
        const char* name;
        // Runs after "under" exists and before the click, so what it adds to the same canvas is a
        // later sibling and lies on top.
        std::function<void(TestWorld&, Node& under, std::vector<std::string>&)> add;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"alone", [](TestWorld&, Node&, auto&) {}, {"under"}},
        {"a later sibling draws on top",
         [](TestWorld& t, Node&, auto& clicks) {
             button(t, t.canvas(), "over", centre, {50, 50}, clicks);
         },
         {"over"}},
        {"a full-screen cover blocks it",
         [](TestWorld& t, Node&, auto&) {
             box(t, t.canvas(), "cover", centre, {1280, 720});
         },
         {}},
        {"an inactive cover does not",
         [](TestWorld& t, Node&, auto&) {
             box(t, t.canvas(), "cover", centre, {1280, 720}).setActive(false);
         },
         {"under"}},
        {"a cover that is no raycast target does not",
         [](TestWorld& t, Node&, auto&) {
             box(t, t.canvas(), "cover", centre, {1280, 720}).getComponent<engine::Image>()->raycastTarget =
                 false;
         },
         {"under"}},
        {"a cover in a group that lets input through does not",
         [](TestWorld& t, Node&, auto&) {
             box(t, t.canvas(), "cover", centre, {1280, 720})
                 .addComponent<engine::CanvasGroup>()
                 .blocksInput = false;
         },
         {"under"}},
        {"a cover on a canvas sorted above blocks it",
         [](TestWorld& t, Node&, auto&) {
             Node& top = t.world.createNode("Top");
             // Without a higher order than the first canvas, the cover would depend on tree order,
             // which the move below turns against it.
             top.addComponent<engine::Canvas>().sortingOrder = 1;
             top.rect().sizeDelta = {1280, 720};
             // Size and place are set before the cover is added, because box() measures the centre
             // of its parent.
             top.rect().anchoredPosition = centre;
             t.world.root().child(0)->setAsLastSibling();  // tree order alone would put "Canvas" on top
             box(t, top, "cover", centre, {1280, 720});
         },
         {}},
        {"a click on a child without a handler bubbles to its parent",
         [](TestWorld& t, Node& under, auto&) {
             // The icon has an image and so takes the hit, but no handler. The click must climb to
             // the button instead of being lost.
             box(t, under, "icon", centre, {20, 20});
         },
         {"under"}},
        {"an inactive node takes none", [](TestWorld&, Node& under, auto&) { under.setActive(false); }, {}},
        {"a disabled button takes none",
         [](TestWorld&, Node& under, auto&) { under.getComponent<engine::Button>()->enabled = false; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        std::vector<std::string> clicks;
        Node& under = button(t, t.canvas(), "under", centre, {200, 200}, clicks);
        c.add(t, under, clicks);
        t.world.input().click(centre);
        t.frames(1);
        // The list is compared as a whole, so a click that reached two buttons would fail as well.
        EXPECT_EQ(clicks, c.clicked);
    }
}

TEST(Input, DragEventsBubbleToTheAncestorThatHandlesThem) {
    TestWorld t;
    std::vector<std::string> clicks;
    Node& list = box(t, t.canvas(), "list", centre, {400, 400});
    auto& listLog = list.addComponent<PointerLog>();
    Node& item = button(t, list, "item", centre, {100, 100}, clicks);
    auto& itemLog = item.addComponent<PointerLog>();
    itemLog.handles = false;  // hears everything, handles nothing: the list gets the drag
    t.drag(centre, centre + Vec2{0, 60}, 2);
    // Once the item declines "begin", the list owns the drag, and the item hears neither "drag"
    // nor "end". The release still goes to the node that was pressed.
    EXPECT_EQ(itemLog.events, (std::vector<std::string>{"down", "begin", "up"}));
    // The button took the press and release; the list the drag.
    EXPECT_EQ(listLog.events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // The press turned into a drag, so the button gets no click although it took both press and
    // release.
    EXPECT_TRUE(clicks.empty());
}

TEST(Input, AButtonDestroyedByItsOwnClickIsSafe) {
    TestWorld t;
    std::vector<std::string> clicks;
    Node& panel = box(t, t.canvas(), "panel", centre, {400, 400});
    Node& close = button(t, panel, "close", centre, {100, 100}, clicks);
    auto& onClick = close.getComponent<engine::Button>()->onClick;
    // Runs after the listener that writes "close". It goes on using onClick after destroying the
    // panel that holds it, so the destruction must wait until the listeners are done.
    onClick.addListener([&] {
        t.world.destroy(&panel);
        onClick.removeAllListeners();  // while they run
    });
    // Must still run although the listener before it emptied the list: a round of calls already
    // under way is finished.
    onClick.addListener([&] { clicks.emplace_back("second listener"); });
    // Another handler on the node, destroyed by the click before its turn: it hears no click.
    std::vector<std::string> heard;
    // Added after the button, so its turn for the click comes later, when the last listener has
    // already destroyed it.
    auto& log = close.addComponent<PointerLog>();
    log.copy = &heard;
    onClick.addListener([&] { t.world.destroy(&log); });
    // Two clicks in one frame: the second finds the button already on its way out.
    t.world.input().click(centre);
    t.world.input().click(centre);
    // Lets both clicks be handled and the destroyed nodes be removed before the checks.
    t.frames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"close", "second listener"}));
    // One "down" and one "up" for two clicks: the second click did not reach the log at all.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(t.node("Canvas/panel"), nullptr);
}

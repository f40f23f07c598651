// Templates from JSON, rectangles on the logical screen, and resource names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/json.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "script.h"
#include "support/test_world.h"
#include "temp_assets.h"

using engine::Json;
using engine::Node;
using engine::ScreenRect;
using engine::Vec2;
using Log = std::vector<std::string>;

namespace {

// Registers "Script": a behaviour that writes "<node name>.<hook>" lines.
void registerScript(engine::World& w, Log& log) {
    // The factory keeps a reference to the log, and scripts also write to it when they are
    // destroyed, so the log must be declared before the world and outlive it. The node's name at
    // build time becomes the tag.
    w.templates().registerType(
        "Script", [&log](Node& n, const Json&) -> engine::Component& { return addScript(n, n.name, log); });
}

// Turns a thrown runtime_error into its message, so that faults can be compared as text. Another
// kind of exception passes through and fails the test, and the fixed text at the end matches none
// of the expected messages.
std::string what(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(Templates, ParsedOnceAndInstantiatedIntoIndependentTrees) {
    TempAssets assets;
    assets.write("prefab/panel.json", R"({"name": "panel", "rect": {"size": [400, 300]},
        "components": [{"type": "Image", "color": [1, 0, 0, 0.5]}],
        "children": [
          {"name": "close", "rect": {"anchor": [1, 1], "pivot": [1, 1], "pos": [-10, -10], "size": [40, 40]},
           "components": [{"type": "Image"}, {"type": "Button"}]},
          {"name": "title", "components": [{"type": "Label", "text": "Hello", "fontSize": 32}]}]})");
    TestWorld t(assets.root);
    auto tree = t.world.templates().get("prefab/panel");
    EXPECT_EQ(t.world.templates().get("prefab/panel"), tree);  // from the cache

    Node& first = t.world.templates().instantiate(*tree, t.canvas());
    Node& second = t.world.templates().instantiate(*tree, t.canvas());
    ASSERT_NE(&first, &second);
    // Changing one instance must reach neither its sibling nor the tree, so the second still shows
    // the template's text.
    first.find("title")->getComponent<engine::Label>()->text = "changed";
    EXPECT_EQ(second.find("title")->getComponent<engine::Label>()->text, "Hello");
    EXPECT_EQ(second.find("title")->getComponent<engine::Label>()->fontSize, 32);
    EXPECT_EQ(first.getComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 0.5f}));
    ASSERT_NE(second.find("close")->getComponent<engine::Button>(), nullptr);

    // Centred on the screen; the close button hangs from the panel's top-right corner by its own.
    expectRect(first, {440, 210, 400, 300});
    // The panel is centred on 1280 x 720: (1280 - 400) / 2 = 440 and (720 - 300) / 2 = 210. Its
    // top-right corner is therefore (840, 510), with y growing upwards. The offset of -10 puts the
    // button's pivot at (830, 500), and as that pivot is its own top-right corner, the 40 x 40
    // rectangle starts at (790, 460).
    expectRect(*first.find("close"), {790, 460, 40, 40});

    // A click on the second instance's button reaches only that one.
    int firstClicks = 0, secondClicks = 0;
    first.find("close")->getComponent<engine::Button>()->onClick.addListener([&] { ++firstClicks; });
    second.find("close")->getComponent<engine::Button>()->onClick.addListener([&] { ++secondClicks; });
    // Both panels lie at the same place, so the point is inside both close buttons; the later
    // sibling takes the click.
    t.world.input().click(TestWorld::centreOf(*second.find("close")));
    t.frames(1);
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 1);
}

TEST(Templates, RectAnchorsOnTheLogicalScreen) {
    struct Case {
        const char* rect;
        ScreenRect expected;
    };
    // The expected values are the lower-left corner and the size. With anchor and pivot at (1, 1)
    // the corner is (1280 - 100, 720 - 50) = (1180, 670). With neither given both are the centre,
    // so x is 640 - 50 = 590. When the anchors are apart, size is added to the span between them:
    // 1280 - 20 = 1260 wide, starting at 10. The last case spans the full width and hangs from the
    // top, so y is 720 - 60 = 660.
    const Case cases[] = {
        {R"({"anchor": [1, 1], "pivot": [1, 1], "size": [100, 50]})", {1180, 670, 100, 50}},
        {R"({"anchor": [0, 0], "pivot": [0, 0], "pos": [10, 20], "size": [100, 50]})", {10, 20, 100, 50}},
        {R"({"size": [100, 50]})", {590, 335, 100, 50}},
        {R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20]})", {10, 10, 1260, 700}},
        {R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 60]})",
         {0, 660, 1280, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect);
        TestWorld t;
        auto tree = engine::Templates::parse(
            Json::parse(std::string(R"({"name": "n", "rect": )") + c.rect + "}"), "test");
        Node& n = t.world.templates().instantiate(tree, t.canvas());
        expectRect(n, c.expected);
        // World positions of interface nodes are logical pixels: the pivot point itself.
        const auto& r = *n.rectData();
        // For the first case this is 1180 + 1 * 100 = 1280, the anchored corner; for the centred
        // one 590 + 0.5 * 100 = 640.
        EXPECT_FLOAT_EQ(n.position().x, c.expected.x + r.pivot.x * c.expected.w);
        EXPECT_FLOAT_EQ(n.position().y, c.expected.y + r.pivot.y * c.expected.h);
    }
}

TEST(Templates, ABrokenTemplateFailsClearlyAndLeavesNothingBehind) {
    struct Case {
        const char* component;  // on a node two levels down
        const char* message;
    };
    // The messages are matched as parts, so some stop before the parser's own detail or the list
    // of allowed values.
    const Case cases[] = {
        {R"({"type": "Nope"})", R"(template node "bad": unknown component type "Nope")"},
        {R"({"type": "Image", "colour": [1, 1, 1]})",
         R"(template node "bad": component Image: unknown member "colour")"},
        {R"({"type": "Slider", "max": "ten"})", R"(Slider of bad: member "max" has the wrong type)"},
        {R"({"type": "Label", "fontSize": "big"})", R"(template node "bad": component Label: )"},
        {R"({"type": "VerticalLayout", "childAlignment": "top"})",
         R"("childAlignment" must be one of upperLeft,)"},
        {R"({"type": "SpriteRenderer", "color": [1, "red", 0]})",
         R"(SpriteRenderer of bad: "color" must hold numbers)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        Log log;
        TestWorld t;
        registerScript(t.world, log);
        // The canvas is fetched before the count is taken, so anything it brings along is already
        // in liveBefore.
        Node& canvas = t.canvas();
        size_t liveBefore = t.world.registry().liveCount();
        auto tree = engine::Templates::parse(Json::parse(std::string(R"({"name": "dialog",
            "components": [{"type": "Script"}],
            "children": [{"name": "body", "components": [{"type": "Script"}],
                          "children": [{"name": "bad", "components": [)") +
                                                         c.component + "]}]}]}"),
                                             "test");
        std::string message = what([&] { t.world.templates().instantiate(tree, canvas); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // validate-data's check goes through the same factories and finds the same fault.
        EXPECT_EQ(what([&] { t.world.templates().check(tree, canvas); }), message);
        // Gone at once, not at the end of the frame; nothing in it ever ran.
        EXPECT_EQ(canvas.childCount(), 0u);
        // Compared before a frame is stepped, since the end of a frame could hide a cleanup that
        // was merely put off.
        EXPECT_EQ(t.world.registry().liveCount(), liveBefore);
        t.frames(1);
        // A script logs its awake, start, update and destroy, so an empty log also means that the
        // discarded ones were dropped without an onDestroy.
        EXPECT_TRUE(log.empty());
    }
}

// A sound template passes the check and leaves nothing behind: no node, no behaviour woken.
TEST(Templates, ACheckBuildsWithoutWakingAndLeavesNothing) {
    Log log;
    TestWorld t;
    registerScript(t.world, log);
    Node& canvas = t.canvas();
    const size_t liveBefore = t.world.registry().liveCount();
    auto tree = engine::Templates::parse(Json::parse(R"({"name": "dialog", "components": [{"type": "Script"}],
        "children": [{"name": "body", "components": [{"type": "Image"}, {"type": "Script"}]}]})"),
                                         "test");
    // A fault would be thrown from here and fail the test, so returning at all is the first half
    // of the result.
    t.world.templates().check(tree, canvas);
    EXPECT_EQ(canvas.childCount(), 0u);
    EXPECT_EQ(t.world.registry().liveCount(), liveBefore);
    // Steps a frame so that a script left waiting for its awake or start would show up in the log.
    t.frames(1);
    EXPECT_TRUE(log.empty());
}

TEST(Templates, MalformedNodesFailWhileParsing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The path in a message is the label given to parse plus the root node's name: even the faults
    // in child nodes are reported under test/a.
    const Case cases[] = {
        {R"({"name": "a", "children": [{"name": "b", "colour": 1}]})", R"(test/a: unknown member "colour")"},
        {R"({"name": "a", "rect": {"size": [1]}})", R"(test/a: "size" must be [x, y])"},
        {R"({"name": "a", "components": [{"sprite": "x"}]})", R"(test/a: a component needs a "type")"},
        {R"({"name": "a", "children": [{"name": 5}]})", R"(test/a: member "name" has the wrong type (5))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Only parse is called, without a world or a canvas, so these faults are found before
        // anything is built.
        std::string message = what([&] { engine::Templates::parse(Json::parse(c.json), "test"); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST(Templates, MissingOrInvalidResourcesNameTheResource) {
    TempAssets assets;
    assets.write("prefab/broken.json", "{\"name\": ");
    TestWorld t(assets.root);
    // Compared whole, not as a part: the message uses the resource name as it was asked for,
    // without folder or extension.
    EXPECT_EQ(what([&] { t.world.templates().get("prefab/none"); }), R"(template "prefab/none" not found)");
    EXPECT_EQ(what([&] { t.world.templates().get("prefab/broken"); }),
              R"(template "prefab/broken" is not valid JSON)");
}

TEST(Resources, NamesThatCouldLeaveTheAssetsAreRefused) {
    TempAssets assets;
    assets.write("assets/config/equip.json", "{}");
    assets.write("secret.json", "{}");  // beside the assets folder, not in it
    // The root is a subfolder, so that a real secret.json sits one level above it. For the names
    // that climb out, a false from exists then comes from the refusal and not from a missing file.
    engine::Resources res(assets.root / "assets");
    // The name starting with a dot would lead to a real file inside the assets, yet it is refused
    // as well: a resource has to be asked for by its plain name.
    for (const char* bad : {"../secret", "config/../../secret", "/etc/passwd", "config\\equip",
                            "./config/equip", "C:/secret", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::Resources::validName(bad));
        EXPECT_FALSE(res.text(bad).has_value());
        EXPECT_FALSE(res.exists(bad));
    }
    // The same file under its plain name loads, which shows that the refusals above were due to
    // the names.
    EXPECT_EQ(res.text("config/equip"), "{}");
    EXPECT_EQ(res.pathOf("config/equip"), assets.root / "assets/config/equip.json");
}

// The interface controls, layout groups, the unit rig and audio sources.
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <stdexcept>

#include "engine/dispatch.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "support/test_world.h"
#include "temp_assets.h"

using engine::Node;
using engine::ScreenRect;
using engine::Vec2;

namespace {

// The middle of a 1280 × 720 screen whose y grows upwards. The screen coordinates in the tests
// below are worked out from it.
const Vec2 centre{640, 360};

// An interface node centred on the screen, under the canvas, taking input.
Node& control(TestWorld& t, const char* name, Vec2 size, Node* parent = nullptr) {
    // A null parent means the canvas. The position is left at its default, so where a control lies
    // on the screen follows from its size.
    Node& n = t.world.createNode(name, parent ? parent : &t.canvas());
    n.rect().sizeDelta = size;
    n.addComponent<engine::Image>();
    return n;
}

}  // namespace

// --- Slider

TEST(Slider, ValuesAreClampedAndRoundedAndOnlyChangesAreHeard) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // 3.4 and 3.6 round to opposite sides. The range from 10 to 0 has its ends reversed: 5 lies
    // between them and must pass unchanged, where clamping against min and max as they stand would
    // give 0 or 10.
    for (Case c : {Case{0, 1, false, 1.5f, 1}, Case{0, 1, false, -1, 0}, Case{0, 10, true, 3.4f, 3},
                   Case{0, 10, true, 3.6f, 4}, Case{10, 0, false, 5, 5}, Case{2, 4, false, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] " << c.set);
        TestWorld t;
        auto& s = control(t, "s", {200, 20}).addComponent<engine::Slider>();
        s.minValue = c.min;
        s.maxValue = c.max;
        s.wholeNumbers = c.whole;
        // Moves to the start value silently and before the listener is attached, so heard holds
        // only what the two setValue calls cause.
        s.setValueWithoutNotify(c.min);
        std::vector<float> heard;
        s.onValueChanged.addListener([&](float v) { heard.push_back(v); });
        s.setValue(c.set);
        s.setValue(c.set);  // no change the second time
        EXPECT_EQ(s.value(), c.expected);
        // What counts is the value after clamping: -1 in the range 0 to 1 becomes 0, where the
        // slider already stands, so even the first call is silent. Otherwise exactly one event is
        // expected from the two calls.
        EXPECT_EQ(heard, (c.expected == c.min ? std::vector<float>{} : std::vector<float>{c.expected}));
    }
}

TEST(Slider, PressingAndDraggingOnItsRectangleSetTheValue) {
    struct Case {
        engine::Slider::Direction direction;
        Vec2 size, press;  // press relative to the centre
        float expected;
    };
    using D = engine::Slider::Direction;
    // The press lies 50 from the centre of a track 200 long, which is 150 / 200 = 0.75 of the way
    // along and gives 7.5 of 10. In the reversed directions the same point is 0.25 of the way and
    // gives 2.5.
    for (Case c :
         {Case{D::LeftToRight, {200, 20}, {50, 0}, 7.5f}, Case{D::RightToLeft, {200, 20}, {50, 0}, 2.5f},
          Case{D::BottomToTop, {20, 200}, {0, 50}, 7.5f}, Case{D::TopToBottom, {20, 200}, {0, 50}, 2.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        TestWorld t;
        auto& s = control(t, "s", c.size).addComponent<engine::Slider>();
        s.maxValue = 10;
        s.direction = c.direction;
        t.world.input().click(centre + c.press);
        t.frames(1);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
    }

    TestWorld t;
    auto& s = control(t, "volume", {200, 20}).addComponent<engine::Slider>();  // x from 540 to 740
    std::vector<float> heard;
    s.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    // Ends at (700 - 540) / 200 = 0.8. The pointer finishes at y 380, above the track's 350 to
    // 370, so a drag that began on the slider must go on outside its rectangle, and only x counts.
    t.drag({560, 360}, {700, 380});
    // A press and a release alone would not give three values, so this also shows that the slider
    // follows the pointer on its way.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_NEAR(s.value(), 0.8f, 1e-5f);
    t.drag({700, 360}, {2000, 360});  // past the end: clamped
    EXPECT_EQ(s.value(), 1.0f);

    // The drag starts where a press would set 0.8 and ends where it would set 0.1, so staying at
    // 1.0 means that neither press nor movement was taken.
    s.interactable = false;
    t.drag({700, 360}, {560, 360});
    EXPECT_EQ(s.value(), 1.0f);
}

// --- Dropdown

TEST(Dropdown, ClickOpensTheListAndSelectPicksAndCloses) {
    TestWorld t;
    Node& n = control(t, "quality", {200, 40});
    Node& caption = t.world.createNode("Label", &n);
    auto& label = caption.addComponent<engine::Label>();
    auto& d = n.addComponent<engine::Dropdown>();
    // Names the child made above. It is set before the options, so that adding them can write the
    // first one into the label.
    d.captionPath = "Label";
    d.addOptions({"low", "medium", "high"});
    EXPECT_EQ(label.text, "low");
    std::vector<int> heard;
    d.onValueChanged.addListener([&](int v) { heard.push_back(v); });

    t.click("Canvas/quality");
    EXPECT_TRUE(d.expanded());
    d.select(2);
    EXPECT_FALSE(d.expanded());
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(d.selectedText(), "high");
    EXPECT_EQ(label.text, "high");
    d.setValue(7);  // clamped to the last option, which it already is
    // Opening the list and the clamped call that changed nothing are both silent; only select(2)
    // is heard.
    EXPECT_EQ(heard, std::vector<int>{2});

    // Without options the value falls back to 0 and the text to an empty string, so a value of 0
    // does not prove that there is an option to read.
    d.clearOptions();
    EXPECT_EQ(d.value(), 0);
    EXPECT_EQ(d.selectedText(), "");
    t.click("Canvas/quality");
    EXPECT_FALSE(d.expanded());  // nothing to choose from
}

// --- TextInput

TEST(TextInput, TypingHonoursTheLimitInCharactersAndSubmitEndsTheEdit) {
    TestWorld t;
    Node& n = control(t, "name", {300, 40});
    auto& shown = t.world.createNode("Text", &n).addComponent<engine::Label>();
    auto& in = n.addComponent<engine::TextInput>();
    in.labelPath = "Text";
    in.placeholder = "Your name";
    in.characterLimit = 5;
    // Besides setting the text without an event, this brings the label up to date, and an empty
    // text shows the placeholder.
    in.setTextWithoutNotify("");
    EXPECT_EQ(shown.text, "Your name");
    std::vector<std::string> ended, changed;
    in.onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
    in.onValueChanged.addListener([&](const std::string& s) { changed.push_back(s); });

    t.click("Canvas/name");
    EXPECT_TRUE(in.focused());
    in.typeText("h\xC3\xA9l\nlo world");  // "héllo" fills the five characters; the newline is dropped
    // é takes two bytes in UTF-8, so the text is six bytes but five characters long. A limit
    // counted in bytes would have stopped at "héll".
    EXPECT_EQ(in.text(), "h\xC3\xA9llo");
    EXPECT_EQ(shown.text, in.text());
    in.backspace();
    in.backspace();
    in.backspace();
    EXPECT_EQ(in.text(), "h\xC3\xA9");
    in.backspace();  // takes the whole two-byte character
    EXPECT_EQ(in.text(), "h");
    in.submit();
    EXPECT_FALSE(in.focused());
    EXPECT_EQ(ended, std::vector<std::string>{"h"});
    // One event for the whole typeText call and one for each of the four backspaces; submit adds
    // none, as it ends the edit without changing the text.
    EXPECT_EQ(changed.size(), 5u);

    // Text set by code is cut to the same five characters as typed text.
    in.setText("abcdefgh");
    EXPECT_EQ(in.text(), "abcde");
}

// --- ScrollView

namespace {
// A list 200 × 300 on the screen centre, content 900 tall in nine rows of buttons, top-aligned.
struct ScrollScene {
    // Comes first, with each node after its parent, because the initialisers use the members
    // declared before them.
    TestWorld t;
    Node& list = control(t, "list", {200, 300});
    Node& viewport = t.world.createNode("Viewport", &list);
    Node& content = t.world.createNode("Content", &viewport);
    engine::ScrollView* scroll = nullptr;
    int clicks = 0;

    ScrollScene() {
        auto& v = viewport.rect();
        // Anchors in opposite corners and a sizeDelta of zero make the viewport fill the list
        // exactly, 200 × 300.
        v.anchorMin = {0, 0};
        v.anchorMax = {1, 1};
        v.sizeDelta = {0, 0};
        auto& c = content.rect();
        // Anchored and pivoted at the top edge, so anchoredPosition.y is 0 at the top and equals
        // the distance scrolled, at most 900 - 300 = 600. The tests below read it that way.
        c.anchorMin = c.anchorMax = {0.5f, 1};
        c.pivot = {0.5f, 1};
        c.sizeDelta = {200, 900};
        for (int i = 0; i < 9; ++i) {
            Node& row = control(t, "row", {200, 100}, &content);
            // The listeners keep this, so a scene must stay where it was built and not be copied
            // or moved. The rows share one name and one counter: a test sees how many clicks
            // arrived, not on which row.
            row.addComponent<engine::Button>().onClick.addListener([this] { ++clicks; });
        }
        content.addComponent<engine::VerticalLayout>();
        scroll = &list.addComponent<engine::ScrollView>();
    }
};
}  // namespace

TEST(ScrollView, DraggingScrollsWithinTheContentAndDoesNotClick) {
    ScrollScene s;
    EXPECT_EQ(s.scroll->normalizedPosition(), (Vec2{0, 1}));  // at the top
    s.t.drag({640, 300}, {640, 600});  // drag up 300 of the 600 the content can travel, starting on a row
    // 300 of 600 is half the way. The normalized y runs from 1 at the top down to 0 at the bottom,
    // against the direction of anchoredPosition.y.
    EXPECT_NEAR(s.scroll->normalizedPosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(s.content.rect().anchoredPosition.y, 300);
    EXPECT_EQ(s.clicks, 0);

    // 500 more on top of 300 would make 800, but the content can travel only 600.
    s.t.drag({640, 250}, {640, 750});
    EXPECT_EQ(s.scroll->normalizedPosition().y, 0.0f);  // clamped at the bottom
    EXPECT_FLOAT_EQ(s.content.rect().anchoredPosition.y, 600);

    std::vector<Vec2> heard;
    s.scroll->onValueChanged.addListener([&](Vec2 p) { heard.push_back(p); });
    s.scroll->setNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(s.content.rect().anchoredPosition.y, 0);
    // A turn that moves nothing must not raise an event, so the count stays at the one from
    // setNormalizedPosition.
    s.scroll->wheel(1);  // already at the top
    EXPECT_EQ(heard.size(), 1u);
    // Negative turns scroll down: two notches move 40, so one is 20 units with the sensitivity
    // left at its default.
    s.scroll->wheel(-2);
    EXPECT_FLOAT_EQ(s.content.rect().anchoredPosition.y, 40);
    EXPECT_EQ(s.content.rect().anchoredPosition.x, 0);  // not horizontal

    s.t.click("Canvas/list/Viewport/Content/row");  // a plain click still reaches a row
    EXPECT_EQ(s.clicks, 1);
}

TEST(ScrollView, RowsScrolledOutOfTheViewportTakeNoClicks) {
    ScrollScene s;
    // The list spans y 210..510; rows are 100 tall from its top, so row 3 lies at 110..210.
    for (float y : {160.0f, 260.0f}) {
        s.t.world.input().pointerDown({640, y});
        s.t.world.input().pointerUp({640, y});
        s.t.frames(1);
    }
    EXPECT_EQ(s.clicks, 1);  // row 2 inside, not row 3 below the viewport
}

TEST(ScrollView, ContentThatFitsStaysAtItsHomeEdge) {
    ScrollScene s;
    // 250 is less than the viewport's 300, so there is nothing to scroll. The width equals the
    // viewport's 200, so turning on horizontal gives no room sideways either, and a slanted drag
    // must leave both axes at their start.
    s.content.rect().sizeDelta = {200, 250};
    s.scroll->horizontal = true;
    s.t.drag({640, 300}, {700, 500});
    EXPECT_EQ(s.scroll->normalizedPosition(), (Vec2{0, 1}));
    EXPECT_FLOAT_EQ(s.content.rect().anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(s.content.rect().anchoredPosition.x, 0);
}

// --- layout groups

TEST(Layout, GroupsPlaceTheirActiveChildren) {
    // A 400 × 300 parent on the screen centre (x 440..840, y 210..510) with padding 10 and three
    // children of different sizes and pivots; an inactive child between them takes no place.
    struct Case {
        const char* name;
        std::function<engine::LayoutGroup&(Node&)> add;
        // Screen rectangles of the three active children in the order they were made, each given
        // by its lower left corner and its size.
        std::vector<ScreenRect> expected;
        // The default is the parent's own rectangle unchanged; the fitted case is the one that
        // replaces it.
        ScreenRect parent{440, 210, 400, 300};
    };
    using A = engine::ChildAlignment;
    auto vertical = [](A align, bool fit = false) {
        // Captures by value, because the returned function is called long after this call and its
        // parameters are gone.
        return [=](Node& n) -> engine::LayoutGroup& {
            auto& g = n.addComponent<engine::VerticalLayout>();
            g.setSpacing(5);
            g.setChildAlignment(align);
            g.setFitContent(fit);
            return g;
        };
    };
    auto horizontal = [](A align) {
        return [=](Node& n) -> engine::LayoutGroup& {
            auto& g = n.addComponent<engine::HorizontalLayout>();
            g.setSpacing(5);
            g.setChildAlignment(align);
            return g;
        };
    };
    // Upper left: the inner top is 510 - 10 = 500, so the first child, 50 tall, starts at y 450,
    // and after a gap of 5 the second, 40 tall, at 405. Middle centre: children and gaps take 130
    // of the inner 280, which leaves 75 above them. Fitted: the parent shrinks to 130 + 20 = 150
    // around its centre, so its bottom moves from 210 to 285.
    const Case cases[] = {
        {"vertical, upper left",
         vertical(A::UpperLeft),
         {{450, 450, 100, 50}, {450, 405, 80, 40}, {450, 370, 60, 30}}},
        {"vertical, middle centre",
         vertical(A::MiddleCenter),
         {{590, 375, 100, 50}, {600, 330, 80, 40}, {610, 295, 60, 30}}},
        {"vertical, fitted to its children",
         vertical(A::UpperLeft, true),
         {{450, 375, 100, 50}, {450, 330, 80, 40}, {450, 295, 60, 30}},
         {440, 285, 400, 150}},
        {"horizontal, upper left",
         horizontal(A::UpperLeft),
         {{450, 450, 100, 50}, {555, 460, 80, 40}, {640, 470, 60, 30}}},
        {"horizontal, lower right",
         horizontal(A::LowerRight),
         {{580, 220, 100, 50}, {685, 220, 80, 40}, {770, 220, 60, 30}}},
        {"grid of two columns",
         [](Node& n) -> engine::LayoutGroup& {
             auto& g = n.addComponent<engine::GridLayout>();
             g.setCellSize({100, 100});
             g.setSpacing({10, 10});
             g.setColumns(2);
             return g;
         },
         {{450, 400, 100, 100}, {560, 400, 100, 100}, {450, 290, 100, 100}}},
        {"grid with as many columns as fit",
         [](Node& n) -> engine::LayoutGroup& {
             // No column count is set, so the width decides. The inner 380 holds exactly 3 × 120 +
             // 2 × 10; counting a gap after the last column as well would leave room for only two.
             auto& g = n.addComponent<engine::GridLayout>();
             g.setCellSize({120, 50});
             g.setSpacing({10, 10});
             return g;
         },
         {{450, 450, 120, 50}, {580, 450, 120, 50}, {710, 450, 120, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        Node& parent = t.world.createNode("parent", &t.canvas());
        parent.rect().sizeDelta = {400, 300};
        std::vector<Node*> kids;
        for (Vec2 size : {Vec2{100, 50}, Vec2{80, 40}, Vec2{60, 30}}) {
            // Made when one child exists, so it sits between the first and the second. At 500 ×
            // 500 it would push the others far from their expected places if it were counted.
            if (kids.size() == 1) t.world.createNode("hidden", &parent).rect().sizeDelta = {500, 500};
            Node& k = t.world.createNode("child", &parent);
            k.rect().sizeDelta = size;
            kids.push_back(&k);
        }
        parent.find("hidden")->setActive(false);
        // Puts this child's pivot in its top left corner. The expected rectangles take no notice
        // of it, so a group that lines up pivots instead of edges fails on the second child.
        kids[1]->rect().pivot = {0, 1};
        auto& group = c.add(parent);
        group.setPadding({10, 10, 10, 10});
        // Called directly so that the result doesn't depend on when a frame would lay the group
        // out.
        group.layoutNow();
        expectRect(parent, c.parent);
        for (size_t i = 0; i < kids.size(); ++i) {
            SCOPED_TRACE(i);
            expectRect(*kids[i], c.expected[i]);
        }
    }
}

TEST(Layout, ChildrenAddedLaterArePlacedOnTheNextFrame) {
    TestWorld t;
    Node& row = t.world.createNode("row", &t.canvas());
    row.rect().sizeDelta = {400, 100};
    row.addComponent<engine::HorizontalLayout>().setSpacing(10);
    // A frame with the row still empty, so the group has had its first chance to lay out and must
    // notice the icons by itself.
    t.frames(1);
    std::vector<Node*> icons;
    for (int i = 0; i < 3; ++i) {
        icons.push_back(&t.world.createNode("icon", &row));
        icons.back()->rect().sizeDelta = {50, 50};
    }
    t.frames(1);
    // The row spans x 440 to 840, and each icon takes 50 plus a gap of 10, so the third starts at
    // 440 + 120 = 560.
    EXPECT_FLOAT_EQ(engine::screenRect(*icons[2]).x, 440 + 2 * 60);
}

TEST(Layout, AGroupLaysOutOnlyWhenWhatItPlacesChanged) {
    // A counting column: each frame either nothing changed (no layout) or one thing did.
    struct CountingColumn : engine::VerticalLayout {
        int layouts = 0;
        // Counts, then hands over to the real layout, so that the positions can be checked along
        // with the number of runs.
        void layoutNow() override {
            ++layouts;
            VerticalLayout::layoutNow();
        }
    };
    TestWorld t;
    Node& column = t.world.createNode("column", &t.canvas());
    column.rect().sizeDelta = {200, 400};
    std::vector<Node*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(&t.world.createNode("row", &column));
        kids.back()->rect().sizeDelta = {100, 50};
    }
    auto& g = column.addComponent<CountingColumn>();
    t.frames(1);
    int before = g.layouts;
    t.frames(3);
    EXPECT_EQ(g.layouts, before) << "nothing changed";
    auto top = [](Node& n) { return engine::screenRect(n).y + engine::screenRect(n).h; };
    struct Step {
        const char* name;
        std::function<void()> change;
        int row;         // the row whose top is checked afterwards
        float topAbove;  // how far below the column's top that row then starts
    };
    // The steps build on one another. Row 1 starts 80 down under the taller first row and at 0
    // once that is hidden; a new row 30 tall on top pushes it to 30, and a spacing of 5 to 35. The
    // new row is not in kids, so index 1 keeps meaning the same node.
    const Step steps[] = {
        {"a taller first row", [&] { kids[0]->rect().sizeDelta = {100, 80}; }, 1, 80},
        {"the first row hidden", [&] { kids[0]->setActive(false); }, 1, 0},
        {"a row added at the top",
         [&] {
             Node& n = t.world.createNode("new", &column);
             n.rect().sizeDelta = {100, 30};
             n.setSiblingIndex(0);
         },
         1, 30},
        {"spacing assigned", [&] { g.setSpacing(5); }, 1, 35},
    };
    float columnTop = top(column);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        // Read again after the change, so the count covers the next frame alone, which has to
        // bring exactly one layout however the change was made.
        before = g.layouts;
        t.frames(1);
        EXPECT_EQ(g.layouts, before + 1);
        EXPECT_FLOAT_EQ(top(*kids[static_cast<size_t>(s.row)]), columnTop - s.topAbove);
        // Laying out moves the rows itself. If the group took its own moves for a change it would
        // run again in each of these frames.
        t.frames(2);
        EXPECT_EQ(g.layouts, before + 1) << "settled";
    }
}

// --- SpriteRig

TEST(SpriteRig, PlayRestartsAndIsRecordedTimeRunsAtTheRigSpeed) {
    TestWorld t;
    auto& rig = t.world.createNode("unit").addComponent<engine::SpriteRig>();
    rig.speed = 2;
    rig.play("idle");
    // Half a second at speed 2 is one second of animation. The time is added up over many frames,
    // hence the tolerance.
    t.advance(0.5f);
    EXPECT_NEAR(rig.animationTime(), 1.0f, 1e-4f);
    rig.play("attack");
    EXPECT_EQ(rig.animationTime(), 0);
    // Playing the animation that already runs is a new play, not a repeat to be ignored, so the
    // history shows attack twice.
    rig.play("attack");
    EXPECT_EQ(rig.animation(), "attack");
    EXPECT_EQ(rig.history(), (std::deque<std::string>{"idle", "attack", "attack"}));
    // With the three plays above this makes 103, so the check on the size holds only while
    // historyLimit is no more than that. walk99 at the back shows that the oldest entries are the
    // ones dropped.
    for (int i = 0; i < 100; ++i) rig.play("walk" + std::to_string(i));
    EXPECT_EQ(rig.history().size(), engine::SpriteRig::historyLimit);
    EXPECT_EQ(rig.history().back(), "walk99");

    rig.setParts("weapon", {"sword", "sword_glow"});
    // setParts stores the parts but does not rebuild; the caller has to call rebuild for that.
    EXPECT_EQ(rig.rebuildCount(), 0);
    rig.rebuild();
    EXPECT_EQ(rig.rebuildCount(), 1);
    EXPECT_EQ(rig.parts.at("weapon").size(), 2u);
}

TEST(SpriteRig, AnimationEventsReachEveryHookEvenPastAFaultyOne) {
    TestWorld t;
    auto& rig = t.world.createNode("unit").addComponent<engine::SpriteRig>();
    std::vector<std::string> heard;
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    int faults = engine::faultCount();
    // Registered ahead of the working hook, so an exception that escaped the round of calls would
    // leave heard empty. It must be counted as a fault instead of reaching fireEvent's caller.
    rig.animationEvents.addListener([](const std::string&) { throw std::runtime_error("broken hook"); });
    rig.animationEvents.addListener([&](const std::string& e) { heard.push_back(e); });
    rig.fireEvent("hit");
    EXPECT_EQ(heard, std::vector<std::string>{"hit"});
    EXPECT_EQ(engine::faultCount(), faults + 1);
}

// --- AudioSource

TEST(AudioSource, PlaysEffectsAndMusicThroughTheWorldsDevice) {
    TempAssets assets;
    // The clip is asked for below as coin, without folder or extension.
    assets.write("voice/coin.json", R"({"notes": [{"freq": 880, "length": 0.05}]})");
    TestWorld t(assets.root);
    auto recorder = std::make_unique<engine::RecordingAudio>();
    // Taken before the pointer is moved away. The move passes on ownership and leaves the object
    // in place, so the reference stays good for as long as the world keeps this device.
    auto& played = *recorder;
    t.world.setAudio(std::move(recorder));
    std::vector<std::string> warnings;
    engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view s) { warnings.emplace_back(s); });

    Node& n = t.world.createNode("speaker");
    auto& fx = n.addComponent<engine::AudioSource>();
    fx.clip = "coin";
    fx.volume = 0.5f;
    fx.play();
    auto& music = n.addComponent<engine::AudioSource>();
    music.clip = "missing";
    // Looping is what sets music apart in the record: this source is noted as music, the one
    // without loop as an effect.
    music.loop = true;
    music.play();  // sound never stops the game: silence under its name, and a warning
    EXPECT_TRUE(music.playing());
    ASSERT_EQ(played.played.size(), 2u);
    EXPECT_EQ(played.played[0].name, "coin");
    EXPECT_EQ(played.played[0].volume, 0.5f);
    EXPECT_FALSE(played.played[0].music);
    EXPECT_TRUE(played.played[1].music);
    // The sink takes messages of any level, so a single entry also means that coin was played
    // without a complaint.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("missing"), std::string::npos);

    t.world.destroy(&n);  // looping music stops with its source
    t.frames(1);
    EXPECT_EQ(played.musicStops, 1);
}

// --- template factories

TEST(Widgets, EveryTypeBuildsFromItsTemplateData) {
    TestWorld t;
    // A single node carries most of the components, and several values are chosen to be corrected
    // on the way in: the slider's 9 is above its maximum of 5, and the text of six characters
    // exceeds its limit of 4.
    auto tree = engine::Templates::parse(engine::Json::parse(R"({"name": "root", "rect": {"size": [600, 400]},
      "components": [
        {"type": "Slider", "min": 1, "max": 5, "value": 9, "wholeNumbers": true, "direction": "bottomToTop"},
        {"type": "Dropdown", "options": ["a", "b"], "value": 1, "caption": "caption"},
        {"type": "TextInput", "text": "abcdef", "placeholder": "...", "characterLimit": 4, "label": "caption"},
        {"type": "ScrollView", "content": "list", "horizontal": true, "vertical": false, "sensitivity": 5},
        {"type": "GridLayout", "cellSize": [10, 20], "spacing": [1, 2], "columns": 3, "padding": [1, 2, 3, 4],
         "childAlignment": "lowerRight", "fitContent": true},
        {"type": "SpriteRenderer", "sprite": "units/knight", "color": [1, 0, 0], "flipX": true, "sortingOrder": 3},
        {"type": "SpriteRig", "animation": "idle", "speed": 1.5, "parts": {"head": ["helm"], "body": ["plate", "cape"]}},
        {"type": "AudioSource", "clip": "coin", "volume": 0.25, "loop": true}],
      "children": [
        {"name": "caption", "components": [{"type": "Label"}]},
        {"name": "list", "rect": {}, "components": [{"type": "VerticalLayout", "spacing": 4},
                                                    {"type": "HorizontalLayout", "padding": 2}]}]})"),
                                         "test");
    Node& n = t.world.templates().instantiate(tree, t.canvas());
    auto& slider = *n.getComponent<engine::Slider>();
    EXPECT_EQ(slider.value(), 5);
    EXPECT_EQ(slider.direction, engine::Slider::Direction::BottomToTop);
    EXPECT_EQ(n.getComponent<engine::Dropdown>()->selectedText(), "b");
    auto& input = *n.getComponent<engine::TextInput>();
    EXPECT_EQ(input.text(), "abcd");
    // Awake runs in component order: the text input wrote the caption after the dropdown did.
    EXPECT_EQ(n.find("caption")->getComponent<engine::Label>()->text, "abcd");
    auto& scroll = *n.getComponent<engine::ScrollView>();
    // The template gives the content by name; the view must end up with the child of this very
    // instance.
    EXPECT_EQ(scroll.content(), n.find("list"));
    EXPECT_TRUE(scroll.horizontal);
    EXPECT_FALSE(scroll.vertical);
    auto& grid = *n.getComponent<engine::GridLayout>();
    EXPECT_EQ(grid.cellSize(), (Vec2{10, 20}));
    // The fourth of the listed numbers is the bottom padding.
    EXPECT_EQ(grid.padding().bottom, 4);
    EXPECT_EQ(grid.childAlignment(), engine::ChildAlignment::LowerRight);
    // Padding may also be a single number in place of the list of four.
    EXPECT_EQ(n.find("list")->getComponent<engine::HorizontalLayout>()->padding().top, 2);
    auto& sprite = *n.getComponent<engine::SpriteRenderer>();
    // The template gives three parts, and the missing alpha becomes 1.
    EXPECT_EQ(sprite.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(sprite.flipX);
    auto& rig = *n.getComponent<engine::SpriteRig>();
    EXPECT_EQ(rig.animation(), "idle");
    EXPECT_EQ(rig.parts.at("body"), (std::vector<std::string>{"plate", "cape"}));
    auto& audio = *n.getComponent<engine::AudioSource>();
    EXPECT_TRUE(audio.loop);
    // Naming a clip and asking for a loop does not start the sound; that takes a call to play.
    EXPECT_FALSE(audio.playing());
}

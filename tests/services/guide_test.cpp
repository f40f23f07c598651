// The tutorial guide over a screen of its own: steps made here (9001…) point at a button of a test
// canvas; the shipped step 605 ends the tutorial.
#include "services/guide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "support/game_fixture.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"
#include "support/test_world.h"

namespace {

// Short form of a tutorial step; Guided turns it into a guideMeta and the two texts that go with
// it.
struct Step {
    int id;
    // Name of the node the step points at; empty when it points at nothing.
    std::string attachUI;
    // Id of the following step; -1 ends the chain.
    int next;
    std::string button;  // the continue text; empty: the click-through
    // Index of the speaker, 0 to 2, whose shadow is taken off; -1 uncovers all three.
    int say = 0;
};

// A game with a store, one button on a canvas and the given steps, ready for goGuide. The button's
// listener captures this, so a Guided has to stay where it was built.
struct Guided {
    GameFixture g;
    TempStore disk;
    engine::Node* target = nullptr;
    std::vector<std::string> pressed;  // what the target's own action saw

    explicit Guided(const std::vector<Step>& steps) {
        g.tools.store = &*disk.store;
        // 0 marks the tutorial as not finished; finishing it stores 1, after which chains no
        // longer start.
        disk.store->save("guideStep", 0);
        engine::Node& screen = g.world.createNode("screen");
        screen.addComponent<engine::Canvas>();
        screen.rect().sizeDelta = {1280, 720};
        screen.setPosition({640, 360, 0});
        engine::Node& b = g.world.createNode("target", &screen);
        b.rect().sizeDelta = {120, 60};
        b.rect().anchoredPosition = {-300, -200};
        b.addComponent<engine::Image>();
        // Records the step shown at the moment of the press, which reveals whether the button's
        // action ran before or after the guide moved on.
        b.addComponent<engine::Button>().onClick.addListener(
            [this] { pressed.push_back("step " + std::to_string(guide().shownStep())); });
        target = &b;
        for (const Step& s : steps) {
            guideMeta m;
            m.id = s.id;
            m.attachUI = s.attachUI;
            m.pos = {0, 0};
            m.size = {20, 20};
            m.next = s.next;
            m.say = s.say;
            m.talkPos = {0, 150};
            g.tools.guideConfig.insert(s.id, m);
            // The guide finds a step's texts by key, with the step's id at the end:
            // guideTalkText9001 and guideTalkButtonText9001.
            text("guideTalkText" + std::to_string(s.id), "words of " + std::to_string(s.id));
            text("guideTalkButtonText" + std::to_string(s.id), s.button);
        }
        g.world.step(TestWorld::frameSeconds);
    }
    // Members are destroyed in reverse order, so disk goes before g; the pointer is cleared while
    // both still exist.
    ~Guided() { g.tools.store = nullptr; }

    void text(const std::string& key, const std::string& value) {
        localMeta l;
        l.key = key;
        // The same words in all four languages, so the checks do not depend on the one in use.
        l.sch = l.tch = l.en = l.jp = value;
        g.tools.localConfig.insert(key, l);
    }
    tutorialGuide& guide() { return guideOf(g.tools); }
    // Null while no step is shown, so callers check it before use.
    engine::Node* panel() { return guide().shownPanel(); }
    // A press where the player would press: through the input queue, one frame.
    void press(const char* path) {
        engine::Node* n = panel() ? panel()->find(path) : nullptr;
        // A failed ASSERT leaves only this helper: the test itself goes on, and its next checks
        // fail as well.
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        g.world.input().click(TestWorld::centreOf(*n));
        g.world.step(TestWorld::frameSeconds);
    }
};

}  // namespace

// The pause is a count, and time stands still while it is above 0. Starting from 1, it goes to 2
// for the whole chain and back to 1, so the dialog's pause still holds; starting from 0, it goes
// to 1 and back, and time runs again.
TEST(Guide, AChainHoldsOnePauseAndGivesBackOnlyItsOwn) {
    for (const float before : {0.0f, 1.0f}) {
        SCOPED_TRACE(before);
        Guided t({{9001, "", 9002, "Go on"}, {9002, "", -1, "Done"}});
        t.g.tools.changePause(before);  // a dialog's pause, or none
        t.g.tools.goGuide(9001);
        EXPECT_EQ(t.g.tools.pauseNum, before + 1);
        EXPECT_EQ(t.g.world.time.timeScale, 0);
        t.press("talk/button");
        EXPECT_EQ(t.guide().shownStep(), 9002);
        EXPECT_EQ(t.g.tools.pauseNum, before + 1);  // one pause for the whole chain
        t.press("talk/button");
        EXPECT_EQ(t.guide().shownStep(), -1);
        EXPECT_EQ(t.g.tools.pauseNum, before);
        EXPECT_EQ(t.g.world.time.timeScale, before > 0 ? 0 : 1);
    }
}

TEST(Guide, TheClickThroughRunsTheElementsOwnActionFirst) {
    // The empty button text makes 9001 a click-through step; 9002 has a text and so waits for its
    // continue button.
    Guided t({{9001, "target", 9002, ""}, {9002, "", -1, "Done"}});
    t.g.tools.goGuide(9001);
    engine::Node* p = t.panel();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->find("talk/button")->activeSelf());
    // The highlight frames the element; only the click-through takes a press there.
    EXPECT_TRUE(p->find("guideLight")->activeSelf());
    EXPECT_NEAR(TestWorld::centreOf(*p->find("guideLight")).x, TestWorld::centreOf(*t.target).x, 0.01f);
    t.g.world.input().click(TestWorld::centreOf(*p->find("talk")));  // the speech does nothing
    t.g.world.step(TestWorld::frameSeconds);
    EXPECT_EQ(t.guide().shownStep(), 9001);
    t.press("guideButton");
    // Had the guide moved on before running the button's action, this would read step 9002.
    EXPECT_EQ(t.pressed, std::vector<std::string>{"step 9001"});
    EXPECT_EQ(t.guide().shownStep(), 9002);
    // A continue step only points: the element's press does not go through.
    Guided c({{9003, "target", -1, "Got it"}});
    c.g.tools.goGuide(9003);
    EXPECT_FALSE(c.panel()->find("guideButton")->activeSelf());
    c.g.world.input().click(TestWorld::centreOf(*c.target));
    c.g.world.step(TestWorld::frameSeconds);
    EXPECT_TRUE(c.pressed.empty());
    EXPECT_EQ(c.guide().shownStep(), 9003);
}

// Each shadow is on unless its index equals say. So 1 gives on, off, on; 7 matches none and leaves
// all three on; -1 is the exception that turns all three off.
TEST(Guide, TheSpeakerIsUncovered) {
    struct Case {
        int say;
        std::vector<bool> covered;
    } cases[] = {{0, {false, true, true}}, {1, {true, false, true}}, {2, {true, true, false}},
                 {-1, {false, false, false}}, {7, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.say);
        Guided t({{9001, "", -1, "Go on", c.say}});
        t.g.tools.goGuide(9001);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.panel()->find("talk/heroShadow" + std::to_string(i))->activeSelf(), c.covered[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(t.panel()->find("talk/text")->getComponent<engine::Label>()->text, "words of 9001");
    }
}

// A skipped step passes control to its next one. With 9001 pointing nowhere, 9002 is shown under
// one pause; if 9001 was also the last, the chain ends at once and no pause remains.
TEST(Guide, AStepWhoseElementIsNotShownIsSkippedWithALogLine) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int shownAfter;  // the step on screen once the chain started (-1: the chain is over)
    } cases[] = {
        {"missing in the middle", {{9001, "nowhere", 9002, ""}, {9002, "", -1, "Done"}}, 9002},
        {"missing at the end", {{9001, "nowhere", -1, ""}}, -1},
        {"hidden", {{9001, "target", 9002, ""}, {9002, "", -1, "Done"}}, 9002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Guided t(c.steps);
        // The node still exists here but is inactive, which has to count the same as a missing
        // one.
        if (std::string(c.name) == "hidden") t.target->setActive(false);
        std::vector<std::string> lines;
        // Installed after the fixture is built, so lines logged during set-up do not enter the
        // count below.
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view s) { lines.emplace_back(s); });
        t.g.tools.goGuide(9001);
        EXPECT_EQ(t.guide().shownStep(), c.shownAfter);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("step 9001"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("skipped"), std::string::npos) << lines[0];
        EXPECT_EQ(t.g.tools.pauseNum, c.shownAfter == -1 ? 0 : 1);
        // Skipping must not press the element on the player's behalf.
        EXPECT_TRUE(t.pressed.empty());
    }
}

TEST(Guide, AChainAskedForDuringAnotherOrAFadeWaits) {
    // Two separate chains: both steps end with -1, so 9011 can only appear through its own
    // goGuide.
    Guided t({{9001, "", -1, "Go on"}, {9011, "", -1, "Go on"}});
    t.g.tools.goGuide(9001);
    t.g.tools.goGuide(9011);
    EXPECT_EQ(t.guide().shownStep(), 9001);
    t.press("talk/button");
    EXPECT_EQ(t.guide().shownStep(), 9011);
    // 1 and not 2: the waiting chain took no pause when it was asked for, and the first gave its
    // own back on ending.
    EXPECT_EQ(t.g.tools.pauseNum, 1);
    t.press("talk/button");
    EXPECT_EQ(t.g.tools.pauseNum, 0);

    // During a fade the chain would freeze it (its cover takes every press): it starts after.
    bool lit = false;
    t.g.tools.loadBlack(0, 0, nullptr, [&] { lit = true; });
    t.g.tools.goGuide(9001);
    EXPECT_EQ(t.guide().shownStep(), -1);
    // Bounded to 240 frames, so a chain that never starts fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 240 && t.guide().shownStep() == -1; ++i) t.g.world.step(TestWorld::frameSeconds);
    // The fade's callback has run by the time the step appears.
    EXPECT_TRUE(lit);
    EXPECT_EQ(t.guide().shownStep(), 9001);
}

TEST(Guide, Step605EndsTheTutorialForGood) {
    Guided t({});
    int told = 0;
    // Counts the finished signal, which has to fire once even though endTutorial is called again
    // below.
    engine::Connection link = t.guide().finished.connect([&] { ++told; });
    t.g.tools.goGuide(605);
    ASSERT_EQ(t.guide().shownStep(), 605);
    t.press("talk/button");
    EXPECT_EQ(t.disk.store->load<int>("guideStep"), 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(t.g.tools.pauseNum, 0);
    EXPECT_FALSE(t.g.tools.guideRunning());
    // With guideStep at 1, goGuide ignores these chains: nothing is shown, not even for a frame.
    for (int chain : {100, 200, 300, 400, 500, 600}) {
        t.g.tools.goGuide(chain);
        EXPECT_EQ(t.guide().shownStep(), -1) << chain;
    }
    endTutorial(t.g.tools);  // the run's end after it changes nothing
    EXPECT_EQ(told, 1);
}

// The run ends with step 605 still on the screen and its button unpressed, so guideStep becomes 1
// through missionComplete alone, whichever way the run went.
TEST(Guide, TheFirstRunsEndEndsTheTutorialWonOrLost) {
    for (const bool win : {false, true}) {
        SCOPED_TRACE(win);
        // Declared before the fixture, so the store outlives the tools that point at it.
        TempStore disk;
        RunFixture f;
        f.tools.store = &*disk.store;
        disk.store->save("guideStep", 0);
        f.tools.goGuide(605);  // a step on the screen when the run ends goes with its pause
        ASSERT_EQ(guideOf(f.tools).shownStep(), 605);
        f.mg.missionComplete(win, false);
        EXPECT_EQ(disk.store->load<int>("guideStep"), 1);
        EXPECT_EQ(guideOf(f.tools).shownStep(), -1);
        EXPECT_EQ(f.tools.pauseNum, 0);
        f.tools.store = nullptr;
    }
}

// What the frame visits (components that leave and rejoin the update list, the fixed-step list)
// and the caches of activity and transforms that ancestors' changes clear.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "script.h"
#include "support/test_world.h"

using engine::Node;
using engine::Vec3;
using Log = std::vector<std::string>;

namespace {
// A behaviour that only updates: it stays off the fixed-step list.
struct Plain : engine::Component {
    int updates = 0;
    void update() override { ++updates; }
};
}  // namespace

TEST(Processing, ARejoinedBehaviourTakesItsOldPlace) {
    Log log;
    TestWorld t;
    Script& a = addScript(t.world.createNode("a"), "a", log);
    Script& b = addScript(t.world.createNode("b"), "b", log);
    Script& c = addScript(t.world.createNode("c"), "c", log);
    t.frames(1);
    a.setProcessing(false);
    b.setProcessing(false);
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"c.update"}));
    // Woken in the reverse order: the frame still runs them in creation order.
    b.setProcessing(true);
    a.setProcessing(true);
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"a.update", "b.update", "c.update"}));
}

TEST(Processing, WokenDuringTheFrameRunsWhereItWouldHaveRun) {
    Log log;
    TestWorld t;
    Script* first = &addScript(t.world.createNode("f"), "f", log);
    Script& waker = addScript(t.world.createNode("w"), "w", log);
    Script* last = &addScript(t.world.createNode("l"), "l", log);
    t.frames(1);
    first->setProcessing(false);
    last->setProcessing(false);
    t.frames(1);
    // The waker runs between them: the one behind it runs this frame, the one before it next frame.
    waker.onUpdate = [&](Script&) {
        first->setProcessing(true);
        last->setProcessing(true);
        waker.onUpdate = nullptr;
    };
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"w.update", "l.update"}));
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"f.update", "w.update", "l.update"}));
}

TEST(Processing, OnlyOverridersTakeFixedSteps) {
    Log log;
    TestWorld t;
    int fixed = 0;
    Script& s = addScript(t.world.createNode("s"), "s", log);
    s.onFixed = [&](Script&) { ++fixed; };
    auto& plain = t.world.createNode("p").addComponent<Plain>();
    t.frames(3);
    EXPECT_FALSE(plain.wantsFixedUpdate());
    EXPECT_GT(fixed, 0);
    EXPECT_EQ(plain.updates, 3);
}

TEST(Caches, ActivityFollowsEveryAncestor) {
    TestWorld t;
    Node& a = t.world.createNode("a");
    Node& b = t.world.createNode("b", &a);
    Node& c = t.world.createNode("c", &b);
    Node& other = t.world.createNode("other");
    EXPECT_TRUE(c.activeInHierarchy());
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    a.setActive(true);
    b.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    c.setParent(&other);
    EXPECT_TRUE(c.activeInHierarchy());
    other.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
}

TEST(Caches, WorldPositionFollowsEveryAncestorChange) {
    TestWorld t;
    Node& a = t.world.createNode("a");
    Node& b = t.world.createNode("b", &a);
    Node& c = t.world.createNode("c", &b);
    c.setLocalPosition({1, 0, 0});
    EXPECT_EQ(c.position(), (Vec3{1, 0, 0}));
    a.setLocalPosition({10, 0, 0});
    EXPECT_EQ(c.position(), (Vec3{11, 0, 0}));
    b.setLocalScale({2, 2, 1});
    EXPECT_EQ(c.position(), (Vec3{12, 0, 0}));
    b.setLocalRotation(90);
    EXPECT_NEAR(c.position().x, 10, 1e-5);
    EXPECT_NEAR(c.position().y, 2, 1e-5);
    Node& d = t.world.createNode("d");
    d.setLocalPosition({0, 5, 0});
    c.setParent(&d, false);
    EXPECT_EQ(c.position(), (Vec3{1, 5, 0}));
    // An interface node under a rectangle: the parent's size moves its anchor.
    Node& panel = t.world.createNode("panel");
    panel.rect().sizeDelta = {100, 100};
    Node& corner = t.world.createNode("corner", &panel);
    corner.rect().anchorMin = corner.rect().anchorMax = {1, 1};
    EXPECT_EQ(corner.position(), (Vec3{50, 50, 0}));
    panel.rect().sizeDelta = {200, 100};
    EXPECT_EQ(corner.position(), (Vec3{100, 50, 0}));
    EXPECT_EQ(corner.rectSize(), (engine::Vec2{100, 100}));
}

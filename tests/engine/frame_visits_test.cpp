// What the frame visits (components that leave and rejoin the update list, the fixed-step list)
// and the caches of activity and transforms that ancestors' changes clear.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/widgets.h"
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
    addScript(t.world.createNode("c"), "c", log);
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

TEST(Processing, BehavioursUnderAnInactiveNodeLeaveTheListAndComeBackInOrder) {
    Log log;
    TestWorld t;
    Node& panel = t.world.createNode("panel");
    Node& inner = t.world.createNode("inner", &panel);
    addScript(t.world.createNode("a"), "a", log);
    addScript(panel, "p", log);
    addScript(inner, "i", log);
    Node& shut = t.world.createNode("shut", &inner);
    shut.setActive(false);
    addScript(shut, "s", log);  // made under an inactive node: it waits there
    addScript(t.world.createNode("z"), "z", log);
    t.frames(1);
    EXPECT_EQ(t.world.lastVisits().listed, 4u);
    // Turned off during a frame by the first behaviour: the ones below it are not visited.
    log.clear();
    log.reserve(16);
    t.world.find("a")->getComponent<Script>()->onUpdate = [&](Script& a) {
        panel.setActive(false);
        a.onUpdate = nullptr;
    };
    t.frames(1);
    EXPECT_EQ(log, (Log{"a.update", "z.update"}));
    EXPECT_EQ(t.world.lastVisits().listed, 4u);
    t.frames(1);
    EXPECT_EQ(t.world.lastVisits().listed, 2u);
    // Back on (and the shut node with it): every behaviour at its place by creation order.
    panel.setActive(true);
    shut.setActive(true);
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"a.update", "p.update", "i.update", "s.start", "s.update", "z.update"}));
    // Moved under an inactive parent and back.
    Node& off = t.world.createNode("off");
    off.setActive(false);
    inner.setParent(&off);
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"a.update", "p.update", "z.update"}));
    inner.setParent(&panel);
    log.clear();
    t.frames(1);
    EXPECT_EQ(log, (Log{"a.update", "p.update", "i.update", "s.update", "z.update"}));
}

TEST(Processing, ALayoutGroupSleepsUntilWhatItReadsChanges) {
    TestWorld t;
    Node& outer = t.world.createNode("outer", &t.canvas());
    outer.rect().sizeDelta = {300, 300};
    Node& column = t.world.createNode("column", &outer);
    column.rect().anchorMax = {1, 1};
    column.rect().anchorMin = {0, 0};
    std::vector<Node*> kids;
    for (int i = 0; i < 3; ++i) {
        kids.push_back(&t.world.createNode("row", &column));
        kids.back()->rect().sizeDelta = {100, 50};
    }
    auto& g = column.addComponent<engine::VerticalLayout>();
    t.frames(2);
    EXPECT_FALSE(g.processing()) << "nothing to do";
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a row's rectangle", [&] { kids[0]->rect().sizeDelta = {100, 70}; }},
        {"a row turned off", [&] { kids[1]->setActive(false); }},
        {"a row turned on", [&] { kids[1]->setActive(true); }},
        {"a row moved in the order", [&] { kids[2]->setSiblingIndex(0); }},
        {"a row's depth", [&] { kids[0]->setLocalPosition({0, 0, 3}); }},
        {"a row added", [&] { t.world.createNode("new", &column).rect().sizeDelta = {10, 10}; }},
        {"a row destroyed", [&] { t.world.destroy(column.find("new")); }},
        {"a row moved elsewhere", [&] { kids[1]->setParent(&outer); }},
        {"a row moved back", [&] { kids[1]->setParent(&column); }},
        {"its own rectangle", [&] { column.rect().anchorMax = {1, 0.5f}; }},
        {"its parent's size", [&] { outer.rect().sizeDelta = {300, 400}; }},
        {"a setting", [&] { g.setSpacing(4); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_TRUE(g.processing());
        // (A destroyed row leaves the children at the frame's end, which wakes the group once more.)
        t.frames(2);
        EXPECT_FALSE(g.processing());
        // Asleep, it still placed the rows as a group that looked every frame would have.
        const std::vector<Node*> before = [&] {
            std::vector<Node*> v;
            for (auto& ch : column.children()) v.push_back(ch.get());
            return v;
        }();
        std::vector<engine::Vec3> placed;
        for (Node* n : before) placed.push_back(n->localPosition());
        g.layoutNow();
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i]->localPosition(), placed[i]) << i;
    }
    // A move of the whole group, a turn or a scale of an unrelated node wake nothing.
    t.world.createNode("elsewhere", &t.canvas()).rect().sizeDelta = {5, 5};
    kids[0]->setLocalScale({2, 2, 1});
    t.frames(1);
    EXPECT_FALSE(g.processing());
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

namespace {
// worldToLocal as every ancestor applies it, none passed by: the reference for the bits.
Vec3 fullWorldToLocal(const Node& n, Vec3 p) {
    if (n.parent()) p = fullWorldToLocal(*n.parent(), p);
    p = p - n.localPosition();
    if (const float r = -n.localRotation(); r != 0) {
        const float rad = r * static_cast<float>(std::numbers::pi / 180.0), c = std::cos(rad), s = std::sin(rad);
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    const Vec3 k = n.localScale();
    return {k.x != 0 ? p.x / k.x : 0, k.y != 0 ? p.y / k.y : 0, k.z != 0 ? p.z / k.z : 0};
}
bool sameBits(Vec3 a, Vec3 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}  // namespace

// Ancestors that neither move, turn nor scale are passed by; the answer keeps every bit, -0 too,
// and an ancestor that starts to move (or sits at -0, which is no identity) is seen at once.
TEST(Caches, WorldToLocalKeepsTheBitsPastStillAncestors) {
    TestWorld t;
    Node& still = t.world.createNode("still");
    Node& moved = t.world.createNode("moved", &still);
    Node& unit = t.world.createNode("unit", &moved);
    Node& child = t.world.createNode("child", &unit);
    moved.setLocalPosition({0, -0.9f, 0});
    unit.setLocalScale({2, 2, 1});
    const Vec3 points[] = {{-0.0f, 0.3f, 0}, {1.1f, -0.0f, -0.0f}, {-7.3f, 2.2f, 0.01f}};
    struct Case {
        const char* what;
        Vec3 stillAt;
        float stillTurn;
    } cases[] = {
        {"at +0", {0, 0, 0}, 0},
        {"at -0 on x", {-0.0f, 0, 0}, 0},
        {"moved", {0.25f, 0, 0}, 0},
        {"turned", {0, 0, 0}, 30},
        {"back at +0", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        still.setLocalPosition(c.stillAt);
        still.setLocalRotation(c.stillTurn);
        for (Vec3 p : points) {
            EXPECT_TRUE(sameBits(child.worldToLocal(p), fullWorldToLocal(child, p))) << c.what;
            EXPECT_TRUE(sameBits(unit.worldToLocal(p), fullWorldToLocal(unit, p))) << c.what;
            child.setPosition(p);
            EXPECT_TRUE(sameBits(child.localPosition(), fullWorldToLocal(unit, p))) << c.what;
        }
    }
    // Under still ancestors only, -0 stays -0.
    Node& top = t.world.createNode("top", &still);
    top.setPosition({-0.0f, 1, 0});
    EXPECT_EQ(std::bit_cast<uint32_t>(top.localPosition().x), std::bit_cast<uint32_t>(-0.0f));
}

// The component list's version moves with every join and every removal, so that a view kept of
// it (a unit's statuses) is rebuilt.
TEST(Caches, ComponentsVersionMovesWithTheList) {
    TestWorld t;
    Node& n = t.world.createNode("n");
    const uint32_t before = n.componentsVersion();
    Plain& p = n.addComponent<Plain>();
    const uint32_t added = n.componentsVersion();
    EXPECT_NE(added, before);
    t.world.destroy(&p);
    EXPECT_EQ(n.componentsVersion(), added);  // still listed until the frame's end
    t.frames(1);
    EXPECT_NE(n.componentsVersion(), added);
    EXPECT_TRUE(n.components().empty());
}

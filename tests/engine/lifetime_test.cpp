// Weak handles, deferred destruction, update order and when awake runs.
#include <gtest/gtest.h>

#include "engine/json.h"
#include "engine/world.h"
#include "script.h"
#include "support/test_world.h"

using engine::Node;
using engine::Weak;
using Log = std::vector<std::string>;

TEST(Handles, ReadEmptyOnlyAfterTheEndOfFrame) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    Node& n = t.world.createNode("unit");
    Node& child = t.world.createNode("shadow", &n);
    Weak<Node> node(&n);
    Weak<Script> onChild(&addScript(child, "s", log));

    t.world.destroy(&n);
    // Still readable for the rest of the frame: code later in this frame may refer to it.
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->destroyPending());
    EXPECT_TRUE(onChild);
    EXPECT_EQ(t.node("unit"), &n);

    t.frames(1);
    EXPECT_FALSE(node);
    EXPECT_FALSE(onChild);  // a component of a destroyed node goes with it
    EXPECT_EQ(t.node("unit"), nullptr);
}

TEST(Handles, SlotReuseNeverRevivesAnOldHandle) {
    TestWorld t;
    Node& first = t.world.createNode("first");
    Weak<Node> old(&first);
    uint32_t slot = first.objectIndex();
    // Many lives of the same slot: none of them answers to the first handle.
    for (int i = 0; i < 1000; ++i) {
        Node* n = t.world.find(i == 0 ? "first" : "again");
        t.world.destroy(n);
        t.world.flushDestroyed();
        Node& again = t.world.createNode("again");
        ASSERT_EQ(again.objectIndex(), slot);
        ASSERT_FALSE(old);
        ASSERT_EQ(Weak<Node>(&again).get(), &again);
    }
}

TEST(Destroy, OnDestroyRunsAtTheEndOfTheFrameChildrenFirst) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    Node& parent = t.world.createNode("parent");
    Node& child = t.world.createNode("child", &parent);
    Node& grandchild = t.world.createNode("grandchild", &child);
    addScript(parent, "parent", log);
    addScript(child, "child", log);
    addScript(grandchild, "grandchild", log);
    addScript(t.world.createNode("killer"), "killer", log, [&](Script& s) {
        s.onUpdate = [&](Script& self) {
            if (self.world().time.frameCount == 2) self.world().destroy(&parent);
        };
    });
    t.frames(1);
    log.clear();

    t.frames(1);
    Log expected{"parent.update",      "child.update",  "grandchild.update", "killer.update",
                 "grandchild.destroy", "child.destroy", "parent.destroy"};
    EXPECT_EQ(log, expected);
}

TEST(Destroy, ComponentDestroyedDuringUpdateFinishesItsCallAndNeverRunsAgain) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    Node& n = t.world.createNode("n");
    Script* later = nullptr;
    std::string seenAfterSelfDestroy;
    addScript(n, "first", log, [&](Script& s) {
        s.onUpdate = [&](Script& self) {
            if (self.world().time.frameCount != 2) return;
            self.world().destroy(later);  // later in this frame's order: it must not run now
            self.world().destroy(&self);
            seenAfterSelfDestroy = self.node().name;  // the rest of this call still runs
        };
    });
    later = &addScript(n, "later", log);
    t.frames(1);
    log.clear();

    t.frames(3);
    EXPECT_EQ(seenAfterSelfDestroy, "n");
    // Destroyed components go in the order they were destroyed.
    Log expected{"first.update", "later.destroy", "first.destroy"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(n.components().empty());
}

TEST(Destroy, DestroyingAndSpawningInsideOnDestroyIsSafe) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    Node& unit = t.world.createNode("unit");
    Node& body = t.world.createNode("body", &unit);
    Node& other = t.world.createNode("other");
    addScript(other, "other", log);
    addScript(body, "body", log, [&](Script& s) {
        s.onDestroyed = [&](Script& self) {
            engine::World& w = self.world();
            w.destroy(&other);                                   // another tree, queued from inside the flush
            w.destroy(&self.node());                             // already going: nothing happens twice
            addScript(w.createNode("remains"), "remains", log);  // outlives the unit
            addScript(w.createNode("spark", &unit), "spark", log);  // under the dying parent: goes too
        };
    });
    t.world.destroy(&unit);
    addScript(unit, "added", log);  // to a node on its way out: goes with it, never runs
    t.frames(1);

    EXPECT_EQ(t.node("unit"), nullptr);
    EXPECT_EQ(t.node("other"), nullptr);
    ASSERT_NE(t.node("remains"), nullptr);
    EXPECT_EQ(countOf(log, "body.destroy"), 1u);
    EXPECT_EQ(countOf(log, "spark.destroy"), 1u);
    EXPECT_EQ(countOf(log, "other.destroy"), 1u);
    EXPECT_EQ(countOf(log, "remains.destroy"), 0u);
    EXPECT_EQ(countOf(log, "added.update"), 0u);
}

TEST(UpdateOrder, CreationOrderAndLateJoinersStartOnTheNextFrame) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    Node& x = t.world.createNode("x");
    Node& y = t.world.createNode("y");
    addScript(x, "a", log, [&](Script& s) {
        s.onUpdate = [&](Script& self) {
            if (self.world().time.frameCount == 1) addScript(self.world().createNode("late"), "late", log);
        };
    });
    addScript(y, "b", log);
    addScript(x, "c", log);  // on the first node, but made last: updates last

    t.frames(1);
    Log frame1{"a.awake",    "b.awake", "c.awake",  "a.start", "a.update",
               "late.awake", "b.start", "b.update", "c.start", "c.update"};
    EXPECT_EQ(log, frame1);

    log.clear();
    t.frames(1);
    Log frame2{"a.update", "b.update", "c.update", "late.start", "late.update"};
    EXPECT_EQ(log, frame2);
}

TEST(UpdateOrder, TemplateAwakeRunsOnceTheWholeTreeExists) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    std::string found;
    t.world.templates().registerType("FindsButton", [&](Node& n, const engine::Json&) -> engine::Component& {
        return addScript(n, "panel", log, [&](Script& s) {
            s.onAwake = [&](Script& self) {
                Node* ok = self.node().find("body/ok");
                found = ok ? ok->name : "missing";
            };
        });
    });
    auto tree = engine::Templates::parse(engine::Json::parse(R"({"name": "panel",
        "components": [{"type": "FindsButton"}],
        "children": [{"name": "body", "children": [{"name": "ok"}]}]})"),
                                         "test");
    t.world.templates().instantiate(tree, t.world.root());
    EXPECT_EQ(found, "ok");
    EXPECT_EQ(log, Log{"panel.awake"});
}

// Trigger contacts between colliders, and the orthographic camera.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/world.h"
#include "script.h"
#include "support/test_world.h"

using engine::Collider;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
using Log = std::vector<std::string>;

namespace {
// Sets the radius and leaves the shape alone, so these tests count on a new collider being a
// circle.
Collider& circle(Node& n, float radius) {
    auto& c = n.addComponent<Collider>();
    c.radius = radius;
    return c;
}
Collider& boxCollider(Node& n, Vec2 size) {
    auto& c = n.addComponent<Collider>();
    c.shape = Collider::Shape::Box;
    c.size = size;
    return c;
}
}  // namespace

TEST(Triggers, EnterOnceOnBothSidesPerOverlap) {
    Log log;
    TestWorld t;
    Node& a = t.world.createNode("a");
    Node& b = t.world.createNode("b");
    circle(a, 0.5f);
    circle(b, 0.5f);
    addScript(a, "a", log);
    addScript(b, "b", log);
    // Packs both counts into one number: the tens count the contacts a logged with b, the units
    // those b logged with a. One contact seen by both gives 11, a second gives 22, and a callback
    // that one side misses or gets twice breaks the pattern.
    auto enters = [&] { return countOf(log, "a.enter:b") * 10 + countOf(log, "b.enter:a"); };

    b.setPosition({3, 0, 0});
    t.advance(0.1f);
    EXPECT_EQ(enters(), 0u);
    // The centres are 0.9 apart and the radii add up to 1.0, so the circles overlap.
    b.setPosition({0.9f, 0, 0});
    t.advance(0.1f);
    EXPECT_EQ(enters(), 11u);
    b.setPosition({0.5f, 0.2f, 0});  // still overlapping: no new contact
    t.advance(0.1f);
    EXPECT_EQ(enters(), 11u);
    // One step spent apart ends the contact, so the overlap at 0.8 that follows counts as a new
    // one on both sides.
    b.setPosition({3, 0, 0});
    t.advance(0.1f);
    b.setPosition({0, 0.8f, 0});
    t.advance(0.1f);
    EXPECT_EQ(enters(), 22u);
}

TEST(Triggers, ShapesOverlap) {
    struct Case {
        const char* name;
        bool boxA;
        bool boxB;
        Vec3 b;        // position of the second shape; the first sits at the origin
        float scaleB;  // uniform scale of the second shape's node
        bool overlaps;
    };
    // Circles have radius 0.5, boxes are 2 × 2.
    const Case cases[] = {
        {"circles just touching", false, false, {0.99f, 0, 0}, 1, true},
        {"circles apart", false, false, {1.01f, 0, 0}, 1, false},
        {"a scaled circle reaches further", false, false, {1.4f, 0, 0}, 2, true},
        {"circle beside a box edge", true, false, {1.4f, 0, 0}, 1, true},
        {"circle off a box corner", true, false, {1.4f, 1.4f, 0}, 1, false},
        {"circle inside a box", true, false, {0.2f, -0.3f, 0}, 1, true},
        {"boxes overlapping", true, true, {1.9f, 1.9f, 0}, 1, true},
        {"boxes apart", true, true, {2.1f, 0, 0}, 1, false},
    };
    // The limits behind the table: two circles reach 0.5 + 0.5 = 1.0, and with the second scaled
    // by 2 they reach 1.5, beyond 1.4. A box edge at 1 plus the radius also reaches 1.5. From the
    // box corner (1, 1) to (1.4, 1.4) is about 0.57, more than the radius. Two boxes reach 2 on
    // each axis.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        Node& na = t.world.createNode("a");
        Node& nb = t.world.createNode("b");
        nb.setPosition(c.b);
        nb.setLocalScale({c.scaleB, c.scaleB, 1});
        Collider& a = c.boxA ? boxCollider(na, {2, 2}) : circle(na, 0.5f);
        Collider& b = c.boxB ? boxCollider(nb, {2, 2}) : circle(nb, 0.5f);
        EXPECT_EQ(a.overlaps(b), c.overlaps);
        // Asked from the other side too, since a mixed pair is then circle against box instead of
        // box against circle.
        EXPECT_EQ(b.overlaps(a), c.overlaps);
    }
}

TEST(Triggers, DestroyingTheOtherSideInsideTheCallbackIsSafe) {
    Log log;
    TestWorld t;
    Node& bullet = t.world.createNode("bullet");
    Node& target = t.world.createNode("target");
    circle(bullet, 0.2f);
    circle(target, 0.5f);
    addScript(bullet, "bullet", log, [](Script& s) {
        s.onTrigger = [](Script& self, Collider& other) {
            // The other node goes first, so its own callback for this same contact is still due
            // when it is marked for destruction.
            self.world().destroy(&other.node());
            self.world().destroy(&self.node());
        };
    });
    addScript(target, "target", log);
    t.advance(0.1f);
    EXPECT_EQ(countOf(log, "bullet.enter:target"), 1u);
    EXPECT_EQ(countOf(log, "target.enter:bullet"), 0u);  // already on its way out
    EXPECT_EQ(t.node("bullet"), nullptr);
    EXPECT_EQ(t.node("target"), nullptr);
    t.advance(0.1f);
    EXPECT_EQ(t.world.triggers().colliderCount(), 0u);
}

TEST(Camera, WorldAndScreenRoundTrip) {
    TestWorld t;
    // The size is half the visible height, so 5.5 shows 11 units. On the 1280 by 720 screen the
    // expected values imply, that is about 65.5 pixels a unit, with y growing upwards.
    t.world.camera.orthographicSize = 5.5f;
    // The screen height shows 11 world units: y = ±5.5 lands on the top and bottom edges.
    EXPECT_FLOAT_EQ(t.world.worldToScreen({0, 5.5f, 0}).y, 720);
    EXPECT_FLOAT_EQ(t.world.worldToScreen({0, -5.5f, 0}).y, 0);
    EXPECT_EQ(t.world.worldToScreen({0, 0, 0}), (Vec2{640, 360}));

    t.world.camera.position = {2, -1, -10};
    // Measured from the camera at (2, -1), the farthest point lies 9.25 units to the left, still
    // within the half width of 5.5 * 1280 / 720, about 9.78.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{-7.25f, 3.5f, 0}, Vec3{9.75f, -5.5f, 0}}) {
        Vec3 back = t.world.screenToWorld(t.world.worldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    EXPECT_EQ(t.world.worldToScreen({2, -1, 0}), (Vec2{640, 360}));  // the camera looks at the centre
}

// Scaled time, fixed steps, timed waits and tweens.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/dispatch.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "script.h"
#include "support/test_world.h"

using engine::Node;
using engine::Vec3;
using Log = std::vector<std::string>;

TEST(Time, DeltaTimeIsScaledByTimeScale) {
    TestWorld t;
    t.world.time.timeScale = 0.5f;
    t.world.step(0.1f);
    EXPECT_FLOAT_EQ(t.world.time.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(t.world.time.unscaledDeltaTime, 0.1f);
    // The expected value is computed in float and then widened. 0.1f is about 0.1000000015, so a
    // plain double 0.05 would miss by far more than the four units in the last place that
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(t.world.time.time, static_cast<double>(0.1f * 0.5f));
    EXPECT_DOUBLE_EQ(t.world.time.unscaledTime, static_cast<double>(0.1f));
}

TEST(Time, FixedStepsComeFromAnAccumulator) {
    struct Case {
        float timeScale;
        int frames;
        int steps;
    };
    // Sixty frames are one second and hold 50 steps, so a step is 0.02 s of scaled time. Six
    // frames are 0.1 s and give 5, half speed gives 25, double speed 100 and a stopped clock none.
    for (Case c : {Case{1, 60, 50}, Case{1, 6, 5}, Case{0.5f, 60, 25}, Case{2, 60, 100}, Case{0, 60, 0}}) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << ", " << c.frames << " frames");
        Log log;
        TestWorld t;
        int steps = 0;
        addScript(t.world.createNode("physics"), "p", log,
                  [&](Script& s) { s.onFixed = [&](Script&) { ++steps; }; });
        // With the scale at zero the script starts while the accumulator stays empty. A starting
        // frame at normal speed would leave part of a step behind and could shift the counts
        // below.
        t.world.time.timeScale = 0;
        t.frames(1);  // starts the behaviour without a step
        t.world.time.timeScale = c.timeScale;
        t.frames(c.frames);
        EXPECT_EQ(steps, c.steps);
    }
}

// At half speed a scaled second takes two real ones, so the unscaled wait ends at frame 60 and the
// scaled one at frame 120, the last that advance runs. A result of 0 would mean that the wait did
// not run.
TEST(Waits, ScaledAndUnscaledClocks) {
    TestWorld t;
    Node& owner = t.world.createNode("owner");
    uint64_t scaledAt = 0, unscaledAt = 0;
    t.world.after(&owner, 1.0f, [&] { scaledAt = t.world.time.frameCount; });
    t.world.afterUnscaled(&owner, 1.0f, [&] { unscaledAt = t.world.time.frameCount; });
    t.world.time.timeScale = 0.5f;
    t.advance(2.0f);
    EXPECT_EQ(unscaledAt, 60u);
    EXPECT_EQ(scaledAt, 120u);
}

TEST(Waits, PausedTimeRunsNoScaledWait) {
    TestWorld t;
    Node& owner = t.world.createNode("owner");
    int scaled = 0, unscaled = 0;
    t.world.after(&owner, 0.1f, [&] { ++scaled; });
    t.world.afterUnscaled(&owner, 0.1f, [&] { ++unscaled; });
    t.world.time.timeScale = 0;
    // Five real seconds add nothing to the scaled clock, so it stays short of 0.1, while the
    // unscaled wait comes due and must run once, not again and again.
    t.advance(5);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
}

TEST(Waits, ZeroWaitRunsOnTheNextFrameAndChainsOneFrameALink) {
    Log log;
    TestWorld t;
    Node& owner = t.world.createNode("owner");
    std::vector<uint64_t> ranAt;
    // Held in a named std::function so that the body can schedule itself. It captures by
    // reference, so link and ranAt must live through the frames below. The size is tested after
    // the push: the runs in frames 2 and 3 schedule a follower, the one in frame 4 does not.
    std::function<void()> link = [&] {
        ranAt.push_back(t.world.time.frameCount);
        if (ranAt.size() < 3) t.world.after(&owner, 0, link);
    };
    addScript(owner, "s", log, [&](Script& s) {
        s.onUpdate = [&](Script& self) {
            // onUpdate is called each frame, so the test for frame 1 starts the chain just once.
            // This first wait belongs to the script, the later links to its node.
            if (self.world().time.frameCount == 1) self.world().after(&self, 0, link);
        };
    });
    t.frames(1);
    EXPECT_TRUE(ranAt.empty());  // made during frame 1: not in frame 1
    t.frames(5);
    EXPECT_EQ(ranAt, (std::vector<uint64_t>{2, 3, 4}));
}

TEST(Waits, DueInTheSameFrameRunByDueTimeThenByCreation) {
    TestWorld t;
    Node& owner = t.world.createNode("owner");
    std::string order;
    t.world.after(&owner, 0.05f, [&] { order += "b"; });
    t.world.after(&owner, 0.03f, [&] { order += "a"; });
    t.world.after(&owner, 0.05f, [&] { order += "c"; });
    t.world.after(nullptr, 0.04f, [&] { order += "w"; });  // owned by the world
    // A single step makes all four due together. By due time a (0.03) and w (0.04) come first,
    // then b and c, both at 0.05, in the order they were made.
    t.world.step(0.1f);
    EXPECT_EQ(order, "awbc");
}

TEST(Waits, AWaitDiesWithItsOwner) {
    Log log;  // outlives the world, whose end runs onDestroy
    TestWorld t;
    Node& gone = t.world.createNode("gone");
    Node& victim = t.world.createNode("victim");
    Node& keeper = t.world.createNode("keeper");
    Script& part = addScript(keeper, "part", log);
    std::string ran;
    t.world.after(&gone, 0.5f, [&] { ran += "gone "; });
    t.world.after(&part, 0.5f, [&] { ran += "part "; });
    // Due in the same frame: the first destroys the owner of the second.
    t.world.after(&keeper, 1.0f, [&] {
        ran += "keeper ";
        t.world.destroy(&victim);
    });
    // Made after the keeper's wait with the same due time, so it comes second. Its owner has to be
    // checked right before the call; a check made once for the whole frame would still find the
    // victim alive.
    t.world.after(&victim, 1.0f, [&] { ran += "victim "; });

    t.world.destroy(&gone);
    t.world.destroy(&part);  // a component owner, on a node that stays
    t.advance(2);
    EXPECT_EQ(ran, "keeper ");
    // Waits of destroyed owners have to leave the queue too, not just be passed over.
    EXPECT_EQ(t.world.scheduler().pending(), 0u);
}

TEST(Waits, AThrowingWaitIsCaughtAndLaterWaitsStillRun) {
    TestWorld t;
    Node& owner = t.world.createNode("owner");
    std::vector<std::string> errors;
    // Keeps errors only, so a message of another level doesn't disturb the count below.
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // The fault count may already hold faults from earlier tests, so only the difference is
    // checked.
    int faultsBefore = engine::faultCount();
    bool later = false;
    // Made first and due together with the next wait, so an exception that ended the round of
    // calls would leave later false.
    t.world.after(&owner, 0, [] { throw std::runtime_error("no such room"); });
    t.world.after(&owner, 0, [&] { later = true; });
    t.frames(1);
    EXPECT_EQ(engine::faultCount(), faultsBefore + 1);
    EXPECT_TRUE(later);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("timed wait"), std::string::npos);
    EXPECT_NE(errors[0].find("no such room"), std::string::npos);
}

// --- tweens

namespace {
// One node of each kind a tween drives, values set so that from + (to - from) × 1 misses the end.
struct TweenScene {
    // Has to stay the first member: the initialisers below create nodes through it, and members
    // are initialised in the order of declaration. For the same reason holder comes before held,
    // and panel before its components.
    TestWorld t;
    Node& free = t.world.createNode("free");
    Node& holder = t.world.createNode("holder");
    Node& held = t.world.createNode("held", &holder);
    Node& panel = t.world.createNode("panel", &t.canvas());
    engine::Image& image = panel.addComponent<engine::Image>();
    engine::Label& label = panel.addComponent<engine::Label>();
    engine::CanvasGroup& group = panel.addComponent<engine::CanvasGroup>();
    int completed = 0;

    TweenScene() {
        free.setPosition({2.7f, 1.1f, 3.3f});
        // The parent's scale and offset make the local and world positions of held differ, so a
        // tween that confuses the two misses its end value.
        holder.setLocalScale({2, 2, 1});
        holder.setPosition({1, 1, 0});
        held.setLocalPosition({2.7f, 1.1f, 3.3f});
        panel.rect().anchoredPosition = {2.7f, 1.1f};
        panel.setLocalScale({2.7f, 1.1f, 3.3f});
        panel.setLocalRotation(2.7f);
        image.color.a = label.color.a = group.alpha = 0.7f;
    }
    engine::Tweens& tweens() { return t.world.tweens(); }
};
}  // namespace

// Each case starts one kind of tween and reads the driven value back as a Vec3 with the unused
// parts at 0, so one exact comparison serves for positions, angles and alphas alike.
TEST(Tweens, ReachExactlyTheEndValueAndCompleteOnce) {
    const Vec3 end{0.7f, 0.2f, 0.15f};
    struct Case {
        const char* name;
        std::function<engine::Tween&(TweenScene&)> start;
        std::function<Vec3(TweenScene&)> read;
        Vec3 expected;
    };
    const Case cases[] = {
        {"move", [&](TweenScene& s) -> engine::Tween& { return s.tweens().move(s.free, end, 0.3f); },
         [](TweenScene& s) { return s.free.position(); }, end},
        {"move local under a scaled parent",
         [&](TweenScene& s) -> engine::Tween& { return s.tweens().moveLocal(s.held, end, 0.3f); },
         [](TweenScene& s) { return s.held.localPosition(); }, end},
        {"move anchored",
         [&](TweenScene& s) -> engine::Tween& {
             return s.tweens().moveAnchored(s.panel, {end.x, end.y}, 0.3f);
         },
         [](TweenScene& s) {
             return Vec3{s.panel.rect().anchoredPosition.x, s.panel.rect().anchoredPosition.y, 0};
         },
         {end.x, end.y, 0}},
        {"scale", [&](TweenScene& s) -> engine::Tween& { return s.tweens().scale(s.panel, end, 0.3f); },
         [](TweenScene& s) { return s.panel.localScale(); }, end},
        {"rotate",
         [](TweenScene& s) -> engine::Tween& { return s.tweens().rotate(s.panel, 0.7f, 0.3f); },
         [](TweenScene& s) {
             return Vec3{0, 0, s.panel.localRotation()};
         },
         {0, 0, 0.7f}},
        {"fade image",
         [](TweenScene& s) -> engine::Tween& { return s.tweens().fade(s.image, 0.2f, 0.3f); },
         [](TweenScene& s) {
             return Vec3{s.image.color.a, 0, 0};
         },
         {0.2f, 0, 0}},
        {"fade label",
         [](TweenScene& s) -> engine::Tween& { return s.tweens().fade(s.label, 0.15f, 0.3f); },
         [](TweenScene& s) {
             return Vec3{s.label.color.a, 0, 0};
         },
         {0.15f, 0, 0}},
        {"fade group",
         [](TweenScene& s) -> engine::Tween& { return s.tweens().fade(s.group, 0.05f, 0.3f); },
         [](TweenScene& s) {
             return Vec3{s.group.alpha, 0, 0};
         },
         {0.05f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenScene s;
        c.start(s).setEase(engine::Ease::OutBack).onComplete([&] { ++s.completed; });
        // A third of the way through the 0.3 s: the value has not arrived and the completion must
        // not have been called.
        s.t.advance(0.1f);
        EXPECT_EQ(s.completed, 0);
        EXPECT_NE(c.read(s), c.expected);
        // Runs 0.8 s past the end, which leaves room for a second completion or a value that keeps
        // moving to show up.
        s.t.advance(1.0f);
        EXPECT_EQ(s.completed, 1);
        EXPECT_EQ(c.read(s), c.expected);
        EXPECT_EQ(s.tweens().active(), 0u);
    }
}

TEST(Tweens, KilledWithTheirTargetWithoutCompletion) {
    TweenScene s;
    s.tweens().move(s.free, {5, 5, 0}, 1.0f).onComplete([&] { ++s.completed; });
    s.tweens().fade(s.image, 0, 1.0f).onComplete([&] { ++s.completed; });
    s.t.advance(0.5f);
    s.t.world.destroy(&s.free);
    s.t.world.destroy(&s.image);  // a component target on a node that stays
    // Long enough for both tweens to finish if either had outlived its target, so the zero count
    // means that they were dropped and not merely unfinished.
    s.t.advance(2.0f);
    EXPECT_EQ(s.completed, 0);
    EXPECT_EQ(s.tweens().active(), 0u);
}

TEST(Tweens, EveryEaseStartsAtZeroAndEndsAtOne) {
    using E = engine::Ease;
    for (E e :
         {E::Linear, E::InQuad, E::OutQuad, E::InOutQuad, E::OutBack, E::InBack, E::OutCubic, E::InCubic}) {
        SCOPED_TRACE(static_cast<int>(e));
        // The curve itself may be off by rounding. The tween has to make up for that, since
        // ReachExactlyTheEndValueAndCompleteOnce compares without a tolerance.
        EXPECT_NEAR(engine::applyEase(e, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(engine::applyEase(e, 1), 1.0f, 1e-6f);
    }
    // The back eases overshoot past the ends on the way.
    EXPECT_GT(engine::applyEase(E::OutBack, 0.7f), 1.0f);
    EXPECT_LT(engine::applyEase(E::InBack, 0.3f), 0.0f);
}

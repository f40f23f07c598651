// Typed signals and registered answerers: connections end with their Connection or with the
// object that made them, and a call that finds nobody connected is counted as a fault.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/component.h"
#include "engine/dispatch.h"
#include "engine/signal.h"
#include "engine/world.h"
#include "support/test_world.h"

using engine::Connection;
using engine::Signal;

namespace {
struct Listener : engine::Component {
    bool wantsUpdate() const override { return false; }
};
struct Answer {
    virtual ~Answer() = default;
    virtual int value() const = 0;
};
struct FortyTwo : Answer {
    int value() const override { return 42; }
};
}  // namespace

TEST(Signal, CallsInConnectionOrderUntilTheConnectionGoes) {
    Signal<int> s;
    std::vector<int> heard;
    EXPECT_EQ(s.emit(1), 0);
    Connection a = s.connect([&](int v) { heard.push_back(v); });
    {
        const Connection b = s.connect([&](int v) { heard.push_back(10 * v); });
        EXPECT_EQ(s.size(), 2);
        EXPECT_EQ(s.emit(2), 2);
    }
    EXPECT_EQ(s.emit(3), 1);
    Connection moved = std::move(a);
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(moved.connected());
    EXPECT_EQ(s.emit(4), 1);
    moved.disconnect();
    EXPECT_EQ(s.emit(5), 0);
    EXPECT_EQ(heard, (std::vector<int>{2, 20, 3, 4}));
}

// A listener may disconnect itself or another and connect a new one while the signal calls:
// the disconnected one is not called again, the new one is first called next time.
TEST(Signal, ListenersChangingTheListWhileCalled) {
    Signal<> s;
    std::vector<char> heard;
    Connection b, late;
    Connection a = s.connect([&] {
        heard.push_back('a');
        b.disconnect();
        if (!late.connected()) late = s.connect([&] { heard.push_back('n'); });
    });
    b = s.connect([&] { heard.push_back('b'); });
    EXPECT_EQ(s.emit(), 1);
    EXPECT_EQ(s.emit(), 2);
    EXPECT_EQ(heard, (std::vector<char>{'a', 'a', 'n'}));
}

// A listener that throws does not leave the signal thinking a call is still under way: the ones
// disconnected meanwhile are dropped and the rest are called again next time.
TEST(Signal, AThrowingListenerLeavesTheSignalWhole) {
    Signal<> s;
    int calls = 0;
    Connection quiet = s.connect([&] { ++calls; });
    {
        Connection loud = s.connect([] { throw std::runtime_error("no space"); });
        EXPECT_THROW(s.emit(), std::runtime_error);
    }
    EXPECT_EQ(s.size(), 1);
    EXPECT_EQ(s.emit(), 1);
    EXPECT_EQ(calls, 2);
    s.disconnectAll();
    EXPECT_TRUE(s.empty());
}

TEST(Signal, AConnectionTiedToAComponentEndsWithIt) {
    TestWorld t;
    engine::Node& n = t.world.createNode("screen");
    Listener& l = n.addComponent<Listener>();
    Signal<> s;
    int heard = 0;
    s.connect(l, [&] { ++heard; });
    EXPECT_EQ(s.emit(), 1);
    t.world.destroy(&n);
    t.frames(1);
    EXPECT_EQ(s.emit(), 0);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(heard, 1);
}

TEST(Signal, AConnectionOutlivingItsSignalIsHarmless) {
    Connection c;
    {
        Signal<> s;
        c = s.connect([] {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();
}

TEST(Provider, AnswersWhileItsOwnerLives) {
    TestWorld t;
    engine::Node& n = t.world.createNode("wheel");
    Listener& l = n.addComponent<Listener>();
    FortyTwo answer;
    engine::Provider<Answer> p;
    EXPECT_FALSE(p);
    p.provide(l, answer);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->value(), 42);
    EXPECT_TRUE(p.providedBy(l));
    t.world.destroy(&n);
    t.frames(1);
    EXPECT_EQ(p.get(), nullptr);
}

TEST(Signal, NothingConnectedWhereTheGameNeedsItIsAFault) {
    const int before = engine::faultCount();
    engine::reportUnwired("shopUpEffect");
    EXPECT_EQ(engine::faultCount(), before + 1);
}

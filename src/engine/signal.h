#pragma once
// Typed notifications from a lower layer to whoever listens above it, and answers a lower layer
// asks of one owner above it. A listener's connection ends when its Connection goes or, when it
// was tied to an object, when that object is destroyed: no slot is left pointing at a dead screen.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

// A call the game needs found nobody to answer it: counted as a fault (tests fail on faults) and
// logged, and the caller goes on as if the step had nothing to do.
void reportUnwired(std::string_view what);

namespace detail {
struct SlotLife {
    bool live = true;
};
}  // namespace detail

// What connect() answers: the listener stays connected while this lives (or until disconnect()).
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotLife> life) : life_(std::move(life)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : life_(std::move(o.life_)) { o.life_.reset(); }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            life_ = std::move(o.life_);
            o.life_.reset();
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto l = life_.lock()) l->live = false;
        life_.reset();
    }
    bool connected() const {
        auto l = life_.lock();
        return l && l->live;
    }

private:
    std::weak_ptr<detail::SlotLife> life_;
};

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Connected until the answered Connection is destroyed or disconnected.
    template <class F>
    [[nodiscard]] Connection connect(F&& fn) {
        return Connection(add(std::forward<F>(fn), Weak<Object>()));
    }
    // Connected while `owner` lives: it ends with the object that made it.
    template <class F>
    void connect(Object& owner, F&& fn) {
        add(std::forward<F>(fn), Weak<Object>(&owner));
    }

    // Calls every live listener in connection order; answers how many were called. A listener
    // connected during the call is first called next time.
    int emit(Args... args) {
        // A listener that throws leaves the signal usable: the count of calls under way drops
        // however the loop is left.
        struct Emitting {
            Signal& s;
            explicit Emitting(Signal& sig) : s(sig) { ++s.emitting_; }
            ~Emitting() {
                if (--s.emitting_ == 0) s.prune();
            }
        } emitting(*this);
        int called = 0;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!alive(slots_[i])) continue;
            auto fn = slots_[i].fn;  // a listener may connect or disconnect others while it runs
            ++called;
            fn(args...);
        }
        return called;
    }

    // Listeners still connected.
    int size() const {
        int n = 0;
        for (const Slot& s : slots_) n += alive(s) ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    void disconnectAll() {
        for (Slot& s : slots_) s.life->live = false;
        if (emitting_ == 0) slots_.clear();
    }

private:
    struct Slot {
        std::function<void(Args...)> fn;
        std::shared_ptr<detail::SlotLife> life;
        Weak<Object> owner;
        bool tied = false;
    };

    template <class F>
    std::weak_ptr<detail::SlotLife> add(F&& fn, Weak<Object> owner) {
        if (emitting_ == 0) prune();
        Slot s;
        s.fn = std::function<void(Args...)>(std::forward<F>(fn));
        s.life = std::make_shared<detail::SlotLife>();
        s.tied = owner.alive();
        s.owner = owner;
        std::weak_ptr<detail::SlotLife> w = s.life;
        slots_.push_back(std::move(s));
        return w;
    }
    static bool alive(const Slot& s) {
        if (!s.life->live) return false;
        return !s.tied || s.owner.alive();
    }
    void prune() {
        std::erase_if(slots_, [](const Slot& s) { return !alive(s); });
    }

    std::vector<Slot> slots_;
    int emitting_ = 0;
};

// The one answerer of a question a lower layer asks (an interface the upper layer implements):
// registered by a component, it reads empty once that component is destroyed.
template <class I>
class Provider {
public:
    // `impl` answers while `owner` lives (usually they are the same component).
    void provide(Object& owner, I& impl) {
        owner_ = Weak<Object>(&owner);
        impl_ = &impl;
    }
    void clear() {
        owner_.reset();
        impl_ = nullptr;
    }
    I* get() const {
        return owner_.alive() ? impl_ : nullptr;
    }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether `owner` is the one that answers now.
    bool providedBy(const Object& owner) const { return owner_.get() == &owner; }

private:
    Weak<Object> owner_;
    I* impl_ = nullptr;
};

}  // namespace engine

#pragma once
// A behaviour whose hooks are set by the test, and which writes "tag.hook" lines into a shared log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/physics.h"

struct Script : engine::Component {
    std::string tag;
    std::vector<std::string>* log = nullptr;
    std::function<void(Script&)> onAwake, onStart, onUpdate, onFixed, onDestroyed;
    std::function<void(Script&, engine::Collider&)> onTrigger;

    void note(const std::string& what) {
        if (log) log->push_back(tag + "." + what);
    }
    void awake() override {
        note("awake");
        run(onAwake);
    }
    void start() override {
        note("start");
        run(onStart);
    }
    void update() override {
        note("update");
        run(onUpdate);
    }
    void fixedUpdate() override { run(onFixed); }
    bool wantsFixedUpdate() const override { return true; }
    void onDestroy() override {
        note("destroy");
        run(onDestroyed);
    }
    void onTriggerEnter(engine::Collider& other) override {
        note("enter:" + other.node().name);
        if (onTrigger) onTrigger(*this, other);
    }
    const char* typeName() const override { return "Script"; }

private:
    void run(const std::function<void(Script&)>& fn) {
        if (fn) fn(*this);
    }
};

// Attaches a script whose hooks are set before it is attached (awake runs at once outside templates).
inline Script& addScript(engine::Node& n, std::string tag, std::vector<std::string>& log,
                         const std::function<void(Script&)>& setup = {}) {
    auto s = std::make_unique<Script>();
    s->tag = std::move(tag);
    s->log = &log;
    if (setup) setup(*s);
    return static_cast<Script&>(n.attach(std::move(s)));
}

inline size_t countOf(const std::vector<std::string>& log, const std::string& line) {
    size_t n = 0;
    for (auto& l : log) n += l == line;
    return n;
}

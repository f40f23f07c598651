/*
 * Drives a scene switcher with scripted scenes that count down frames and log their enter and
 * leave calls. The tests register scene factories by name, then run the loop with a callback that
 * stands for one frame. The shared log and the counters show the order of switches and what ended
 * the loop: a quit, an unknown name or a callback that returned false.
 */
#include "engine/scenes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/world.h"

namespace {

// A scene that stays `frames` frames, then names the next one; it records what happened to it.
struct CountingScene : engine::Scene {
    CountingScene(std::vector<std::string>& log, std::string name, int frames, std::string then, int status = 0)
        : log(log), name(std::move(name)), frames(frames), then(std::move(then)), code(status) {}
    void enter(engine::World&) override { log.push_back("enter " + name); }
    // With frames at 2 the first call counts down to 1 and names no scene; the second reaches 0
    // and returns then.
    std::string next(engine::World&) override { return --frames > 0 ? "" : then; }
    void leave(engine::World&) override { log.push_back("leave " + name); }
    int status() const override { return code; }
    std::vector<std::string>& log;
    std::string name;
    int frames;
    std::string then;
    int code;
};

}  // namespace

TEST(Scenes, SwitchAtFrameBoundariesUntilAQuit) {
    engine::World world(THREEFOLD_SOURCE_DIR "/assets");
    std::vector<std::string> log;
    engine::SceneSwitcher s;
    s.add("home", [&] { return std::make_unique<CountingScene>(log, "home", 2, "run"); });
    s.add("run", [&] { return std::make_unique<CountingScene>(log, "run", 3, engine::Scene::quit, 7); });
    int steps = 0;
    const int status = s.run(world, "home", [&](engine::World& w) {
        w.step(1.0f / 60);
        ++steps;
        return true;
    });
    EXPECT_EQ(status, 7);
    // One frame goes with each call of next: home uses 2 and run uses 3, so 2 + 3 = 5.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"enter home", "leave home", "enter run", "leave run"}));
}

TEST(Scenes, AStoppedFrameOrAnUnknownSceneEndsTheLoop) {
    engine::World world(THREEFOLD_SOURCE_DIR "/assets");
    std::vector<std::string> log;
    engine::SceneSwitcher s;
    s.add("home", [&] { return std::make_unique<CountingScene>(log, "home", 1, "nowhere"); });
    EXPECT_THROW(s.run(world, "home", [](engine::World&) { return true; }), std::invalid_argument);
    // The scene that asked for it was not taken down.
    EXPECT_EQ(log, (std::vector<std::string>{"enter home"}));

    engine::SceneSwitcher closed;
    closed.add("home", [&] { return std::make_unique<CountingScene>(log, "home", 100, "home"); });
    int frames = 0;
    // The scene would last 100 frames, so it is the false on the third call that ends this run.
    closed.run(world, "home", [&](engine::World&) { return ++frames < 3; });
    EXPECT_EQ(frames, 3);
}
